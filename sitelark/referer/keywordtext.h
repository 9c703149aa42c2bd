#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

class QRandomGenerator;

// Helpers for the text of the keyword list.
namespace Referer {

// A keyword file's text: UTF-8 or UTF-16 after a byte-order mark, else the system's 8-bit encoding.
QString decodeKeywordFile(const QByteArray &bytes);

// The line without its page part: cut before its first ";".
QStringView withoutPage(QStringView line);

// A page drawn from the range "от" from to "до" to: every page from `from` to `to` when from <= to;
// otherwise the draw runs from min(from, to + 1) to max(from, to + 1) - 1, and is `from` when
// from == to + 1.
int drawPage(QRandomGenerator &random, int from, int to);

} // namespace Referer
