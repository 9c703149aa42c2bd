#include "referer/folderclearing.h"

#include "base/error.h"
#include "base/programfolder.h"

#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>
#include <algorithm>

namespace Referer {

namespace {
QString &explicitListingFile()
{
    static QString fileName;
    return fileName;
}
} // namespace

bool FolderClearing::isClearable(const QString &folder)
{
    return !folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir();
}

FolderClearing::FolderClearing(const QString &folder) : m_dir(folder)
{
    if (isClearable(folder))
        m_entries = m_dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::NoSort);
}

qsizetype FolderClearing::fileCount() const
{
    return std::count_if(m_entries.begin(), m_entries.end(), [](const QFileInfo &entry) { return !entry.isDir(); });
}

void FolderClearing::clear(const QString &listingPath) const
{
    QStringEncoder toSystem(QStringConverter::System);
    QByteArray listing;
    for (const QFileInfo &entry : m_entries)
        listing += QByteArray(toSystem.encode(entry.fileName())) + "\r\n";
    QSaveFile listingOut(listingPath);
    if (!listingOut.open(QIODevice::WriteOnly) || listingOut.write(listing) != listing.size() || !listingOut.commit())
        throw Error(QStringLiteral("Не удалось записать список файлов \"%1\": %2")
                        .arg(QDir::toNativeSeparators(listingPath), listingOut.errorString()));

    for (const QFileInfo &entry : m_entries) {
        if (!entry.isDir())
            QFile::remove(m_dir.filePath(entry.fileName()));
    }
}

QString listingFile()
{
    if (!explicitListingFile().isEmpty())
        return explicitListingFile();
#ifdef _WIN32
    if (QFileInfo(QStringLiteral("C:/")).isDir())
        return QStringLiteral("C:\\f.txt");
#endif
    return ProgramFolder::writableFile(QStringLiteral("f.txt"));
}

void setListingFile(const QString &fileName)
{
    explicitListingFile() = fileName;
}

} // namespace Referer
