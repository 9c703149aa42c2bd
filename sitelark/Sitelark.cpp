/*
 * Builds the application and its windows, attaches the two probes, and then runs the event loop
 * until the program ends.
 */
#include "base/enginesandbox.h"
#include "frame/glavnaya.h"
#include "frame/loading.h"
#include "frame/readyprobe.h"
#include "frame/startup.h"
#include "frame/startupprobe.h"
#include "frame/windows.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    EngineSandbox::switchOffForRoot("Sitelark");
    QApplication app(argc, argv);
    Startup::setUpApplication(app);
    Startup::createWindows();
    StartupProbe::watch(Form1);
    ReadyProbe::watch(Form7);
    Form1->show();
    const int code = app.exec();
    // Widgets need a live QApplication, so they go before app leaves scope.
    Startup::destroyWindows();
    return code;
}
