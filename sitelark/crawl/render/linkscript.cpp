/*
 * Provides the script that collects the addresses of a rendered page and the function that reads
 * its answer back. The two share one format, an array of rows with address, anchor, rel and a page
 * flag, so a change to the order or number of columns must be made in both.
 */
#include "crawl/render/linkscript.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Crawl {

QString renderedLinksScript()
{
    // The script must be one expression giving a string, hence the function called in place.
    // Elements are listed as often as they occur; a resource entry is added only when its address
    // is not yet in the seen set, so an image already found as an element is not repeated.
    return QStringLiteral(R"((function () {
    var out = [], seen = new Set();
    function absolute(value) {
        // The href of an SVG link is an animated string.
        if (value && typeof value === 'object') value = value.baseVal;
        if (!value) return '';
        try { return new URL(value, document.baseURI).href; } catch (e) { return ''; }
    }
    function add(address, anchor, rel, page) {
        if (!address) return;
        seen.add(address);
        out.push([address, anchor.length > 4000 ? anchor.slice(0, 4000) : anchor,
                  (rel || '').toLowerCase(), page]);
    }
    var elements = document.querySelectorAll('a[href], area[href], link[href], img[src], script[src], iframe[src], frame[src]');
    for (var i = 0; i < elements.length; ++i) {
        var e = elements[i], tag = e.localName;
        if (tag === 'a' || tag === 'area') {
            var text = tag === 'a' ? e.textContent : (e.alt || '');
            if (!text.trim() && tag === 'a') {
                var image = e.querySelector('img[alt]');
                if (image) text = image.alt;
            }
            add(absolute(e.href), text, e.getAttribute('rel'), true);
        } else if (tag === 'link') {
            add(absolute(e.href), '', '', false);
        } else if (tag === 'img') {
            add(absolute(e.currentSrc || e.src), '', '', false);
        } else {
            add(absolute(e.src), '', '', tag !== 'script');
        }
    }
    var loaded = performance.getEntriesByType('resource');
    for (var j = 0; j < loaded.length; ++j)
        if (!seen.has(loaded[j].name)) add(loaded[j].name, '', '', false);
    return JSON.stringify(out);
})())");
}

QList<FoundLink> renderedLinks(const QString &json)
{
    // Text that is not a JSON array yields no rows, and so an empty list rather than an error.
    const QJsonArray rows = QJsonDocument::fromJson(json.toUtf8()).array();
    QList<FoundLink> links;
    links.reserve(rows.size());
    for (const QJsonValue &value : rows) {
        const QJsonArray row = value.toArray();
        // A value that is not an array converts to an empty one and is skipped here too.
        if (row.size() != 4)
            continue;
        FoundLink link;
        link.address = QUrl(row[0].toString());
        link.anchor = row[1].toString();
        link.rel = row[2].toString();
        link.nofollow = relNames(link.rel, u"nofollow");
        link.pageLink = row[3].toBool();
        links.append(link);
    }
    return links;
}

} // namespace Crawl
