/*
 * Collects addresses through the filter model, so the list follows the filter and sorting now in
 * force.
 */
#include "crawl/ui/crawltablefiles.h"

#include "crawl/ui/crawlfilter.h"

namespace CrawlTableFiles {

QStringList addresses(const CrawlFilterModel &shown)
{
    QStringList result;
    result.reserve(shown.rowCount());
    for (int i = 0; i < shown.rowCount(); ++i)
        result << shown.row(i).address;
    return result;
}

} // namespace CrawlTableFiles
