/*
 * Cuts text at line feeds, either into a list or to rewrite it line by line.
 */
#include "base/memotext.h"

QStringList memoLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    // Splitting yields at least one piece, so constLast is valid; empty text gives no lines,
    // "a\n\n" gives "a" and "".
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString mapMemoLines(const QString &text, const std::function<QString(QStringView)> &map)
{
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        result += map(QStringView(text).sliced(start, end - start));
        if (end < text.size())
            result += u'\n';
        start = end + 1;
    }
    return result;
}
