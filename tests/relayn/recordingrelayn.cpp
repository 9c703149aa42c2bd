// The updater for tests: the same program, trusting the test key, and appending its message
// boxes ("message minimized=<0|1> <text, line breaks as \n>") and the pages it would open
// ("open <address>") to the file named by RELAYN_TEST_RECORD.
#include "relaynapp.h"
#include "relaynport.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

namespace {
class RecordingPort : public RelaynPort
{
public:
    void message(QWidget *window, const QString &text) override
    {
        QString escaped = text;
        escaped.replace(u'\n', QStringLiteral("\\n"));
        append(QStringLiteral("message minimized=%1 %2").arg(int(window->isMinimized())).arg(escaped));
    }
    void openPage(const QUrl &page) override { append(QStringLiteral("open ") + page.toString()); }

private:
    static void append(const QString &line)
    {
        QFile record(qEnvironmentVariable("RELAYN_TEST_RECORD"));
        if (record.open(QIODevice::Append))
            record.write(line.toUtf8() + '\n');
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    RecordingPort port;
    // Short waits, so that each run takes a fraction of a second and a silent server fails it in
    // seconds; the benchmark measures the program's own waits.
    RelaynTimings timings;
    timings.checkDelayMs = 50;
    timings.releaseDelayMs = 200;
    timings.transferTimeoutMs = 2000;
    timings.checkDeadlineMs = 3000;
    return runRelayn(app, port, QByteArrayLiteral(RELAYN_PUBLIC_KEY), timings);
}
