/*
 * Runs a crawl as a chain of callbacks on the event loop. start() checks whose crawl the store
 * holds and loads the robots.txt rules, then pump() fills the free slots with queued rows. An
 * answer completes its row, puts the links it brings into the store and calls pump() again.
 * m_active counts running requests, retry pauses and renders, so the crawl is over when it is 0
 * and no row is left to take. An Error thrown while an answer is handled ends the crawl through
 * guarded() and end().
 */
#include "crawl/crawler.h"

#include "base/error.h"
#include "crawl/htmllinks.h"

#include <QCoreApplication>
#include <QTimer>

using Crawl::Kind;
using Crawl::Row;

namespace {

const QString StartKey = QStringLiteral("start");
const QString RobotsStatusKey = QStringLiteral("robots.status");
const QString RobotsTextKey = QStringLiteral("robots.text");
const QByteArray ProductToken = "Sitelark";
constexpr int MaxRetryAfterSeconds = 60;

QString failureText(const Fetched &fetched)
{
    return fetched.failure ? fetched.failure.reason() : QString();
}

QList<Crawl::FoundLink> sentLinks(const Fetched &fetched)
{
    return Crawl::htmlLinks(Crawl::htmlAsUtf8(fetched.body, fetched.contentType), fetched.finalAddress);
}

} // namespace

Crawler::Crawler(CrawlStore &store, const CrawlOptions &options, PageRenderer *renderer, QObject *parent)
    : QObject(parent), m_store(store), m_options(options), m_fetcher(options.timeoutMs), m_renderer(renderer),
      m_scope(options.start)
{ }

// Turns an Error from work into the crawl's end. Callbacks run from the event loop, where no
// caller could catch it.
void Crawler::guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const Error &e) {
        end(e.text());
    }
}

void Crawler::start()
{
    // Set before guarded(), because end() does nothing while this is false and a failure would go
    // unreported.
    m_running = true;
    guarded([this] {
        // Brought to the same form as the links in discoverLinks(), so that a link back to the
        // start page meets this row.
        const QString start = SiteScope::requested(m_options.start).toString();
        const QString stored = m_store.setting(StartKey);
        if (!stored.isEmpty() && stored != start)
            throw Error(QCoreApplication::translate("Crawl", "База хранит обход другого сайта: %1").arg(stored));
        m_pages = m_store.counts().pages;
        if (stored.isEmpty()) {
            m_store.setSetting(StartKey, start);
            Row row;
            row.address = start;
            m_store.discover(row, true);
            m_pages = 1;
        }
        loadRobots();
    });
}

void Crawler::stop()
{
    end(QString());
}

void Crawler::loadRobots()
{
    if (!m_options.obeyRobots)
        return pump();
    // The answer an earlier run kept is used again. A request that got no answer is kept as "0",
    // which is not empty and so counts as asked.
    if (const QString status = m_store.setting(RobotsStatusKey); !status.isEmpty()) {
        m_robots = RobotsRules::fromAnswer(status.toInt(), m_store.setting(RobotsTextKey).toUtf8(), ProductToken);
        return pump();
    }
    m_fetcher.fetch(m_options.start.resolved(QUrl(QStringLiteral("/robots.txt"))), Fetcher::Method::GetText,
                    [this](const Fetched &fetched) {
                        guarded([&] {
                            // A robots.txt is text, whatever type the server gives it.
                            const QByteArray text = fetched.body.left(RobotsRules::MaxFileSize);
                            m_robots = RobotsRules::fromAnswer(fetched.status, text, ProductToken);
                            m_store.setSetting(RobotsStatusKey, QString::number(fetched.status));
                            m_store.setSetting(RobotsTextKey, QString::fromUtf8(text));
                            // The start page too is a page that robots.txt may forbid. Without any
                            // answer it is still requested, so that the crawl says why the site
                            // cannot be reached.
                            const QUrl start = SiteScope::requested(m_options.start);
                            if (fetched.status != 0
                                && !m_robots.allows(start.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority))) {
                                // In a new store the start row is the only queued one: completed
                                // here, it leaves pump() nothing to take and the crawl ends.
                                Row row;
                                row.address = start.toString();
                                row.kind = Kind::Robots;
                                record(row);
                            }
                            pump();
                        });
                    });
}

