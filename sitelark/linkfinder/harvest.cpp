#include "linkfinder/harvest.h"

#include "base/webaddress.h"
#include "linkfinder/collatedorder.h"

#include <QHash>
#include <QUrl>
#include <algorithm>
#include <numeric>
#include <vector>

namespace Harvest {

namespace {

template <class Keep> void keepIf(QList<LinkEntry> &list, Keep keep)
{
    list.removeIf([&](const LinkEntry &entry) { return !keep(entry); });
}

using WebAddress::authorityLength;
using WebAddress::authorityStart;

bool isWebScheme(QStringView scheme)
{
    return scheme.compare(QLatin1StringView("http"), Qt::CaseInsensitive) == 0
        || scheme.compare(QLatin1StringView("https"), Qt::CaseInsensitive) == 0;
}

QStringView hostView(const QString &address)
{
    const QStringView text(address);
    // The engine writes its schemes in lower case: only other texts need the search.
    qsizetype start = -1;
    if (text.startsWith(QLatin1StringView("http://")))
        start = 7;
    else if (text.startsWith(QLatin1StringView("https://")))
        start = 8;
    else if (const qsizetype found = authorityStart(text);
             found >= 0 && isWebScheme(text.left(found - 3))) // before "://"
        start = found;
    if (start < 0)
        return QStringView();
    const QStringView rest = text.mid(start);
    const qsizetype slash = rest.indexOf(u'/');
    return slash < 0 ? QStringView() : rest.left(slash + 1);
}

LinkClass classOf(const LinkRecord &record, const QString &key)
{
    if (isRed(record.address))
        return LinkClass::Red;
    const bool nofollow = isNofollow(record.rel);
    if (!isInternal(record.address, key))
        return nofollow ? LinkClass::ExternalNofollow : LinkClass::External;
    return nofollow ? LinkClass::InternalNofollow : LinkClass::Internal;
}

ColorValue colourOf(LinkClass linkClass, const SearchOptions &options)
{
    switch (linkClass) {
    case LinkClass::Red: return Colors::Red;
    case LinkClass::External: return options.externalColor;
    case LinkClass::ExternalNofollow: return options.externalNofollowColor;
    case LinkClass::InternalNofollow: return options.nofollowColor;
    case LinkClass::Internal:
    case LinkClass::None: break;
    }
    return Colors::Black;
}

} // namespace

QString searchAddress(const QString &addressField)
{
    QString address = addressField.trimmed();
    if (address.isEmpty())
        return address;
    qsizetype start = authorityStart(address);
    if (start < 0) {
        address.prepend(QLatin1StringView("http://"));
        start = authorityStart(address);
    }
    if (start + authorityLength(address, start) == address.size())
        address += u'/';
    return address;
}

QString addressKey(const QString &addressField)
{
    const QString address = searchAddress(addressField);
    const qsizetype start = authorityStart(address);
    if (start < 0)
        return QString();
    const QUrl url(address.left(start + authorityLength(address, start)) + u'/');
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (!url.isValid() || host.isEmpty())
        return QString();
    QString key = host.contains(u':') ? u'[' + host + u']' : host;
    const int port = url.port();
    const int defaultPort = url.scheme().compare(QLatin1StringView("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    if (port >= 0 && port != defaultPort)
        key += u':' + QString::number(port);
    return key + u'/';
}

QString hostPart(const QString &address)
{
    return hostView(address).toString();
}

bool isRed(const QString &address)
{
    static const QLatin1StringView extensions[] = {
        QLatin1StringView(".exe"), QLatin1StringView(".jpg"), QLatin1StringView(".gif"), QLatin1StringView(".png"),
        QLatin1StringView(".bmp"), QLatin1StringView(".rar"), QLatin1StringView(".zip"), QLatin1StringView(".7z"),
    };
    // One pass: a "#" anywhere, or one of the extensions at some ".".
    const QStringView text(address);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'#')
            return true;
        if (c == u'.') {
            const QStringView rest = text.mid(i);
            if (std::any_of(std::begin(extensions), std::end(extensions),
                            [&](QLatin1StringView e) { return rest.startsWith(e); }))
                return true;
        }
    }
    return false;
}

bool isInternal(const QString &address, const QString &key)
{
    return !key.isEmpty() && hostView(address).contains(key);
}

bool isNofollow(const QString &rel)
{
    return rel.contains(QLatin1String("nofollow"));
}

QString className(LinkClass linkClass)
{
    switch (linkClass) {
    case LinkClass::Red: return QStringLiteral("red");
    case LinkClass::External: return QStringLiteral("external");
    case LinkClass::ExternalNofollow: return QStringLiteral("external-nofollow");
    case LinkClass::InternalNofollow: return QStringLiteral("internal-nofollow");
    case LinkClass::Internal: return QStringLiteral("internal");
    case LinkClass::None: break;
    }
    return QString();
}

void appendLinks(QList<LinkEntry> &list, const QList<LinkRecord> &records, const QString &addressField,
                 const SearchOptions &options)
{
    const QString key = addressKey(addressField);
    list.reserve(list.size() + 2 * records.size());
    for (const LinkRecord &record : records) {
        const LinkClass linkClass = classOf(record, key);
        if (linkClass == LinkClass::Red && options.deleteRed)
            continue;
        if (linkClass != LinkClass::Internal)
            list.append({record.address, colourOf(linkClass, options), linkClass});
        list.append({record.address, Colors::Black, linkClass});
    }
}

void internalOnly(QList<LinkEntry> &list, const QString &addressField)
{
    const QString key = addressKey(addressField);
    keepIf(list, [&](const LinkEntry &entry) { return isInternal(entry.text, key); });
}

void sortUnique(QList<LinkEntry> &list, const QLocale &locale)
{
    // Only the first of equal texts goes on to the sort.
    std::vector<qsizetype> firsts;
    firsts.reserve(size_t(list.size()));
    qsizetype characters = 0;
    {
        QHash<QStringView, bool> seen;
        seen.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            bool &present = seen[QStringView(list[i].text)];
            if (!present) {
                present = true;
                firsts.push_back(i);
                characters += list[i].text.size();
            }
        }
    }
    CollatedOrder collated(locale);
    collated.reserve(qsizetype(firsts.size()), characters);
    for (const qsizetype i : firsts)
        collated.add(list[i].text);

