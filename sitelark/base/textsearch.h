#pragma once

#include <QStringView>

// Whether the text contains the part, letter case counting. On texts as short as addresses it is
// several times quicker than the search behind QString::contains: where the processor has the
// instructions for it, eight places are tried at once by the part's first and last characters.
bool containsText(QStringView text, QStringView part);
