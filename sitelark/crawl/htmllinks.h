#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>

// The links of an HTML document read as a browser's parser reads it, without running its scripts.
namespace Crawl {

struct FoundLink
{
    QUrl address;          // absolute: resolved against the page or its <base href>
    QString anchor;        // the text of an <a> or <area> (or the alt of an image in it), as found
    bool nofollow = false; // its rel names nofollow
    QString rel;           // its rel, in lower case, as written
    bool pageLink = false; // <a>, <area>, <iframe>, <frame>: may lead to a page; else a resource
    bool isAnchor = false; // <a> or <area>: a link a reader follows
};

// Whether a rel value (in lower case) names the word ("nofollow").
bool relNames(const QString &rel, QStringView word);

// What a document says to search engines about itself, beside its links.
struct HtmlPage
{
    QList<FoundLink> links;
    QString metaRobots; // the content of its <meta name="robots">, several joined with ", "
    QUrl canonical;     // the address of its first <link rel="canonical">, absolute; empty without
};

// <a href>, <area href>, <link href>, <img src>, <script src>, <iframe src> and <frame src> of a
// UTF-8 document at the address, in document order; the first <base href> moves the base. A page
// that nests elements some thousands deep is read up to that depth.
HtmlPage readHtml(QByteArrayView utf8, const QUrl &page);
// The links of readHtml.
QList<FoundLink> htmlLinks(QByteArrayView utf8, const QUrl &page);

// A document's bytes as UTF-8, by the charset its Content-Type header names, else the one a <meta>
// in its first 1024 bytes names: Windows-1251 and Latin-1 are converted, anything else is taken as
// UTF-8.
QByteArray htmlAsUtf8(const QByteArray &bytes, QByteArrayView contentType);

} // namespace Crawl
