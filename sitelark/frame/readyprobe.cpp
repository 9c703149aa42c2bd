/*
 * With the environment variable set, waits for startupFinished, prints "ready" if the main window
 * exists, is enabled and no modal window is active, otherwise "blocked", and quits the program.
 */
#include "frame/readyprobe.h"

#include "frame/loading.h"
#include "widgets/formbase.h"

#include <QApplication>
#include <cstdio>

namespace ReadyProbe {

void watch(TForm7 *startupWindow)
{
    if (qEnvironmentVariableIsEmpty("SITELARK_READY_PROBE"))
        return;
    QObject::connect(startupWindow, &TForm7::startupFinished, qApp, [] {
        const QWidget *main = FormBase::mainWindow();
        std::printf(main && main->isEnabled() && !QApplication::activeModalWidget() ? "ready\n" : "blocked\n");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

} // namespace ReadyProbe
