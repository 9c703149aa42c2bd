/*
 * Streams a model's captions and rows as spreadsheet CSV into a QSaveFile, which replaces the
 * target only on commit.
 */
#include "crawl/tablecsv.h"

#include "base/error.h"
#include "crawl/spreadsheetcsv.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QSaveFile>

namespace TableCsv {

void save(const QString &fileName, const QAbstractItemModel &model)
{
    QSaveFile file(fileName);
    bool written = file.open(QIODevice::WriteOnly);
    // Once a write fails or comes up short, written stays false: later writes are skipped and the
    // row loop ends.
    const auto write = [&](const QByteArray &bytes) { written = written && file.write(bytes) == bytes.size(); };
    const int columns = model.columnCount();
    QStringList fields;
    for (int column = 0; column < columns; ++column)
        fields << model.headerData(column, Qt::Horizontal).toString();
    write(Crawl::SpreadsheetCsv::start() + Crawl::SpreadsheetCsv::line(fields));
    for (int row = 0; row < model.rowCount() && written; ++row) {
        for (int column = 0; column < columns; ++column)
            fields[column] = model.index(row, column).data().toString();
        write(Crawl::SpreadsheetCsv::line(fields));
    }
    // Commit is reached only if every write succeeded; throwing without it leaves the target file
    // untouched.
    if (!written || !file.commit())
        throw Error(QStringLiteral("Не удалось записать файл \"%1\": %2")
                        .arg(QDir::toNativeSeparators(fileName), file.errorString()));
}

} // namespace TableCsv
