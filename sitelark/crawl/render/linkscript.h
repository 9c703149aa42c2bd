#pragma once

#include "crawl/htmllinks.h"

#include <QList>
#include <QString>

// The script that reads a rendered document's links, and the reading of its answer.
namespace Crawl {

// Returns, as one JSON text, [address, anchor, rel, pageLink] for every <a>, <area>, <link>,
// <img>, <script>, <iframe> and <frame> in document order, then every other address the document
// loaded; addresses are absolute, anchors cut to some thousand characters.
QString renderedLinksScript();
// The links of the script's answer; an answer that is not its JSON gives none.
QList<FoundLink> renderedLinks(const QString &json);

} // namespace Crawl
