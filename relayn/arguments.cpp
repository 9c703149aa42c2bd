/*
 * Takes the version from the first argument and ignores later ones.
 */
#include "arguments.h"

std::optional<QString> versionArgument(const QStringList &arguments)
{
    if (arguments.isEmpty() || !arguments.first().contains(QLatin1String("/u")))
        return std::nullopt;
    return arguments.first().mid(2);
}