// Finds a row whose host has a free slot, first among those set aside, oldest first, then in the
// store. The store does not give a taken row out again in this run, so one that cannot go yet must
// be kept in m_waiting.
bool Crawler::takeNext(Row &row)
{
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        if (m_activePerHost.value(it->site) < m_options.perHost) {
            row = std::move(it->row);
            m_waiting.erase(it);
            return true;
        }
    }
    // Only so many wait for a busy host, so that the queue stays in the store.
    while (m_waiting.size() < size_t(m_options.jobs) * 4) {
        // Pages go before other addresses. With 16 jobs at most 64 rows are set aside; the rest
        // stay queued.
        QList<Row> taken = m_store.takeQueued(1, true);
        if (taken.isEmpty())
            taken = m_store.takeQueued(1, false);
        if (taken.isEmpty())
            return false;
        QString site = SiteScope::siteKey(QUrl(taken.constFirst().address));
        if (m_activePerHost.value(site) < m_options.perHost) {
            row = taken.constFirst();
            return true;
        }
        m_waiting.push_back({taken.constFirst(), std::move(site)});
    }
    return false;
}

void Crawler::pump()
{
    if (!m_running)
        return;
    Row row;
    while (m_active < m_options.jobs && takeNext(row))
        request(row, row.kind == Kind::Page ? Fetcher::Method::Get : Fetcher::Method::Head, false);
    // A running request may still bring links, so an empty queue alone does not end the crawl.
    if (m_active == 0 && m_waiting.empty())
        return end(QString());
    // The counts read the whole store: a few times a second is enough.
    if (!m_sinceProgress.isValid() || m_sinceProgress.elapsed() >= ProgressEveryMs) {
        m_sinceProgress.start();
        emit progress(m_store.counts());
    }
}

void Crawler::request(const Row &row, Fetcher::Method method, bool retried)
{
    const QUrl address(row.address);
    const QString site = SiteScope::siteKey(address);
    ++m_active;
    ++m_activePerHost[site];
    m_fetcher.fetch(address, method, [this, row, method, retried, site](const Fetched &fetched) {
        // Freed before answered(), which takes a slot again for a repeat, a pause or a render. The
        // captured key makes sure that the count lowered is the one that was raised.
        --m_active;
        --m_activePerHost[site];
        if (m_running)
            guarded([&] { answered(row, method, retried, fetched); });
    });
}

void Crawler::answered(Row row, Fetcher::Method method, bool retried, const Fetched &fetched)
{
    // One pause at most, as the repeat comes with retried set. A wait of 60 seconds is kept to; at
    // 61 the answer is handled as it stands.
    if (!retried && fetched.retryAfterSeconds >= 0 && fetched.retryAfterSeconds <= MaxRetryAfterSeconds) {
        ++m_active; // the slot stays taken during the pause
        QTimer::singleShot(fetched.retryAfterSeconds * 1000, this, [this, row, method] {
            --m_active;
            if (m_running)
                request(row, method, true);
        });
        return;
    }
    // Some servers refuse HEAD. GET does not meet this condition, so there is one such change of
    // method, and retried goes along so that a second pause cannot follow the first.
    if (method == Fetcher::Method::Head && (fetched.status == 405 || fetched.status == 501 || fetched.status == 0))
        return request(row, Fetcher::Method::Get, retried);

    const bool startPage = row.depth == 0 && row.foundOn.isEmpty();
    // The scope moves before the links are read, so that they are judged by the site's new
    // address. On the throw the row is left unrecorded and is queued again when the store is next
    // opened.
    if (startPage && fetched.status != 0 && !m_scope.contains(fetched.finalAddress)) {
        if (!SiteScope::isSameSiteRedirect(QUrl(row.address), fetched.finalAddress))
            throw Error(QCoreApplication::translate("Crawl", "Начальная страница перенаправляет на другой сайт: %1")
                            .arg(fetched.finalAddress.toString()));
        m_scope = SiteScope(fetched.finalAddress);
        emit notice(QCoreApplication::translate("Crawl", "Начальная страница перенаправляет на %1: обходится этот сайт")
                        .arg(fetched.finalAddress.toString()));
    }
    row.status = fetched.status == 0 ? Crawl::NoStatus : fetched.status;
    row.error = failureText(fetched);
    row.ms = fetched.ms;
    row.redirect = fetched.finalAddress == QUrl(row.address) ? QString() : fetched.finalAddress.toString();
    // A link does not tell a page from a file: one to a PDF starts as Page, and a 200 without HTML
    // makes it Resource. A 404 leaves it a Page.
    if (row.kind == Kind::Page && fetched.status >= 200 && fetched.status < 300 && !fetched.isHtml())
        row.kind = Kind::Resource;
    if (startPage && row.broken()) {
        record(row);
        m_store.commit();
        throw Error(QCoreApplication::translate("Crawl", "Начальная страница %1 не загрузилась: %2")
                        .arg(row.address, row.error.isEmpty() ? QString::number(row.status) : row.error));
    }
    if (row.kind == Kind::Page && fetched.isHtml() && m_scope.contains(fetched.finalAddress)) {
        if (m_renderer)
            return render(row, fetched);
        // Links go first: record() may commit, and a page stored as done before its links would
        // lose them in a crash.
        discoverLinks(row, sentLinks(fetched));
    }
    record(row);
    pump();
}

