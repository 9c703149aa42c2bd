#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

// The text of a multi-line text box as lines.

// The lines of the text: a line break at the very end of the text ends the last line and does not
// start another one.
QStringList memoLines(const QString &text);

// Replaces every line of the text by what the function makes of it; the line breaks stay.
QString mapMemoLines(const QString &text, const std::function<QString(QStringView)> &map);
