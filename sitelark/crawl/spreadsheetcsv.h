#pragma once

#include <QByteArray>
#include <QStringList>

// CSV as spreadsheets in a Russian locale open it: UTF-8 that starts with a byte-order mark, ";"
// between fields, CR LF after every line, fields quoted as RFC 4180 wants.
namespace Crawl::SpreadsheetCsv {

// What the file starts with: the UTF-8 byte-order mark.
QByteArray start();
// One line with its line end. A field from a page that a spreadsheet would take for a formula (it
// starts with "=", "+", "-" or "@") gets a leading apostrophe, so that opening the file runs nothing.
QByteArray line(const QStringList &fields);

} // namespace Crawl::SpreadsheetCsv