void Crawler::render(const Row &page, const Fetched &fetched)
{
    ++m_active; // the slot stays taken while the page renders
    m_renderer->render(fetched.finalAddress,
                       [this, page, fetched](const QList<Crawl::FoundLink> &links, const QString &error) {
                           --m_active;
                           if (!m_running)
                               return;
                           guarded([&] {
                               // A page the engine could not show still has the links its HTML names.
                               discoverLinks(page, error.isEmpty() ? links : sentLinks(fetched));
                               record(page);
                               pump();
                           });
                       });
}

// The signal can run ahead of the commit: up to 63 finished rows may wait for it, and a crash puts
// them back in the queue.
void Crawler::record(const Row &row)
{
    m_store.complete(row);
    emit recorded(row);
    if (++m_sinceCommit >= CommitEvery) {
        m_store.commit();
        m_sinceCommit = 0;
    }
}

// The first test that fits decides. With a depth limit of 3, a link on a page of depth 3 gets
// depth 4 and is Skipped, whether or not robots.txt allows it.
Row Crawler::classified(const QUrl &address, bool pageLink, int depth) const
{
    Row row;
    row.address = address.toString();
    row.depth = depth;
    if (!SiteScope::isWeb(address)) {
        row.kind = Kind::Other;
    } else if (!m_scope.contains(address)) {
        row.kind = Kind::External;
    } else if (!pageLink) {
        row.kind = Kind::Resource;
    } else if (depth > m_options.depth || m_pages >= m_options.maxPages) {
        row.kind = Kind::Skipped;
    } else {
        const QByteArray path = address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
        row.kind = m_robots.allows(path) ? Kind::Page : Kind::Robots;
    }
    return row;
}

void Crawler::discoverLinks(const Row &page, const QList<Crawl::FoundLink> &links)
{
    for (const Crawl::FoundLink &link : links) {
        const QUrl address = SiteScope::requested(link.address);
        Row row = classified(address, link.pageLink, page.depth + 1);
        if (row.kind == Kind::External && !m_options.external)
            continue;
        row.foundOn = page.address;
        row.anchor = Crawl::anchorText(link.anchor);
        row.nofollow = link.nofollow;
        const bool queued = Crawl::isRequested(row.kind);
        if (!m_store.discover(row, queued))
            continue;
        // Counted at once, so that the limit holds within one page: at 9999 of 10000 the next new
        // page is taken and the one after it is Skipped.
        if (row.kind == Kind::Page)
            ++m_pages;
        if (!queued)
            emit recorded(row);
    }
}

// The first call decides; later ones return at once. m_running goes down before cancel(), so a
// callback from the renderer finds the crawl over.
void Crawler::end(const QString &failure)
{
    if (!m_running)
        return;
    m_running = false;
    if (m_renderer)
        m_renderer->cancel();
    QString text = failure;
    // Also reached from the catch in guarded(), where a new Error would have no handler. An
    // earlier failure keeps its place in the text.
    try {
        m_store.commit();
        emit progress(m_store.counts());
    } catch (const Error &e) {
        if (text.isEmpty())
            text = e.text();
    }
    // Always from the event loop, also when start() fails at once.
    QMetaObject::invokeMethod(
        this, [this, text] { emit finished(text); }, Qt::QueuedConnection);
}
