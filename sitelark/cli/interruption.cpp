/*
 * Handles the signals that end the program. The handler records the first one and exits at once
 * unless a Deferral is alive, in which case the run has to ask requested() and finish by itself
 * with status(). A Shield instead holds the signals back on Unix until it is destroyed.
 */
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

volatile std::sig_atomic_t g_requested = 0; // the signal's number
volatile std::sig_atomic_t g_deferred = 0;

#ifdef Q_OS_UNIX
constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
#else
constexpr int Signals[] = {SIGINT, SIGTERM};
#endif

// Does only what a signal handler may: it sets a flag, writes with write() and leaves with
// _exit(), which runs no destructors and flushes no buffers.
extern "C" void onInterrupt(int signal)
{
    // A later signal does not replace the first, so status() reports the one that began the stop.
    if (!g_requested)
        g_requested = signal;
    if (g_deferred)
        return;
#ifdef Q_OS_UNIX
    // Ends a progress line that may stand on the terminal.
    if (isatty(STDERR_FILENO))
        (void)!write(STDERR_FILENO, "\n", 1);
    _exit(128 + signal);
#else
    std::_Exit(128 + signal);
#endif
}

#ifdef Q_OS_UNIX
void setBlocked(bool blocked)
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : Signals)
        sigaddset(&set, signal);
    sigprocmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &set, nullptr);
}
#endif

} // namespace

void install()
{
    for (const int signal : Signals) {
#ifdef Q_OS_UNIX
        struct sigaction action = {};
        action.sa_handler = onInterrupt;
        // One handler at a time: the first signal decides the status.
        sigemptyset(&action.sa_mask);
        for (const int other : Signals)
            sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
#else
        std::signal(signal, onInterrupt);
#endif
    }
}

bool requested()
{
    return g_requested != 0;
}

int status()
{
    // SIGTERM, number 15, gives 128 + 15 = 143; with no signal recorded the result is 130.
    return g_requested ? 128 + g_requested : Interrupted;
}

Deferral::Deferral()
{
    // A flag and not a count: the first Deferral to end switches deferring off, so keep one alive
    // at a time.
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
    // A signal that came while blocked is delivered now and meets the handler as usual.
    setBlocked(false);
#endif
}

} // namespace Cli::Interruption
