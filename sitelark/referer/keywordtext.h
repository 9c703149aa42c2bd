#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

class QRandomGenerator;

// Helpers for the text of the keyword list.
namespace Referer {

// Larger keyword files are refused: with eight log lines a keyword, a run on more would not fit
// in memory and seconds.
inline constexpr qint64 MaxKeywordFileSize = 16 << 20;

// A keyword file's text: UTF-8 or UTF-16 after a byte-order mark, else the system's 8-bit encoding.
QString decodeKeywordFile(const QByteArray &bytes);

// The decoded text of a keyword file. Throws Error when the file cannot be opened or is larger
// than MaxKeywordFileSize.
QString readKeywordFile(const QString &fileName);

// The line without its page part: cut before its first ";".
QStringView withoutPage(QStringView line);

// A page drawn from the range "от" from to "до" to: every page from `from` to `to` when from <= to;
// otherwise the draw runs from min(from, to + 1) to max(from, to + 1) - 1, and is `from` when
// from == to + 1.
int drawPage(QRandomGenerator &random, int from, int to);

} // namespace Referer
