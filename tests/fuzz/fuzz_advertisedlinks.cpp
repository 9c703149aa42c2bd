// The advertised-link records of the start-up window: at most MaxLinks records, labels whose
// caption and address cannot add markup, and records written back in the page's own format read
// back the same.
#include "base/urlcodec.h"
#include "fuzzcheck.h"
#include "update/advertisedlinks.h"

namespace {

QString written(const QList<AdvertisedLink> &links)
{
    QString line;
    for (const AdvertisedLink &link : links) {
        line += QString::number(link.left) + u';' + QString::number(link.top) + u';'
            + QString::fromLatin1(UrlEncode(link.caption.toUtf8(), 0)) + u';' + link.address + u'\\';
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString body = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringView line = AdvertisedLinks::firstLine(body);
    FUZZ_CHECK(QStringView(body).startsWith(line));
    FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
    FUZZ_CHECK(line.size() == body.size() || body[line.size()] == u'\r' || body[line.size()] == u'\n');

    const AdvertisedLinkRecords records = AdvertisedLinks::parse(line);
    FUZZ_CHECK(records.links.size() <= AdvertisedLinks::MaxLinks);
    for (const AdvertisedLink &link : records.links) {
        const QString label = link.labelText();
        FUZZ_CHECK(label.startsWith(QLatin1String("<a href=\"")) && label.endsWith(QLatin1String("</a>")));
        FUZZ_CHECK(label.count(u'<') == 2 && label.count(u'>') == 2 && label.count(u'"') == 2);
        FUZZ_CHECK(!link.address.contains(u'\\'));
    }

    const AdvertisedLinkRecords again = AdvertisedLinks::parse(written(records.links));
    FUZZ_CHECK(again.links == records.links);
    FUZZ_CHECK(again.error.isEmpty());
    return 0;
}
