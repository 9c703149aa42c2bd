#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Whole files as bytes, for tests that check exactly what the program read or wrote.
namespace TestFiles {

// "<missing>" when the file cannot be read, so that no file never passes for an empty one.
inline QByteArray bytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes the bytes; with a size, then sets the file's length (a larger one is sparse: it takes no
// disk space).
[[nodiscard]] inline bool write(const QString &fileName, const QByteArray &bytes, qint64 size = -1)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && (size < 0 || file.resize(size));
}

} // namespace TestFiles
