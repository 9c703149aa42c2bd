// settingswriter FILE: writes the settings file over and over, the counter in [Options] going up by
// one a write; prints "ready" once the first write is done. Killed by tst_suddendeath.
// settingswriter FILE KEY COUNT: writes its own key in [Options] COUNT times, 1 to COUNT, and
// before each write reads the value it wrote last; prints "lost N", N the times that value was
// gone (another process's write put an older file back), once all are done.
#include "base/inifile.h"

#include <QString>
#include <cstdio>
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 4)
        return 2;
#ifdef Q_OS_LINUX
    // Never outlives the test that started it, whatever happens to that test.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    IniFile ini(QString::fromLocal8Bit(argv[1]));
    if (argc == 4) {
        const QString key = QString::fromLocal8Bit(argv[2]);
        const qint64 count = QByteArray(argv[3]).toLongLong();
        qint64 lost = 0;
        for (qint64 n = 1; n <= count; ++n) {
            if (ini.readString(QStringLiteral("Options"), key, QStringLiteral("0")) != QString::number(n - 1))
                ++lost;
            ini.writeString(QStringLiteral("Options"), key, QString::number(n));
        }
        std::printf("lost %lld\n", static_cast<long long>(lost));
        return 0;
    }
    for (qint64 n = 1;; ++n) {
        ini.writeString(QStringLiteral("Options"), QStringLiteral("Counter"), QString::number(n));
        if (n == 1) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
