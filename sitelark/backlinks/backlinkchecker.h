#pragma once

#include "backlinks/acceptorsite.h"
#include "backlinks/donorpage.h"
#include "backlinks/donorreader.h"
#include "crawl/fetcher.h"
#include "crawl/robotsrules.h"

#include <QHash>
#include <QObject>
#include <deque>

// Checks the donor pages for their links to the acceptor site, several at once: each page's
// answer (status, redirects, X-Robots-Tag), its links to the acceptor, its robots metas and
// canonical address, and whether its site's robots.txt forbids it to every crawler.
class BacklinkChecker : public QObject
{
    Q_OBJECT

public:
    // Without a reader the pages are read as the server sends them; with one, as it shows them.
    BacklinkChecker(const AcceptorSite &acceptor, const QList<Backlinks::Donor> &donors, int jobs, int timeoutMs,
                    DonorReader *reader = nullptr, QObject *parent = nullptr);

    void start();
    // Stops checking; finished() follows.
    void stop();

signals:
    // A donor page has been checked (in the order they end, not the list's).
    void checked(const Backlinks::DonorPage &page);
    // Every page has been checked, or the check was stopped; emitted from the event loop.
    void finished();

private:
    struct Robots;
    void pump();
    void answered(Backlinks::DonorPage page, const Fetched &fetched);
    void whenRobotsKnown(const QUrl &page, std::function<void(bool forbids)> then);
    void done(const Backlinks::DonorPage &page);

    AcceptorSite m_acceptor;
    std::deque<Backlinks::Donor> m_waiting;
    int m_jobs;
    DonorReader *m_reader;
    Fetcher m_fetcher;
    QHash<QString, std::shared_ptr<Robots>> m_robots; // by scheme, host and port
    int m_active = 0;
    bool m_running = false;
};
