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

// The header line of the format (none for JSON lines), with its line end.
QByteArray headerLine(Format format);
// One row as a line of the format, with its line end (CR LF for CSV, LF otherwise).
QByteArray rowLine(const Row &row, Format format);

// Fields as one line of delimited text, without its line end: a field that holds the separator, a
// quote or a line break is quoted, its quotes doubled.
QString delimitedLine(const QStringList &fields, QChar separator);

} // namespace Crawl