    // Stable: entries that compare equal (case variants) keep their list order.
    std::vector<qsizetype> sorted(firsts.size());
    std::iota(sorted.begin(), sorted.end(), qsizetype(0));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](qsizetype a, qsizetype b) { return collated.compare(a, b) < 0; });

    QList<LinkEntry> result;
    result.reserve(qsizetype(sorted.size()));
    for (const qsizetype k : sorted) {
        const LinkEntry &entry = list[firsts[size_t(k)]];
        if (!entry.text.isEmpty())
            result.append(entry);
    }
    list = std::move(result);
}

void maskFilter(QList<LinkEntry> &list, const QString &mask)
{
    LinkEntries::keepContaining(list, mask);
}

void exclusionFilter(QList<LinkEntry> &list, const QString &exclusion)
{
    if (exclusion.isEmpty())
        return;
    keepIf(list, [&](const LinkEntry &entry) { return !LinkEntries::contains(entry.text, exclusion); });
}

void harvest(QList<LinkEntry> &list, const QList<LinkRecord> &records, const QString &addressField,
             const SearchOptions &options, const QLocale &locale)
{
    appendLinks(list, records, addressField, options);
    if (options.internalOnly)
        internalOnly(list, addressField);
    sortUnique(list, locale);
    if (options.useMask)
        maskFilter(list, options.mask);
    if (options.useExclusion)
        exclusionFilter(list, options.exclusion);
}

} // namespace Harvest
