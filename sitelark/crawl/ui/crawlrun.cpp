/*
 * Builds one crawl's parts in order of need: the temporary folder is checked first, then the store
 * opens inside it, then the crawler borrows store and renderer.
 */
#include "crawl/ui/crawlrun.h"

#include "base/error.h"

CrawlRun::CrawlRun(const CrawlOptions &options, std::unique_ptr<PageRenderer> renderer)
    : m_renderer(std::move(renderer))
{
    if (!m_folder.isValid())
        throw Error(QStringLiteral("Не удалось создать временную папку: %1").arg(m_folder.errorString()));
    m_store = std::make_unique<CrawlStore>(m_folder.filePath(QStringLiteral("crawl.db")));
    m_crawler = std::make_unique<Crawler>(*m_store, options, m_renderer.get());
}
