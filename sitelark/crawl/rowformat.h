#pragma once

#include "crawl/crawlrow.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

// The crawl's results as text: CSV (RFC 4180), TSV or JSON lines, in the columns
// address, status, kind, depth, found_on, anchor, nofollow, redirect, error, ms. In JSON the status
// is a number, "error", or null for an address that is not requested.
namespace Crawl {

enum class Format { Csv, Tsv, Jsonl };

// "csv", "tsv" or "jsonl"; nothing for any other name.
std::optional<Format> formatNamed(QStringView name);

// The column names, in order.
QStringList columnNames();
// The row's fields in column order: the status as a number, "error" for a request without an answer
// and empty for an address that is not requested; nofollow as "yes" or "no".
QStringList fields(const Row &row);

// A field of a results line: its text, and its JSON value as written (a number, true, false,
// null) when a JSON line does not give the text as a string.
struct Cell
{
    QString text;
    QString json;
};

// A header line of the names (none for JSON lines), with its line end.
QByteArray headerLine(const QStringList &names, Format format);
// One line of the cells under the names, with its line end (CR LF for CSV, LF otherwise).
QByteArray line(const QStringList &names, const QList<Cell> &cells, Format format);

// The header line of the crawl's columns.
QByteArray headerLine(Format format);
// One row as a line of the format, with its line end (CR LF for CSV, LF otherwise).
QByteArray rowLine(const Row &row, Format format);

// Fields as one line of delimited text, without its line end: a field that holds the separator, a
// quote or a line break is quoted, its quotes doubled.
QString delimitedLine(const QStringList &fields, QChar separator);

} // namespace Crawl
