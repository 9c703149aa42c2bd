/*
 * Picks the text colour of a verdict; cases that only break fall through to the orange at the end.
 */
#include "backlinks/ui/verdictcolor.h"

using Backlinks::Verdict;

QColor verdictColor(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok: return QColor(0x00, 0x80, 0x00);
    case Verdict::Missing:
    case Verdict::PageError: return QColor(0xD0, 0x00, 0x00);
    case Verdict::Nofollow:
    case Verdict::Hidden:
    case Verdict::Noindex:
    case Verdict::WrongTarget: break;
    }
    return QColor(0xE0, 0x70, 0x00);
}
