#include "update/advertisedlinkspage.h"

#include "base/error.h"
#include "net/httpclient.h"
#include "update/updatelog.h"

namespace AdvertisedLinks {

AdvertisedLinkRecords load(HttpClient &client, const QString &site, int timeoutMs)
{
    // The client asks for UTF-8 from now on, for this request and those after it.
    HttpOptions options = client.options();
    options.acceptCharset = "UTF-8";
    client.setOptions(options);
    if (site.isEmpty())
        return {};
    const QUrl url(site + QStringLiteral("/progs/links.html"));
    options.stallTimeoutMs = timeoutMs;
    options.deadlineMs = timeoutMs; // the whole page, however slowly it comes
    // Room for the longest first line in any encoding and what follows it, not for a flood.
    options.maxBytes = 8 * MaxLineLength;
    const QString body = client.get(url, options).text();
    const QStringView line = firstLine(body);
    if (line.size() > MaxLineLength)
        throw Error(
            QStringLiteral("The first line of %1 is longer than %2 characters").arg(url.toString()).arg(MaxLineLength));
    AdvertisedLinkRecords records = parse(line);
    qCDebug(lcUpdate).noquote() << "advertised links:" << records.links.size() << records.error;
    return records;
}

} // namespace AdvertisedLinks
