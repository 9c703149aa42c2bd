#include "relaynapp.h"
#include "relaynport.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DesktopPort port;
    return runRelayn(app, port, QByteArrayLiteral(RELAYN_PUBLIC_KEY));
}
