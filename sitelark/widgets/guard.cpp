/*
 * Stops an Error or a std::exception at the handler's edge and shows its text in an error box over
 * the owner.
 */
#include "widgets/guard.h"

#include "base/error.h"
#include "widgets/dialogs.h"

#include <exception>

void runGuarded(const std::function<void()> &handler, QWidget *owner)
{
    try {
        handler();
    } catch (const Error &e) {
        Dialogs::showError(owner, e.text());
    } catch (const std::exception &e) {
        Dialogs::showError(owner, QString::fromLocal8Bit(e.what()));
    }
}
