/*
 * Turns the link records of a document into classed, coloured entries and narrows the list.
 * harvest() runs the steps: appendLinks() classifies each record against the key of the address
 * field and adds its entries at the end, the internal filter removes foreign links, sortUnique()
 * orders the rest and leaves one entry per text, then the mask and exclusion filters cut what
 * remains. The key and a link's host part both end in "/", which lets isInternal() compare them.
 * The internal filter must come before the sort, as it tells new entries by their index.
 */
#include "linkfinder/harvest.h"

#include "base/textsearch.h"
#include "base/webaddress.h"
#include "linkfinder/collatedorder.h"

#include <QHash>
#include <QUrl>
#include <algorithm>
#include <bit>
#include <string_view>
#include <vector>

namespace Harvest {

namespace {

// Keeps, in their order, the entries for which keep(index, entry) holds.
template <class Keep> void keepIf(QList<LinkEntry> &list, Keep keep)
{
    // data() detaches a shared list once, so the writes below go straight into this list's own
    // memory.
    LinkEntry *const entries = list.data();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The test sees the entry before it moves and gets its original index, which harvest()
        // needs to tell old entries from new ones.
        if (keep(i, std::as_const(entries[i]))) {
            if (kept != i)
                entries[kept] = std::move(entries[i]);
            ++kept;
        }
    }
    list.resize(kept);
}

using WebAddress::authorityLength;
using WebAddress::authorityStart;

// The text starts with the ASCII characters, letter case counting; inline, as the calls into the
// library cost more than the comparison for prefixes this short.
bool startsWith(QStringView text, std::string_view prefix)
{
    // The size is checked first, as std::equal reads as many characters of the text as the prefix
    // has.
    return text.size() >= qsizetype(prefix.size())
        && std::equal(prefix.begin(), prefix.end(), text.utf16(),
                      [](char a, char16_t b) { return char16_t(uchar(a)) == b; });
}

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
    if (startsWith(text, "http://"))
        start = 7;
    else if (startsWith(text, "https://"))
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
    // Red wins over the other classes, so the class of a red link does not tell whether it is
    // internal.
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

// The index of the first entry of each text, in list order. An open-addressed table of indexes
// takes a fraction of the memory that a hash of views does.
std::vector<qsizetype> firstOfEachText(const QList<LinkEntry> &list)
{
    std::vector<qsizetype> firsts;
    firsts.reserve(size_t(list.size()));
    // More than twice as many slots as entries, so a free slot remains and the probing below ends;
    // a power of two lets a mask replace the remainder. Three entries give bit_ceil(7) = 8 slots,
    // an empty list 1.
    const size_t capacity = std::bit_ceil(size_t(list.size()) * 2 + 1);
    std::vector<qint32> table(capacity, -1); // list sizes stay far below 2^31
    const size_t seed = QHashSeed::globalSeed();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString &text = list.at(i).text;
        size_t slot = qHash(QStringView(text), seed) & (capacity - 1);
        // Steps past slots held by other texts, wrapping at the end, to a free slot or the one of
        // this text; a taken slot then means a duplicate.
        while (table[slot] >= 0 && list.at(table[slot]).text != text)
            slot = (slot + 1) & (capacity - 1);
        if (table[slot] < 0) {
            table[slot] = qint32(i);
            firsts.push_back(i);
        }
    }
    return firsts;
}

