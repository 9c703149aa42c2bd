#pragma once

#include "crawl/crawlrow.h"

#include <QSortFilterProxyModel>

class CrawlResultsModel;

// Which rows of a crawl the table shows, in the order of the window's filter choice.
enum class CrawlFilter { All, Broken, Redirects, External, Pages };

bool shows(CrawlFilter filter, const Crawl::Row &row);

// The results as the table shows them: filtered, and sorted by any column.
class CrawlFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit CrawlFilterModel(CrawlResultsModel *results, QObject *parent = nullptr);

    void setFilter(CrawlFilter filter);
    CrawlFilter filter() const { return m_filter; }
    // The result row that a row of the table shows.
    const Crawl::Row &row(int shownRow) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    CrawlResultsModel *m_results;
    CrawlFilter m_filter = CrawlFilter::All;
};
