#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A saved link list: one text a line, every line ended by CR LF, in the system's 8-bit
// encoding, no byte-order mark.
namespace SavedList {

// The texts, each without a leading "http://" (exact letter case) when asked to.
QStringList withoutHttp(const QStringList &texts);
QByteArray bytes(const QStringList &texts);
// Replaces the file in one step; throws Error naming the file when it cannot be written.
void write(const QString &fileName, const QStringList &texts);

} // namespace SavedList
