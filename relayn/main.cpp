#include "glavnaya.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Relayn"));
    TForm1 window;
    window.show();
    return app.exec();
}
