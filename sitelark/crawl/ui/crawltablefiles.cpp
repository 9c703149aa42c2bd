#include "crawl/ui/crawltablefiles.h"

#include "base/error.h"
#include "crawl/spreadsheetcsv.h"
#include "crawl/ui/crawlfilter.h"
#include "crawl/ui/crawlresultsmodel.h"

#include <QDir>
#include <QSaveFile>

namespace CrawlTableFiles {

namespace {
// Written a piece at a time, so that a large table is never held twice.
constexpr qsizetype PieceBytes = 1 << 20;
} // namespace

void saveCsv(const QString &fileName, const CrawlFilterModel &shown)
{
    QSaveFile file(fileName);
    bool written = file.open(QIODevice::WriteOnly);
    const auto write = [&](const QByteArray &bytes) { written = written && file.write(bytes) == bytes.size(); };
    QStringList fields;
    for (int column = 0; column < CrawlResultsModel::ColumnCount; ++column)
        fields << shown.headerData(column, Qt::Horizontal).toString();
    QByteArray piece = Crawl::SpreadsheetCsv::start() + Crawl::SpreadsheetCsv::line(fields);
    for (int i = 0; i < shown.rowCount() && written; ++i) {
        const Crawl::Row &row = shown.row(i);
        for (int column = 0; column < CrawlResultsModel::ColumnCount; ++column)
            fields[column] = CrawlResultsModel::text(row, column);
        piece += Crawl::SpreadsheetCsv::line(fields);
        if (piece.size() >= PieceBytes) {
            write(piece);
            piece.clear();
        }
    }
    write(piece);
    if (!written || !file.commit())
        throw Error(QStringLiteral("Не удалось записать файл \"%1\": %2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

QStringList addresses(const CrawlFilterModel &shown)
{
    QStringList result;
    result.reserve(shown.rowCount());
    for (int i = 0; i < shown.rowCount(); ++i)
        result << shown.row(i).address;
    return result;
}

} // namespace CrawlTableFiles
