/*
 * Gets a sitemap's bytes from an http or https address or from a local file. Both ways end in the
 * same inflating step, so callers receive plain data either way. The size cap counts twice, once
 * for the bytes as they come in and again for what they inflate to. Failures leave as exceptions,
 * never as partial data.
 */
#include "tools/sitemapdownload.h"

#include "base/error.h"
#include "net/httpclient.h"
#include "tools/gunzip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace SitemapDownload {

HttpOptions options()
{
    HttpOptions result;
    result.followRedirects = false;
    result.maxBytes = MaxBytes;
    result.deadlineMs = DeadlineMs;
    return result;
}

namespace {

QByteArray inflated(QByteArray bytes, qint64 maxBytes)
{
    // A maxBytes of zero or less is replaced by MaxBytes, so inflating runs with a positive limit
    // whatever the caller's options hold.
    if (Gunzip::isCompressed(bytes))
        bytes = Gunzip::inflate(bytes, maxBytes > 0 ? maxBytes : MaxBytes);
    return bytes;
}

} // namespace

QByteArray fetch(const QUrl &url, const HttpOptions &options)
{
    // An address typed without a scheme, such as "example.com/map.xml", has an empty scheme and is
    // refused here, before a client is made.
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        throw Error(
            QCoreApplication::translate("SitemapDownload", "Not an http or https address: %1").arg(url.toString()));
    HttpClient client(options);
    return inflated(client.get(url).body, options.maxBytes);
}

QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QCoreApplication::translate("SitemapDownload", "Cannot open %1: %2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    // In pieces, so that a file past the cap (or a pipe without end) fails before it fills memory;
    // each piece straight into its place, within the room set aside while there is some.
    constexpr qsizetype PieceSize = 1 << 20;
    QByteArray bytes;
    // The extra byte is for the read that finds the end: a 10-byte file reserves 11, the first
    // read takes 10 and the second asks for 1 and gets 0, without regrowth. A sequential device
    // has no size to go by.
    if (!file.isSequential())
        bytes.reserve(qsizetype(std::min(file.size(), MaxBytes) + 1));
    for (;;) {
        const qsizetype used = bytes.size();
        const qsizetype room = bytes.capacity() - used;
        const qsizetype piece = room > 0 ? std::min(room, PieceSize) : PieceSize;
        bytes.resize(used + piece);
        const qint64 got = file.read(bytes.data() + used, piece);
        // A short read cuts the array back to what came. A failed read gives -1 and counts as 0
        // here, so the loop ends the same way for an error as for the end of the file;
        // file.error() tells them apart afterwards.
        bytes.truncate(used + qsizetype(std::max<qint64>(got, 0)));
        if (got <= 0)
            break;
        if (bytes.size() > MaxBytes)
            throw Error(QCoreApplication::translate("SitemapDownload", "%1 is larger than %2 MB")
                            .arg(QDir::toNativeSeparators(fileName))
                            .arg(MaxBytes >> 20));
    }
    if (file.error() != QFileDevice::NoError)
        throw Error(QCoreApplication::translate("SitemapDownload", "Cannot read %1: %2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return inflated(std::move(bytes), MaxBytes);
}

} // namespace SitemapDownload
