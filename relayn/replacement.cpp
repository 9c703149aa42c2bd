/*
 * Tells whether a program file may be replaced, and replaces it by way of a temporary file.
 * whyNotReplaceable gives a reason without changing anything, so a caller can ask before it stops
 * a program. replaceFile repeats only the link test itself; other obstacles show up when it opens,
 * writes or commits.
 */
#include "replacement.h"

#include "base/error.h"

#include <QFileInfo>
#include <QSaveFile>

QString whyNotReplaceable(const QString &target)
{
    const QFileInfo info(target);
    if (info.isSymLink())
        return QStringLiteral("%1 — символическая ссылка").arg(target);
    const QFileInfo folder(info.absolutePath());
    // The canonical path judges a folder reached through a link by where it really lies. A folder
    // that does not exist gives an empty path, which matches no prefix and fails isDir() below.
    if (isPackageManaged(folder.canonicalFilePath()))
        return QStringLiteral("%1 установлена менеджером пакетов").arg(target);
    if (!folder.isDir() || !folder.isWritable())
        return QStringLiteral("нет права записи в папку %1").arg(folder.filePath());
    return {};
}

bool isPackageManaged(const QString &folder)
{
    // The added slash keeps "/usrdata" from counting as a folder under "/usr".
    const auto under
        = [&folder](QLatin1StringView prefix) { return folder == prefix || folder.startsWith(prefix + u'/'); };
    // Has to come before the loop, where "/usr" would match it.
    if (under(QLatin1StringView("/usr/local")))
        return false;
    for (const char *prefix : {"/usr", "/bin", "/sbin", "/lib", "/lib64"}) {
        if (under(QLatin1StringView(prefix)))
            return true;
    }
    return false;
}

void replaceFile(const QString &target, const QByteArray &contents)
{
    // The save file would write to where a link points, which may be outside the program's folder.
    if (QFileInfo(target).isSymLink())
        throw Error(QStringLiteral("Программа — символическая ссылка: %1").arg(target));
    QSaveFile file(target);
    // The temporary file copies the installed file's permissions; a first install gets a
    // program's usual ones.
    const bool installed = QFileInfo::exists(target);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Не удалось записать файл в папку программы: %1").arg(file.errorString()));
    if (!installed)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                            | QFileDevice::ExeOther);
    // A short write skips commit(), and without a commit QSaveFile drops its temporary file and
    // leaves the target alone.
    if (file.write(contents) != contents.size() || !file.commit())
        throw Error(QStringLiteral("Не удалось заменить программу: %1").arg(file.errorString()));
}
