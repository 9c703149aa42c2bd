#pragma once

#include "backlinks/donorpage.h"
#include "crawl/rowformat.h"

#include <QByteArray>
#include <QStringList>

// The results of a backlink check as lines: one a donor page and acceptor link (one with empty
// link fields for a page without such a link), in the columns page, status, final, verdict, link,
// anchor, rel, visible, meta_robots, x_robots, canonical, robots_txt, error.
namespace Backlinks {

QStringList columnNames();
// The texts of a line in column order: of the page and the link, or of the page without one (link null).
QStringList fields(const DonorPage &page, const Backlink *link);
// The page's lines of the format, each with its line end, and whether every verdict is ok.
QByteArray pageLines(const DonorPage &page, Crawl::Format format, bool &allOk);

} // namespace Backlinks
