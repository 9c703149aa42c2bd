#pragma once

#include <QStringView>

// Whether the text contains the part, letter case counting. On texts as short as addresses it is
// several times quicker than the search behind QString::contains: where the processor has the
// instructions for it, eight places are tried at once by the part's first and last characters.
bool containsText(QStringView text, QStringView part);

// The first place at or after `from` that holds a or b, or -1.
qsizetype indexOfEither(QStringView text, qsizetype from, char16_t a, char16_t b);

// How many places of the text hold c.
qsizetype countOf(QStringView text, char16_t c);
