#pragma once

#include "net/httpoptions.h"

#include <QByteArray>
#include <QUrl>

// Fetching a sitemap's bytes.
namespace SitemapDownload {

// Neither the download nor its inflated form may exceed this, so that a huge answer or a gzip
// bomb fails instead of exhausting memory.
constexpr qint64 MaxBytes = 200LL * 1024 * 1024;
// A download that goes on longer than this in all fails, however steadily it comes.
constexpr int DeadlineMs = 10 * 60 * 1000;

// The request: the client's standard settings, redirects not followed, the size cap, the deadline.
HttpOptions options();

// The body at the address, inflated first when it is gzip data. Each call has a client of its own,
// so no cookie of an earlier answer goes out. Throws Error on any failure: an address other than
// http or https, a network error, a status of 300 or more, a stalled transfer, damaged gzip data,
// more than the cap.
QByteArray fetch(const QUrl &url, const HttpOptions &options = SitemapDownload::options());

// The bytes of a sitemap file, inflated first when they are gzip data. Throws Error naming the file
// when it cannot be read, or under the same cap and gzip rules as fetch.
QByteArray readFile(const QString &fileName);

} // namespace SitemapDownload
