#pragma once

#include <QString>

class QAbstractItemModel;

// A table of any window as a file of CSV for spreadsheets (Crawl::SpreadsheetCsv): the column
// captions, then every row the model holds, in its order, as its cells show their text.
namespace TableCsv {

// Replaces the file in one step, so that a failed save leaves the old file as it was; throws Error
// naming the file when it cannot be written.
void save(const QString &fileName, const QAbstractItemModel &model);

} // namespace TableCsv
