#include "crawl/ui/crawlfilter.h"

#include "crawl/ui/crawlresultsmodel.h"

bool shows(CrawlFilter filter, const Crawl::Row &row)
{
    switch (filter) {
    case CrawlFilter::All: return true;
    case CrawlFilter::Broken: return row.broken();
    case CrawlFilter::Redirects: return !row.redirect.isEmpty();
    case CrawlFilter::External: return row.kind == Crawl::Kind::External;
    case CrawlFilter::Pages: return row.kind == Crawl::Kind::Page;
    }
    return true;
}

CrawlFilterModel::CrawlFilterModel(CrawlResultsModel *results, QObject *parent)
    : QSortFilterProxyModel(parent), m_results(results)
{
    setSourceModel(results);
    setSortRole(CrawlResultsModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void CrawlFilterModel::setFilter(CrawlFilter filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    // Built anew rather than row by row: removing thousands of scattered rows one run at a time
    // takes seconds on a large table.
    invalidate();
}

const Crawl::Row &CrawlFilterModel::row(int shownRow) const
{
    return m_results->row(mapToSource(index(shownRow, 0)).row());
}

bool CrawlFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return shows(m_filter, m_results->row(sourceRow));
}
