/*
 * Chooses folders for save dialogs from one remembered folder, shared by the whole process and
 * empty until remember() is called. Each candidate is tested when asked for, so a remembered
 * folder that has since gone is passed over.
 */
#include "widgets/savelocation.h"

#include <QDir>
#include <QFileInfo>

namespace SaveLocation {

namespace {
QString &lastFolder()
{
    static QString folder;
    return folder;
}

bool writableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isAbsolute() && info.isDir() && info.isWritable();
}

QString fallbackFolder()
{
    for (const QString &folder : {lastFolder(), QDir::homePath()}) {
        if (writableFolder(folder))
            return folder;
    }
    return QDir::tempPath();
}
} // namespace

QString proposed(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.isAbsolute() && writableFolder(info.absolutePath()))
        return fileName;
    // With no usable folder in the name, "list.txt" and "/gone/list.txt" both become "list.txt" in
    // the fallback folder.
    return QDir::toNativeSeparators(QDir(fallbackFolder()).filePath(info.fileName()));
}

QString startFolder(const QString &folder)
{
    return QDir::toNativeSeparators(writableFolder(folder) ? folder : fallbackFolder());
}

void remember(const QString &savedFile)
{
    lastFolder() = QFileInfo(savedFile).absolutePath();
}

void forget()
{
    lastFolder().clear();
}

} // namespace SaveLocation
