#include "frame/glavnaya.h"
#include "frame/startup.h"
#include "frame/startupprobe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Startup::setUpApplication(app);
    Startup::createWindows();
    StartupProbe::watch(Form1);
    Form1->show();
    const int code = app.exec();
    Startup::destroyWindows();
    return code;
}
