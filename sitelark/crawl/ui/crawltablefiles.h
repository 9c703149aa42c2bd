#pragma once

#include <QString>
#include <QStringList>

class CrawlFilterModel;

// The crawl's table as files: the rows it shows, in the order it shows them.
namespace CrawlTableFiles {

// Every column under its caption, as CSV for spreadsheets (see SpreadsheetCsv). Replaces the file
// in one step; throws Error naming the file when it cannot be written.
void saveCsv(const QString &fileName, const CrawlFilterModel &shown);
// The addresses alone.
QStringList addresses(const CrawlFilterModel &shown);

} // namespace CrawlTableFiles
