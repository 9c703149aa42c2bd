#include "harvest.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <vector>

namespace Harvest {

namespace {

constexpr qsizetype SchemeLength = 7; // "http://"

template <class Keep>
void keepIf(QList<LinkEntry> &list, Keep keep)
{
    list.removeIf([&](const LinkEntry &entry) { return !keep(entry); });
}

} // namespace

QString addressKey(const QString &addressField)
{
    return addressField.mid(SchemeLength);
}

QString hostPart(const QString &address)
{
    const QStringView rest = QStringView(address).mid(SchemeLength);
    const qsizetype slash = rest.indexOf(u'/');
    return slash < 0 ? QString() : rest.left(slash + 1).toString();
}

bool isRed(const QString &address)
{
    static const QString substrings[] = {
        QStringLiteral("#"),    QStringLiteral(".exe"), QStringLiteral(".jpg"),
        QStringLiteral(".gif"), QStringLiteral(".png"), QStringLiteral(".bmp"),
        QStringLiteral(".rar"), QStringLiteral(".zip"), QStringLiteral(".7z"),
    };
    return std::any_of(std::begin(substrings), std::end(substrings),
                       [&](const QString &s) { return address.contains(s); });
}

bool isInternal(const QString &address, const QString &key)
{
    return !key.isEmpty() && hostPart(address).contains(key);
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
    // Equal texts always compare equal, so only the first of each text needs the collator.
    std::vector<qsizetype> order;
    order.reserve(list.size());
    {
        QHash<QStringView, bool> seen;
        seen.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            bool &present = seen[QStringView(list[i].text)];
            if (!present) {
                present = true;
                order.push_back(i);
            }
        }
    }

    // Direct comparison: measured faster here than sort keys, and in the C locale Qt's sort keys
    // do not ignore letter case.
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto less = [&](qsizetype a, qsizetype b) { return collator.compare(list[a].text, list[b].text) < 0; };
    std::stable_sort(order.begin(), order.end(), less);

    QList<LinkEntry> result;
    result.reserve(qsizetype(order.size()));
    const LinkEntry *previous = nullptr;
    for (const qsizetype i : order) {
        const LinkEntry &entry = list[i];
        if (previous && collator.compare(previous->text, entry.text) == 0)
            continue;
        previous = &entry;
        result.append(entry);
    }
    keepIf(result, [](const LinkEntry &entry) { return !entry.text.isEmpty(); });
    list = std::move(result);
}

void maskFilter(QList<LinkEntry> &list, const QString &mask)
{
    keepIf(list, [&](const LinkEntry &entry) { return !mask.isEmpty() && entry.text.contains(mask); });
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
