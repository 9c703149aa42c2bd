#pragma once

#include "crawl/crawlrow.h"

#include <QAbstractTableModel>
#include <QTimer>
#include <vector>

// The rows of a crawl as a table, in the order they were announced. Rows come in faster than a
// view can take them one by one, so they gather and go in together every BatchMs.
class CrawlResultsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Address, Status, Kind, Depth, FoundOn, Anchor, Nofollow, Redirect, Error, Ms, ColumnCount };
    // What the columns sort by: numbers for the numeric ones, the text shown for the others.
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int BatchMs = 100;

    explicit CrawlResultsModel(QObject *parent = nullptr);

    // Adds the row with the next batch.
    void append(const Crawl::Row &row);
    // Adds the rows that wait at once.
    void flush();
    void clear();

    const Crawl::Row &row(int index) const { return m_rows[size_t(index)]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a cell shows.
    static QString text(const Crawl::Row &row, int column);

private:
    std::vector<Crawl::Row> m_rows;
    std::vector<Crawl::Row> m_pending;
    QTimer m_batch;
};
