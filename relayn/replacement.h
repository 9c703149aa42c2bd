#pragma once

#include <QByteArray>
#include <QString>

// Puts contents in place of the file at once: they are written to a temporary file in the same
// folder, which takes the installed file's permissions and is then renamed over it. An
// interrupted replacement leaves the installed file as it was and no temporary file behind.
// Throws Error when the file cannot be replaced.
void replaceFile(const QString &target, const QByteArray &contents);
