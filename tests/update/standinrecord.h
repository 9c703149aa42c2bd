#pragma once

#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

// What the stand-in updater recorded, one map per start, in order.
inline QList<QMap<QString, QString>> standInStarts(const QString &recordFile)
{
    QList<QMap<QString, QString>> starts;
    QFile file(recordFile);
    // No record file means no start, so the list is empty.
    if (!file.open(QIODevice::ReadOnly))
        return starts;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // Skips the piece after the final newline.
        if (eq < 0)
            continue;
        const QString key = QString::fromUtf8(line.left(eq));
        if (key == u"args")
            starts.append(QMap<QString, QString>());
        starts.last().insert(key, QString::fromUtf8(line.mid(eq + 1)));
    }
    return starts;
}
