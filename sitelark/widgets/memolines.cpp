/*
 * Counts text blocks, less an empty last one: "a\nb" gives 2, "a\n" 1, empty text 0.
 */
#include "widgets/memolines.h"

#include <QPlainTextEdit>
#include <QTextBlock>

qsizetype memoLineCount(const QPlainTextEdit *memo)
{
    const QTextDocument *document = memo->document();
    const int blocks = document->blockCount();
    return document->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}
