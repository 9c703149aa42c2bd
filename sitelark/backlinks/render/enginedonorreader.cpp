/*
 * Runs a script in each loaded donor page and turns the JSON it returns into a Reading. read()
 * builds the script for the acceptor's host and queues it with the address in the page pool; the
 * pool's answer goes through reading() to the caller's callback. The script and reading() share
 * one format, so a change to either needs the other.
 */
#include "backlinks/render/enginedonorreader.h"

#include "backlinks/acceptorsite.h"
#include "crawl/crawlrow.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

EngineDonorReader::EngineDonorReader(int pages, int timeoutMs, QObject *parent)
    : DonorReader(parent), m_pool(pages, timeoutMs)
{ }

QString EngineDonorReader::script(const QString &host)
{
    // The host goes in as a JSON string literal: a one-element array is serialised and its
    // brackets cut off, so quotes are escaped. The script must hold no other place marker such as
    // a percent sign with a digit, which arg() could replace. Visibility checks display on every
    // ancestor because it isn't inherited, whereas the element's own computed visibility already
    // reflects its parents. A link of no size may still hold a sized image, hence the search
    // inside it. A link 100 pixels wide placed at -9999 ends at -9899, left of the page, and
    // counts as hidden.
    return QStringLiteral(R"((function (host) {
    function siteOf(name) {
        name = name.toLowerCase().replace(/\.$/, '');
        return name.indexOf('www.') === 0 ? name.slice(4) : name;
    }
    function hasRoom(e) {
        var r = e.getBoundingClientRect();
        if (r.width > 0 && r.height > 0) return r;
        var inner = e.querySelectorAll('*');
        for (var i = 0; i < inner.length; ++i) {
            var q = inner[i].getBoundingClientRect();
            if (q.width > 0 && q.height > 0) return q;
        }
        return null;
    }
    function visible(e) {
        for (var n = e; n && n.nodeType === 1; n = n.parentElement)
            if (getComputedStyle(n).display === 'none') return false;
        if (e.localName === 'area') return true;
        if (getComputedStyle(e).visibility !== 'visible') return false;
        var r = hasRoom(e);
        return !!r && r.right + scrollX > 0 && r.bottom + scrollY > 0;
    }
    var links = [], found = document.querySelectorAll('a[href], area[href]');
    for (var i = 0; i < found.length; ++i) {
        var e = found[i], url;
        try { url = new URL(e.href, document.baseURI); } catch (x) { continue; }
        if ((url.protocol !== 'http:' && url.protocol !== 'https:') || siteOf(url.hostname) !== host) continue;
        var text = e.localName === 'a' ? e.textContent : (e.alt || '');
        if (!text.trim() && e.localName === 'a') {
            var image = e.querySelector('img[alt]');
            if (image) text = image.alt;
        }
        url.hash = '';
        links.push([url.href, text.slice(0, 4000), (e.getAttribute('rel') || '').toLowerCase(), visible(e)]);
    }
    var metas = [];
    document.querySelectorAll('meta[name]').forEach(function (m) {
        if (m.getAttribute('name').trim().toLowerCase() === 'robots') metas.push((m.getAttribute('content') || '').trim());
    });
    var canonical = document.querySelector('link[rel~="canonical" i][href]');
    return JSON.stringify({links: links, metaRobots: metas.join(', '), canonical: canonical ? canonical.href : ''});
})(%1))")
        .arg(QString::fromUtf8(QJsonDocument(QJsonArray{host}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
}

DonorReader::Reading EngineDonorReader::reading(const QString &json)
{
    // Text that is not a JSON object gives an empty object here, and so a Reading without links
    // rather than an error.
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    Reading result;
    for (const QJsonValue &value : object[QLatin1String("links")].toArray()) {
        const QJsonArray link = value.toArray();
        // The four items are address, text, rel and visibility, in the order the script pushes
        // them; an entry of another length is skipped.
        if (link.size() == 4)
            result.links.append(
                {link[0].toString(), Crawl::anchorText(link[1].toString()), link[2].toString(), link[3].toBool()});
    }
    result.metaRobots = object[QLatin1String("metaRobots")].toString();
    result.canonical = QUrl(object[QLatin1String("canonical")].toString());
    return result;
}

void EngineDonorReader::read(const QUrl &address, const AcceptorSite &acceptor, Done done)
{
    m_pool.run(address, script(acceptor.host()), [done](const QString &answer, const QString &error) {
        // On an error the answer is not parsed, and the callback gets an empty Reading with the
        // reason.
        done(error.isEmpty() ? reading(answer) : Reading(), error);
    });
}

void EngineDonorReader::cancel()
{
    m_pool.cancel();
}
