#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// What the program writes: results on standard output, one a line in UTF-8; messages on
// standard error.
namespace Cli::Output {

// Writes the bytes whole: Ctrl+C waits until they are out.
void write(QByteArrayView bytes);
// Each text and a line feed, in UTF-8.
void writeLines(const QStringList &lines);
// "sitelark-cli: " and the text, on a line of standard error.
void error(const QString &text);

} // namespace Cli::Output
