/*
 * Disables the main window again when one of the two windows closes while the other is still
 * visible; otherwise it changes nothing.
 */
#include "frame/supportwindows.h"

#include "frame/kosh.h"
#include "frame/newyear.h"
#include "frame/windows.h"

namespace SupportWindows {

void closed(const QWidget *closing)
{
    for (const QWidget *other : {static_cast<const QWidget *>(Form4), static_cast<const QWidget *>(Form11)}) {
        if (other && other != closing && other->isVisible() && FormBase::mainWindow())
            FormBase::mainWindow()->setEnabled(false);
    }
}

} // namespace SupportWindows
