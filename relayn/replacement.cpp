#include "replacement.h"

#include "base/error.h"

#include <QFileInfo>
#include <QSaveFile>

void replaceFile(const QString &target, const QByteArray &contents)
{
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
    if (file.write(contents) != contents.size() || !file.commit())
        throw Error(QStringLiteral("Не удалось заменить программу: %1").arg(file.errorString()));
}
