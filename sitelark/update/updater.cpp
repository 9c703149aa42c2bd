/*
 * Supplies the updater's path and its command-line argument; a path given to setPath replaces the
 * default for the whole process.
 */
#include "update/updater.h"

#include "base/programfolder.h"
#include "base/version.h"

namespace Updater {

namespace {
// The local static is built on first use, so it exists whenever a caller asks for it.
QString &overridden()
{
    static QString program;
    return program;
}
} // namespace

QString argument()
{
    return QStringLiteral("/u") + Version::updateChannel();
}

QString fileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Relayn.exe");
#else
    return QStringLiteral("Relayn");
#endif
}

QString path()
{
    return overridden().isEmpty() ? ProgramFolder::file(fileName()) : overridden();
}

void setPath(const QString &program)
{
    // An empty string brings back the default in the program folder.
    overridden() = program;
}

} // namespace Updater
