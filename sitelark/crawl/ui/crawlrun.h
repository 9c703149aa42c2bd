#pragma once

#include "crawl/crawler.h"
#include "crawl/crawlstore.h"
#include "crawl/pagerenderer.h"

#include <QTemporaryDir>
#include <memory>

// One crawl started from the window: its store in a temporary folder of its own, the page
// renderer when pages are rendered, and the crawler. Deleting it ends the crawl and removes the
// folder.
class CrawlRun
{
public:
    // Throws Error when the folder or the store cannot be made.
    CrawlRun(const CrawlOptions &options, std::unique_ptr<PageRenderer> renderer);
    CrawlRun(const CrawlRun &) = delete;
    CrawlRun &operator=(const CrawlRun &) = delete;

    Crawler &crawler() { return *m_crawler; }

private:
    // Destroyed in reverse: the crawler before the renderer and the store it uses.
    QTemporaryDir m_folder;
    std::unique_ptr<CrawlStore> m_store;
    std::unique_ptr<PageRenderer> m_renderer;
    std::unique_ptr<Crawler> m_crawler;
};
