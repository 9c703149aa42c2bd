#pragma once

#include <QDir>
#include <QFileInfoList>
#include <QString>

// Clearing the output folder: every file goes, subfolders stay, and the names found are written
// to a listing file first.
namespace Referer {

// The folder's entries as read once, so that the files deleted are the files counted.
class FolderClearing
{
public:
    // Only an absolute path to an existing folder is cleared: an empty or relative one would name
    // the current folder or one below it. Any other folder has no entries here.
    static bool isClearable(const QString &folder);

    explicit FolderClearing(const QString &folder);

    // The files among the entries, hidden and system ones included, subfolders not.
    qsizetype fileCount() const;

    // Writes every entry's name ("." and ".." included) as CR LF lines in the system's 8-bit
    // encoding to listingPath, then deletes the files. Throws Error, deleting nothing, when the
    // listing cannot be written. A file that cannot be deleted stays, unreported.
    void clear(const QString &listingPath) const;

private:
    QDir m_dir;
    QFileInfoList m_entries;
};

// Where the listing goes: C:\f.txt when drive C: exists (Windows), else f.txt beside the settings
// file (the program's folder, or the per-user one of an installed copy); or the file set by
// setListingFile.
QString listingFile();
void setListingFile(const QString &fileName); // an explicit file (tests); empty: the rule above

} // namespace Referer
