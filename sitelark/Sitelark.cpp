#include "frame/glavnaya.h"
#include "frame/loading.h"
#include "frame/readyprobe.h"
#include "frame/startup.h"
#include "frame/startupprobe.h"

#include <QApplication>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // The page engine refuses to start its sandbox for root and would end the program at the
    // first page load.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    QApplication app(argc, argv);
    Startup::setUpApplication(app);
    Startup::createWindows();
    StartupProbe::watch(Form1);
    ReadyProbe::watch(Form7);
    Form1->show();
    const int code = app.exec();
    Startup::destroyWindows();
    return code;
}
