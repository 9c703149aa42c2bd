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
} // namespace

QString path()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + u'/');
}

QString file(const QString &relativeName)
{
    return path() + relativeName;
}

QString settingsFile()
{
    if (!overridden().isEmpty())
        return overridden();
    const QString beside = file(QStringLiteral("Settings.ini"));
    if (QFileInfo(QCoreApplication::applicationDirPath()).isWritable())
        return beside;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return folder + QStringLiteral("/Settings.ini");
}

void setSettingsFile(const QString &fileName)
{
    overridden() = fileName;
}

} // namespace ProgramFolder
