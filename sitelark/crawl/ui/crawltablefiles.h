#pragma once

#include <QString>
#include <QStringList>

class CrawlFilterModel;

// The crawl's table as a list of links: the rows it shows, in the order it shows them (the table as
// CSV: TableCsv).
namespace CrawlTableFiles {

// The addresses alone.
QStringList addresses(const CrawlFilterModel &shown);

} // namespace CrawlTableFiles
