/*
 * Sets an environment variable when the effective user is root. A variable already present,
 * whatever its value, is kept, and outside Unix nothing happens.
 */
#include "base/enginesandbox.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace EngineSandbox {

void switchOffForRoot(const char *programName)
{
#ifdef Q_OS_UNIX
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::fprintf(stderr, "%s: running as root: the page engine's sandbox is switched off\n", programName);
    std::fflush(stderr);
#else
    Q_UNUSED(programName);
#endif
}

} // namespace EngineSandbox
