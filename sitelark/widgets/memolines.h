#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QPlainTextEdit;

// The lines of a multi-line text box as a list of lines: a line break at the very end of the text
// ends the last line and does not start another one.
QStringList memoLines(const QString &text);
qsizetype memoLineCount(const QPlainTextEdit *memo);

// Replaces every line of the text by what the function makes of it; the line breaks stay.
QString mapMemoLines(const QString &text, const std::function<QString(QStringView)> &map);
