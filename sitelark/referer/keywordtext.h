#pragma once

#include "base/largepages.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// Helpers for the text of the keyword list.
namespace Referer {

// Larger keyword files are refused: with eight log lines a keyword, a run on more would not fit
// in memory and seconds.
inline constexpr qint64 MaxKeywordFileSize = 16 << 20;

// A keyword file's text: UTF-8 or UTF-16 after a byte-order mark; without one, UTF-8 when the bytes
// are valid UTF-8, else Windows-1251.
QString decodeKeywordFile(QByteArrayView bytes);

// The decoded text of a keyword file. Throws Error when the file cannot be opened or is larger
// than MaxKeywordFileSize.
QString readKeywordFile(const QString &fileName);

// The lines of a keyword text as the keyword list holds them: CR LF, CR, LF and the Unicode line
// and paragraph separators each end a line, a break at the very end starts no further line, and
// no-break spaces read as spaces (as the list's text box gives its text back).
QStringList keywordLines(QStringView text);

// A keyword text with its lines found by keywordLines' rules, not copied out: each line is a span
// of the text, whose no-break spaces are spaces.
struct KeywordText
{
    struct Span
    {
        qsizetype start;
        qsizetype size;
    };

    KeywordText() = default; // not an aggregate: a braced list of lines means a QStringList

    QString text;
    std::vector<Span, LargeBufferAllocator<Span>> lines;

    qsizetype size() const { return qsizetype(lines.size()); }
    QStringView line(qsizetype i) const
    {
        return QStringView(text).sliced(lines[size_t(i)].start, lines[size_t(i)].size);
    }
};

KeywordText splitKeywordText(QString text);
// The lines as they stand, joined into one text.
KeywordText joinKeywordLines(const QStringList &lines);

// Why a run cannot take the lines (empty when it can): no keywords (none, or an empty first line),
// or more than MaxRunLines.
QString runLinesProblem(const QStringList &lines);
QString runLinesProblem(const KeywordText &lines);

// The line without its page part: cut before its first ";".
QStringView withoutPage(QStringView line);
// The line given the page: its own page part, if any, replaced by ";" and the page.
QString withPage(QStringView line, int page);

// A page drawn from the range "от" from to "до" to: every page from `from` to `to` when from <= to;
// otherwise the draw runs from min(from, to + 1) to max(from, to + 1) - 1, and is `from` when
// from == to + 1.
int drawPage(QRandomGenerator &random, int from, int to);

// Gives lines pages drawn from one range (drawPage), by a generator seeded with the clock.
class PageDraw
{
public:
    PageDraw(int from, int to);

    // The line with its page part replaced by a drawn page (withPage).
    QString operator()(QStringView line);
    // Every line so.
    KeywordText operator()(const KeywordText &lines);

private:
    QRandomGenerator m_random;
    int m_from;
    int m_to;
};

} // namespace Referer
