#include "relaynapp.h"

#include "arguments.h"
#include "glavnaya.h"

#include <QApplication>

int runRelayn(QApplication &app, RelaynPort &port, const QByteArray &publicKey, const RelaynTimings &timings)
{
    QApplication::setApplicationName(QStringLiteral("Relayn"));
    TForm1 window(port, versionArgument(app.arguments().mid(1)), publicKey, timings);
    // Sitelark starts the updater minimised; it comes forward only when it needs the user.
    window.showMinimized();
    return app.exec();
}
