#pragma once

#include "crawl/crawlstore.h"
#include "crawl/fetcher.h"
#include "crawl/pagerenderer.h"
#include "crawl/robotsrules.h"
#include "crawl/sitescope.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QUrl>
#include <deque>

struct CrawlOptions
{
    QUrl start;
    int depth = 3;          // clicks from the start page; 0: the start page only
    int maxPages = 10000;   // pages loaded at most
    int jobs = 16;          // requests at once
    int perHost = 4;        // requests at once to one host
    bool external = false;  // check the links to other sites too
    bool obeyRobots = true; // leave the pages that robots.txt forbids
    int timeoutMs = 60000;  // per request
};

// A crawl of one site as its server sends the pages: robots.txt first, then the start page, then
// every page of the site within the depth and the page limit, breadth first; every address a page
// links to is checked once. The frontier and the results live in the store, so that a crawl that
// was interrupted goes on where it stopped.
class Crawler : public QObject
{
    Q_OBJECT

public:
    // Without a renderer the links of a page are read from the HTML the server sent; with one,
    // from the page as the renderer shows it (its status still comes from the crawl's request).
    Crawler(CrawlStore &store, const CrawlOptions &options, PageRenderer *renderer = nullptr,
            QObject *parent = nullptr);

    // Starts the crawl, or goes on with the store's: the store's start address must be the same.
    void start();
    // Stops requesting and commits what is done; finished() follows.
    void stop();

signals:
    void progress(const CrawlStore::Counts &counts);
    // Something the user should know about the crawl that goes on (the start page moved to the
    // site's other form).
    void notice(const QString &text);
    // A row got its final form: an address answered, or one found that is never requested.
    void recorded(const Crawl::Row &row);
    // The crawl ended (emitted from the event loop, never from within start() or stop()): failure
    // is empty when it ran to its end or was stopped, and says why when it could not run (the
    // start page did not load, or the store could not be written).
    void finished(const QString &failure);

private:
    static constexpr int CommitEvery = 64;
    static constexpr int ProgressEveryMs = 250;

    void loadRobots();
    void pump();
    bool takeNext(Crawl::Row &row);
    void request(const Crawl::Row &row, Fetcher::Method method, bool retried);
    void answered(Crawl::Row row, Fetcher::Method method, bool retried, const Fetched &fetched);
    void render(const Crawl::Row &page, const Fetched &fetched);
    void discoverLinks(const Crawl::Row &page, const QList<Crawl::FoundLink> &links);
    void record(const Crawl::Row &row);
    Crawl::Row classified(const QUrl &address, bool pageLink, int depth) const;
    void end(const QString &failure);
    void guarded(const std::function<void()> &work);

    CrawlStore &m_store;
    CrawlOptions m_options;
    Fetcher m_fetcher;
    PageRenderer *m_renderer;
    SiteScope m_scope;
    RobotsRules m_robots;
    QHash<QString, int> m_activePerHost;
    struct Waiting
    {
        Crawl::Row row;
        QString site; // its key in m_activePerHost
    };
    std::deque<Waiting> m_waiting; // taken, but their host was busy
    qsizetype m_pages = 0;         // of kind Page in the store
    int m_active = 0;
    int m_sinceCommit = 0;
    bool m_running = false;
    QElapsedTimer m_sinceProgress;
};
