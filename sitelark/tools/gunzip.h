#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Inflating gzip data (sitemaps are commonly served as .xml.gz files).
namespace Gunzip {

// True when the bytes start with the gzip magic number.
bool isCompressed(QByteArrayView bytes);

// The inflated bytes of every member, in order. Throws Error when the data is damaged or cut
// short, or as soon as the result would exceed maxBytes.
QByteArray inflate(QByteArrayView bytes, qint64 maxBytes);

} // namespace Gunzip
