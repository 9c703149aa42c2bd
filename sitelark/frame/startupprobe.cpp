/*
 * Prints the process's resident memory at the window's first visible paint and then quits. The
 * filter removes itself after that one paint and returns false, so the window still handles the
 * event. The probe is a child of the window and is deleted with it.
 */
#include "frame/startupprobe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmRSS: 5120 kB" gives 5120; without a readable status file or this line
        // the result is -1.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

class Probe : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && static_cast<QWidget *>(watched)->isVisible()) {
            watched->removeEventFilter(this);
            std::printf("shown %lld\n", static_cast<long long>(residentKb()));
            std::fflush(stdout);
            // Queued, so the current paint is handled before the program quits.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

} // namespace

namespace StartupProbe {

void watch(QWidget *window)
{
    if (qEnvironmentVariableIsEmpty("SITELARK_STARTUP_PROBE"))
        return;
    window->installEventFilter(new Probe(window));
}

} // namespace StartupProbe
