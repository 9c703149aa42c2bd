/*
 * Starts the updater with a DesktopPort and the publisher key fixed at compile time.
 */
#include "relaynapp.h"
#include "relaynport.h"
#include "desktop/desktopsetup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DesktopSetup::apply(app);
    DesktopPort port;
    return runRelayn(app, port, QByteArrayLiteral(RELAYN_PUBLIC_KEY));
}
