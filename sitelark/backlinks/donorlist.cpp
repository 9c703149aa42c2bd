/*
 * Turns the text of a donor list into pages with optional targets, one line at a time. Each line
 * is first tried whole as an address and then split at its last ";" where that makes sense; what
 * yields no page becomes a problem text.
 */
#include "backlinks/donorlist.h"

#include "referer/keywordtext.h"

#include <QCoreApplication>
#include <QSet>

namespace Backlinks {

namespace {

QUrl webAddress(QStringView text)
{
    // Strict mode refuses malformed addresses instead of repairing them. An empty QUrl is the
    // failure value that the callers test for.
    const QUrl url(text.trimmed().toString(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return {};
    return url.adjusted(QUrl::RemoveFragment);
}

} // namespace

DonorList readDonors(QStringView text)
{
    DonorList list;
    QSet<QUrl> seen;
    const QStringList lines = Referer::keywordLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = QStringView(lines[i]).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // The target follows the last ";", unless the ";" belongs to the page's own address.
        QUrl page = webAddress(line), target;
        if (const qsizetype split = line.lastIndexOf(u';'); split >= 0) {
            const QStringView after = line.sliced(split + 1).trimmed();
            const QUrl afterAddress = webAddress(after);
            // "page;" gives a page without a target. In "page;v=2" the tail is no address, so the
            // whole line stays the page.
            if (after.isEmpty() || !afterAddress.isEmpty()) {
                page = webAddress(line.first(split));
                target = afterAddress;
            }
        }
        if (page.isEmpty()) {
            list.problems << QCoreApplication::translate("Backlinks", "Строка %1: не адрес страницы: %2")
                                 .arg(i + 1)
                                 .arg(line.toString());
            continue;
        }
        // Fragments are already removed, so "page#a" and "page#b" count as one.
        if (seen.contains(page))
            continue;
        seen.insert(page);
        list.donors.append({page, target});
    }
    return list;
}

} // namespace Backlinks
