/*
 * Wraps the build-time version strings as QString; the title is joined from the program version.
 */
#include "base/version.h"

namespace Version {

QString program()
{
    return QStringLiteral(SITELARK_VERSION);
}

QString updateChannel()
{
    return QStringLiteral(SITELARK_UPDATE_CHANNEL);
}

QString programTitle()
{
    return QStringLiteral("Sitelark v") + program();
}

} // namespace Version
