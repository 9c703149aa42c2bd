#include "cli/interruption.h"

#include "cli/command.h"

#include <QtGlobal>
#include <csignal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <cstdlib>
#endif

namespace Cli::Interruption {

namespace {

volatile std::sig_atomic_t g_requested = 0;
volatile std::sig_atomic_t g_deferred = 0;

extern "C" void onInterrupt(int)
{
    g_requested = 1;
    if (g_deferred)
        return;
#ifdef Q_OS_UNIX
    // Ends a progress line that may stand on the terminal.
    if (isatty(STDERR_FILENO))
        (void)!write(STDERR_FILENO, "\n", 1);
    _exit(Interrupted);
#else
    std::_Exit(Interrupted);
#endif
}

#ifdef Q_OS_UNIX
void setBlocked(bool blocked)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigprocmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}
#endif

} // namespace

void install()
{
#ifdef Q_OS_UNIX
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
#else
    std::signal(SIGINT, onInterrupt);
#endif
}

bool requested()
{
    return g_requested != 0;
}

Deferral::Deferral()
{
    g_deferred = 1;
}

Deferral::~Deferral()
{
    g_deferred = 0;
}

Shield::Shield()
{
#ifdef Q_OS_UNIX
    setBlocked(true);
#endif
}

Shield::~Shield()
{
#ifdef Q_OS_UNIX
    setBlocked(false);
#endif
}

} // namespace Cli::Interruption
