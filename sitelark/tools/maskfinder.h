#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// What two links have in common, as a help for writing a mask.
namespace MaskFinder {

// A stretch of a text: start (from 0) and length.
struct Range
{
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const Range &, const Range &) = default;
};

// The common parts of link 1 and link 2, in the order they stand in both, each without "http://".
// A part starts as two characters of link 1 and grows while the first occurrence of the longer text
// in the rest of link 2 stays where the two characters first occur; after each part the rest of
// link 2 loses its first p + L - 1 characters (p: the part's position there, from 1; L: its length
// once "http://" is removed). A part that was only "http://" is an empty text.
QStringList commonParts(QStringView link1, QStringView link2);

// The stretches of the text to colour for the parts: every occurrence of each part, the search
// for the next occurrence starting one character past the end of the last (so in "abab" the part
// "ab" colours only the first two characters). Sorted and merged where they touch or overlap.
QList<Range> colouredRanges(QStringView text, const QStringList &parts);

} // namespace MaskFinder
