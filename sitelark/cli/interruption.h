#pragma once

#include <QEventLoop>
#include <QTimer>

// Ctrl+C (SIGINT), and the ends asked for by SIGTERM and SIGHUP. By default each ends the program
// at once with status 128 + the signal's number (130, 143, 129): the commands write their results
// only once complete, so nothing is left half-written. A run that writes files defers them and
// stops at a point where it can remove what it has begun.
namespace Cli::Interruption {

void install();
// One of the signals came while deferred.
bool requested();
// The exit status for the signal that came: 128 + its number.
int status();

// While one lives, the signals only mark the run as interrupted.
class Deferral
{
public:
    Deferral();
    ~Deferral();
    Deferral(const Deferral &) = delete;
    Deferral &operator=(const Deferral &) = delete;
};

// While one lives, the signals wait: what is being written is written whole.
class Shield
{
public:
    Shield();
    ~Shield();
    Shield(const Shield &) = delete;
    Shield &operator=(const Shield &) = delete;
};

// Runs the event loop until the sender emits done; a signal that comes meanwhile calls stop, which
// must lead to done. True when the run was interrupted.
template <class Sender, class Signal, class Stop> bool runUntil(Sender *sender, Signal done, Stop stop)
{
    QEventLoop loop;
    QObject::connect(sender, done, &loop, [&loop] { loop.quit(); });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&stop] {
        if (requested())
            stop();
    });
    poll.start(50);
    loop.exec();
    return requested();
}

} // namespace Cli::Interruption
