#pragma once

#include <QByteArray>
#include <QString>

// Why the updater cannot put a new program in place of target, empty when it can: the target is a
// symbolic link (replacing it would write elsewhere), its folder cannot be written, or it lies
// where the package manager installs programs (which alone may change them).
QString whyNotReplaceable(const QString &target);

// True for a folder (a canonical path) under the package manager's prefix: /usr and the folders
// merged into it, but not /usr/local.
bool isPackageManaged(const QString &folder);

// Puts contents in place of the file at once: they are written to a temporary file in the same
// folder, which takes the installed file's permissions and is then renamed over it. An
// interrupted replacement leaves the installed file as it was and no temporary file behind.
// Throws Error when the file cannot be replaced, and for a symbolic link.
void replaceFile(const QString &target, const QByteArray &contents);
