/*
 * Turns a list of texts into lines in the system's encoding and writes them to a file as a whole
 * or not at all.
 */
#include "base/savedlist.h"

#include "base/error.h"

#include <QDir>
#include <QSaveFile>
#include <QStringEncoder>

namespace SavedList {

QStringList withoutHttp(const QStringList &texts)
{
    QStringList result;
    result.reserve(texts.size());
    for (const QString &text : texts)
        result.append(text.startsWith(QLatin1String("http://")) ? text.mid(7) : text);
    return result;
}

QByteArray bytes(const QStringList &texts)
{
    QStringEncoder encoder(QStringConverter::System);
    QByteArray result;
    for (const QString &text : texts) {
        result += encoder.encode(text);
        result += "\r\n";
    }
    return result;
}

void write(const QString &fileName, const QStringList &texts)
{
    QSaveFile file(fileName);
    const QByteArray data = bytes(texts);
    // The data goes to a temporary file that replaces the target only in commit(), so a failure
    // before that leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Error(QStringLiteral("Cannot create file \"%1\". %2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

} // namespace SavedList
