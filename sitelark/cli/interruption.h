#pragma once

// Ctrl+C (SIGINT). By default it ends the program at once with status 130: the commands write
// their results only once complete, so nothing is left half-written. A run that writes files
// defers it and stops at a point where it can remove what it has begun.
namespace Cli::Interruption {

void install();
// Ctrl+C came while deferred.
bool requested();

// While one lives, Ctrl+C only marks the run as interrupted.
class Deferral
{
public:
    Deferral();
    ~Deferral();
    Deferral(const Deferral &) = delete;
    Deferral &operator=(const Deferral &) = delete;
};

// While one lives, Ctrl+C waits: what is being written is written whole.
class Shield
{
public:
    Shield();
    ~Shield();
    Shield(const Shield &) = delete;
    Shield &operator=(const Shield &) = delete;
};

} // namespace Cli::Interruption
