#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// What the thematic search does with the addresses it finds: the filter that drops the search
// engines' own addresses, the removal of repeats and the reduction to one address per site.
namespace ResultLinks {

// Drops an address that contains, anywhere and with its letter case, "yandex.", ".ya.",
// "google.", "bing." or the maker's host.
class LinkFilter
{
public:
    // An empty host drops nothing by itself.
    explicit LinkFilter(const QString &makerHost);
    bool passes(QStringView address) const;

private:
    QStringList m_texts;
};

// The host name of the maker's site (SITELARK_SITE_URL), without scheme, port or path; empty when
// there is no site.
QString makerHost();

// Keeps the first of the entries that are equal without regard to letter case.
void removeRepeats(QStringList &list);

// An entry's site key: the entry without its first 7 characters, cut before the first "/" left
// (a secure address, one character longer in its scheme, has an empty key).
QStringView siteKey(QStringView entry);

// The reduction to one entry per site. In list order, each entry still at its position whose key
// is not empty deletes every other entry that contains the key (case-sensitive), before or after
// it; the next position visited is the following one, whatever was deleted before it.
void DelDupLinks(QStringList &list);

// The address of further result page k: the base address with "&p=" and k appended.
QString resultPageAddress(const QString &base, int page);

} // namespace ResultLinks
