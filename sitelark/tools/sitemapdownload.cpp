#include "tools/sitemapdownload.h"

#include "base/error.h"
#include "net/httpclient.h"
#include "tools/gunzip.h"

namespace SitemapDownload {

HttpOptions options()
{
    HttpOptions result;
    result.followRedirects = false;
    result.maxBytes = MaxBytes;
    return result;
}

QByteArray fetch(const QUrl &url, const HttpOptions &options)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        throw Error(QStringLiteral("Not an http or https address: %1").arg(url.toString()));
    HttpClient client(options);
    QByteArray body = client.get(url).body;
    if (Gunzip::isCompressed(body))
        body = Gunzip::inflate(body, options.maxBytes > 0 ? options.maxBytes : MaxBytes);
    return body;
}

} // namespace SitemapDownload