// Moves the entries at the given indexes, in that order, to the front of the list and drops the
// others: a permutation applied in place, cycle by cycle, so that no second list is built.
void keepInOrder(QList<LinkEntry> &list, const std::vector<qsizetype> &kept)
{
    // destination[i] is the place entry i moves to. For entries A B C D and kept {2, 0} it is {1,
    // -1, 0, -1}, then {1, 2, 0, 3}; the swaps give C A B D, cut to C A. The indexes in kept must
    // be distinct.
    std::vector<qsizetype> destination(size_t(list.size()), -1);
    qsizetype next = 0;
    for (const qsizetype i : kept)
        destination[size_t(i)] = next++;
    const qsizetype keptCount = next;
    // Dropped entries take the places behind the kept ones; otherwise the swaps below would index
    // with -1.
    for (qsizetype &d : destination) {
        if (d < 0)
            d = next++;
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Each swap brings one entry to its final place, so there are fewer swaps than entries.
        while (destination[size_t(i)] != i) {
            const qsizetype d = destination[size_t(i)];
            std::swap(list[i], list[d]);
            std::swap(destination[size_t(i)], destination[size_t(d)]);
        }
    }
    list.resize(keptCount);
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
    // Only the scheme and authority go into QUrl, so an odd path or query cannot make the address
    // invalid.
    const QUrl url(address.left(start + authorityLength(address, start)) + u'/');
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (!url.isValid() || host.isEmpty())
        return QString();
    // QUrl returns an IPv6 host without its brackets; links carry them, so the key needs them
    // back.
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
    static constexpr std::string_view extensions[] = {"exe", "jpg", "gif", "png", "bmp", "rar", "zip", "7z"};
    // A "#" anywhere, or one of the extensions at some ".".
    const QStringView text(address);
    for (qsizetype at = indexOfEither(text, 0, u'#', u'.'); at >= 0; at = indexOfEither(text, at + 1, u'#', u'.')) {
        if (text[at] == u'#')
            return true;
        const QStringView rest = text.sliced(at + 1);
        // A "." at the very end leaves nothing for front() to read, hence the first check. The
        // extension need only begin the rest: ".zip?x" counts, ".ZIP" does not.
        if (!rest.isEmpty() && std::any_of(std::begin(extensions), std::end(extensions), [&](std::string_view e) {
                return char16_t(e.front()) == rest.front().unicode() && startsWith(rest, e);
            }))
            return true;
    }
    return false;
}

bool isInternal(const QString &address, const QString &key)
{
    // The only "/" of either text is its last character, so a match must end there: the key "b.c/"
    // is found in "a.b.c/" but not in "b.c.d/".
    return !key.isEmpty() && containsText(hostView(address), key);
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
        // The coloured entry goes first because sortUnique() keeps the first of equal texts, so
        // the black twin is the one dropped.
        if (linkClass != LinkClass::Internal)
            list.append({record.address, colourOf(linkClass, options), linkClass});
        list.append({record.address, Colors::Black, linkClass});
    }
}

void internalOnly(QList<LinkEntry> &list, const QString &addressField)
{
    const QString key = addressKey(addressField);
    // Goes by the text and not by the class, so red entries on the page's own host stay; a blank
    // address field gives an empty key and empties the list.
    keepIf(list, [&](qsizetype, const LinkEntry &entry) { return isInternal(entry.text, key); });
}

void sortUnique(QList<LinkEntry> &list, const QLocale &locale)
{
    // The first entry of each text, sorted stably: entries that compare equal (case variants)
    // keep their list order.
    const std::vector<qsizetype> firsts = firstOfEachText(list);
    // The order refers to the texts inside the list, so it finishes in this block, before
    // keepInOrder() moves the entries.
    std::vector<qsizetype> kept = [&] {
        CollatedOrder collated(locale);
        collated.reserve(qsizetype(firsts.size()));
        for (const qsizetype i : firsts)
            collated.add(list.at(i).text);
        return collated.sorted();
    }();
    // sorted() counts within firsts: with firsts {0, 2, 5} the result {2, 0, 1} becomes the list
    // indexes {5, 0, 2}.
    for (qsizetype &k : kept)
        k = firsts[size_t(k)];
    std::erase_if(kept, [&](qsizetype i) { return list.at(i).text.isEmpty(); });
    keepInOrder(list, kept);
}

void maskFilter(QList<LinkEntry> &list, const QString &mask)
{
    LinkEntries::keepContaining(list, mask);
}

void exclusionFilter(QList<LinkEntry> &list, const QString &exclusion)
{
    if (exclusion.isEmpty())
        return;
    keepIf(list, [&](qsizetype, const LinkEntry &entry) { return !LinkEntries::contains(entry.text, exclusion); });
}

void harvest(QList<LinkEntry> &list, const QList<LinkRecord> &records, const QString &addressField,
             const SearchOptions &options, const QLocale &locale)
{
    // Entries before this index were there already, perhaps classed against another address, so
    // their text is tested against the present key.
    const qsizetype earlier = list.size();
    appendLinks(list, records, addressField, options);
    if (options.internalOnly) {
        // The links just added tell by their class, but for the red ones, classed as red first.
        const QString key = addressKey(addressField);
        keepIf(list, [&](qsizetype i, const LinkEntry &entry) {
            if (i >= earlier && entry.linkClass != LinkClass::Red)
                return entry.linkClass == LinkClass::Internal || entry.linkClass == LinkClass::InternalNofollow;
            return isInternal(entry.text, key);
        });
    }
    sortUnique(list, locale);
    if (options.useMask)
        maskFilter(list, options.mask);
    if (options.useExclusion)
        exclusionFilter(list, options.exclusion);
}

} // namespace Harvest
