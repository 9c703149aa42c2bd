/*
 * Returns the shared static time while it is valid, else the system's; it starts out invalid.
 */
#include "base/clock.h"

namespace Clock {

namespace {
QDateTime &fixed()
{
    static QDateTime time;
    return time;
}
} // namespace

QDateTime now()
{
    return fixed().isValid() ? fixed() : QDateTime::currentDateTime();
}

void setFixed(const QDateTime &time)
{
    fixed() = time;
}

} // namespace Clock
