#include "linkfinder/harvest.h"

#include "linkfinder/collatedorder.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <vector>

namespace Harvest {

namespace {

constexpr qsizetype SchemeLength = 7; // "http://"

template <class Keep> void keepIf(QList<LinkEntry> &list, Keep keep)
{
    list.removeIf([&](const LinkEntry &entry) { return !keep(entry); });
}

} // namespace

QString searchAddress(const QString &addressField)
{
    return addressField.endsWith(u'/') ? addressField : addressField + u'/';
}

QString addressKey(const QString &addressField)
{
    return addressField.mid(SchemeLength);
}

namespace {

QStringView hostView(const QString &address)
{
    const QStringView rest = QStringView(address).mid(SchemeLength);
    const qsizetype slash = rest.indexOf(u'/');
    return slash < 0 ? QStringView() : rest.left(slash + 1);
}

} // namespace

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

void appendLinks(QList<LinkEntry> &list, const QList<LinkRecord> &records, const QString &addressField,
                 const SearchOptions &options)
{
    const QString key = addressKey(addressField);
    list.reserve(list.size() + 2 * records.size());
    for (const LinkRecord &record : records) {
        if (isRed(record.address)) {
            if (!options.deleteRed)
                list.append({record.address, Colors::Red});
        } else {
            const bool external = !isInternal(record.address, key);
            const bool nofollow = isNofollow(record.rel);
            if (external)
                list.append({record.address, nofollow ? options.externalNofollowColor : options.externalColor});
            else if (nofollow)
                list.append({record.address, options.nofollowColor});
        }
        list.append({record.address, Colors::Black});
    }
}

void internalOnly(QList<LinkEntry> &list, const QString &addressField)
{
    const QString key = addressKey(addressField);
    keepIf(list, [&](const LinkEntry &entry) { return isInternal(entry.text, key); });
}

void sortUnique(QList<LinkEntry> &list, const QLocale &locale)
{
    // Equal texts always compare equal, so only the first of each text goes on to the sort.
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

    // Stable, so the first of the entries that compare equal comes first and is kept.
    std::vector<qsizetype> sorted(firsts.size());
    std::iota(sorted.begin(), sorted.end(), qsizetype(0));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](qsizetype a, qsizetype b) { return collated.compare(a, b) < 0; });

    QList<LinkEntry> result;
    result.reserve(qsizetype(sorted.size()));
    qsizetype previous = -1;
    for (const qsizetype k : sorted) {
        if (previous >= 0 && collated.compare(previous, k) == 0)
            continue;
        previous = k;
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
    keepIf(list, [&](const LinkEntry &entry) { return !entry.text.contains(exclusion); });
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
