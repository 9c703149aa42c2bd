/*
 * Combines a stored flag with a fixed range of dates; both must agree before the greeting is due.
 */
#include "update/greeting.h"

#include "base/clock.h"
#include "base/programfolder.h"

namespace Greeting {

bool insideDates(QDate today)
{
    return today >= QDate(2012, 1, 1) && today <= QDate(2012, 1, 10);
}

bool due()
{
    const bool stillToShow = ProgramFolder::settings().readBool(QStringLiteral("General"), QStringLiteral("N"), true);
    // Once the flag is false the clock is not read.
    return stillToShow && insideDates(Clock::now().date());
}

} // namespace Greeting
