#pragma once

#include "base/linkentry.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The page addresses of a sitemap, found by plain text scanning rather than XML parsing.
namespace SitemapScan {

// Every entry that follows a "<loc>", in file order: its text runs to the next "<" or to the end
// of its line (CR, LF or CR LF), unchanged (blanks and character references stay). A file that
// starts with a UTF-8 byte-order mark is read as UTF-8, any other in the system's 8-bit encoding.
QStringList entries(QByteArrayView bytes);
// The same entries, each handed over as it is found.
void forEachEntry(QByteArrayView bytes, const std::function<void(QString &&)> &take);

} // namespace SitemapScan
