/*
 * Decides where the program reads its data and writes its settings, starting from the executable's
 * folder. Two replaceable values, the folder and the settings file, are consulted on each call, so
 * a change takes effect on the next query.
 */
#include "base/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ProgramFolder {

namespace {
QString &overridden()
{
    static QString fileName;
    return fileName;
}

QString &executableFolderOverride()
{
    static QString folder;
    return folder;
}

QString executableFolder()
{
    const QString &folder = executableFolderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

QString installedDataFolder()
{
    // For "/opt/app/bin" this gives "/opt/app/share/sitelark".
    return QDir::cleanPath(executableFolder() + QStringLiteral("/../share/sitelark"));
}

QString userConfigFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Creates the folder on first use, so that a settings file can be written into it.
    QDir().mkpath(folder);
    return folder;
}
} // namespace

QString path()
{
    return QDir::toNativeSeparators(executableFolder() + u'/');
}

QString file(const QString &relativeName)
{
    return path() + relativeName;
}

void setExecutableFolder(const QString &folder)
{
    executableFolderOverride() = folder;
}

bool isInstalled()
{
    return QFileInfo(installedDataFolder()).isDir();
}

QString dataFolder()
{
    return QDir::toNativeSeparators(isInstalled() ? installedDataFolder() : executableFolder());
}

QString settingsFile()
{
    // An explicit file wins before the installed and writable tests are made.
    if (!overridden().isEmpty())
        return overridden();
    // Root may write anywhere, so an installed copy never asks whether its folder is writable.
    if (!isInstalled() && QFileInfo(executableFolder()).isWritable())
        return file(QStringLiteral("Settings.ini"));
    return userConfigFolder() + QStringLiteral("/Settings.ini");
}

void setSettingsFile(const QString &fileName)
{
    overridden() = fileName;
}

QString writableFile(const QString &name)
{
    // Follows settingsFile(), so an explicit settings file moves these files along with it.
    return QFileInfo(settingsFile()).dir().filePath(name);
}

} // namespace ProgramFolder
