/*
 * Builds spreadsheet CSV on top of delimitedLine; a caller writes start() once, then one line()
 * per row, with formula-like fields defused before quoting.
 */
#include "crawl/spreadsheetcsv.h"

#include "crawl/rowformat.h"

namespace Crawl::SpreadsheetCsv {

QByteArray start()
{
    return QByteArrayLiteral("\xEF\xBB\xBF");
}

QByteArray line(const QStringList &fields)
{
    QStringList safe = fields;
    for (QString &field : safe) {
        if (!field.isEmpty() && QStringView(u"=+-@").contains(field.front()))
            field.prepend(u'\'');
    }
    return (delimitedLine(safe, u';') + QStringLiteral("\r\n")).toUtf8();
}

} // namespace Crawl::SpreadsheetCsv
