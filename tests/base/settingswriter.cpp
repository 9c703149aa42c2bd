// Writes the settings file named by its argument over and over, the counter in [Options] going up
// by one a write; prints "ready" once the first write is done. Killed by tst_suddendeath.
#include "base/inifile.h"

#include <QString>
#include <cstdio>
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
#ifdef Q_OS_LINUX
    // Never outlives the test that started it, whatever happens to that test.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    IniFile ini(QString::fromLocal8Bit(argv[1]));
    for (qint64 n = 1;; ++n) {
        ini.writeString(QStringLiteral("Options"), QStringLiteral("Counter"), QString::number(n));
        if (n == 1) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
