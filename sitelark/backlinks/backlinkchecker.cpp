/*
 * Runs a queue of donor pages through a fetch, a robots.txt lookup and, when a reader is given, a
 * rendered reading, with at most m_jobs pages under way. A page takes a slot in pump() and holds
 * it through all the callbacks until done() frees it, reports the page and pumps again. So while
 * the check runs, each path out of answered() must reach done() exactly once, or the check would
 * never finish. m_running guards the callbacks, so answers that arrive after a stop are dropped.
 */
#include "backlinks/backlinkchecker.h"

#include "crawl/crawlrow.h"
#include "crawl/htmllinks.h"

using Backlinks::Backlink;
using Backlinks::DonorPage;

// One origin's robots.txt, shared by the pages of that origin. Until known is set, the pages that
// need the rules queue their continuations in waiting.
struct BacklinkChecker::Robots
{
    bool known = false;
    RobotsRules rules;
    std::vector<std::function<void()>> waiting;
};

BacklinkChecker::BacklinkChecker(const AcceptorSite &acceptor, const QList<Backlinks::Donor> &donors, int jobs,
                                 int timeoutMs, DonorReader *reader, QObject *parent)
    : QObject(parent), m_acceptor(acceptor), m_waiting(donors.cbegin(), donors.cend()), m_jobs(std::max(1, jobs)),
      m_reader(reader), m_fetcher(timeoutMs)
{ }

void BacklinkChecker::start()
{
    m_running = true;
    pump();
}

void BacklinkChecker::stop()
{
    if (!m_running)
        return;
    m_running = false;
    if (m_reader)
        m_reader->cancel();
    // Queued, so finished() is emitted after stop() has returned; a receiver may then act on the
    // checker without being inside its call.
    QMetaObject::invokeMethod(this, &BacklinkChecker::finished, Qt::QueuedConnection);
}

void BacklinkChecker::pump()
{
    while (m_running && m_active < m_jobs && !m_waiting.empty()) {
        DonorPage page;
        page.donor = m_waiting.front();
        m_waiting.pop_front();
        ++m_active;
        m_fetcher.fetch(page.donor.page, Fetcher::Method::Get, [this, page](const Fetched &fetched) {
            if (m_running)
                answered(page, fetched);
        });
    }
    // An empty queue isn't enough: pages still under way hold slots, and the last one to end gets
    // here through done(). Clearing m_running first keeps finished() from being queued twice.
    if (m_running && m_active == 0 && m_waiting.empty()) {
        m_running = false;
        QMetaObject::invokeMethod(this, &BacklinkChecker::finished, Qt::QueuedConnection);
    }
}

void BacklinkChecker::answered(DonorPage page, const Fetched &fetched)
{
    page.status = fetched.status;
    page.error = fetched.failure ? fetched.failure.reason() : QString();
    if (fetched.finalAddress != page.donor.page)
        page.finalAddress = fetched.finalAddress.toString();
    page.xRobotsTag = QString::fromUtf8(fetched.robotsTag);
    // Only an HTML page answered with 200 has links worth reading; any other goes out with its
    // status and error alone, without asking for robots.txt.
    if (fetched.status != 200 || !fetched.isHtml())
        return done(page);
    // The rules are those of the address where redirects ended, since that is the page whose links
    // are read.
    whenRobotsKnown(fetched.finalAddress, [this, page, fetched](bool forbids) mutable {
        page.robotsTxtForbids = forbids;
        // The page as sent: read when there is no reader, or when it could not read the page.
        const auto readSent = [this, fetched](DonorPage &page) {
            const Crawl::HtmlPage html
                = Crawl::readHtml(Crawl::htmlAsUtf8(fetched.body, fetched.contentType), fetched.finalAddress);
            // Sent HTML can't show whether a reader would see the link, so visible stays unset
            // rather than false.
            for (const Crawl::FoundLink &link : html.links) {
                if (link.isAnchor && m_acceptor.contains(link.address))
                    page.links.append({link.address.adjusted(QUrl::RemoveFragment).toString(),
                                       Crawl::anchorText(link.anchor), link.rel, std::nullopt});
            }
            page.metaRobots = html.metaRobots;
            page.canonical = html.canonical;
        };
        if (!m_reader) {
            readSent(page);
            return done(page);
        }
        m_reader->read(fetched.finalAddress, m_acceptor,
                       [this, page, readSent](const DonorReader::Reading &reading, const QString &error) mutable {
                           if (error.isEmpty()) {
                               page.links = reading.links;
                               page.metaRobots = reading.metaRobots;
                               page.canonical = reading.canonical;
                           } else {
                               // The reader's error is kept on the page even though the links then
                               // come from the HTML as sent.
                               page.error = error;
                               readSent(page);
                           }
                           done(page);
                       });
    });
}

void BacklinkChecker::whenRobotsKnown(const QUrl &page, std::function<void(bool forbids)> then)
{
    const QUrl origin = page.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QByteArray path = page.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    // A reference into the hash, so a new entry is stored in place; the copy below keeps the rules
    // alive for the callbacks whatever happens to the hash.
    std::shared_ptr<Robots> &known = m_robots[origin.toString()];
    if (!known)
        known = std::make_shared<Robots>();
    const std::shared_ptr<Robots> robots = known;
    const auto decide = [this, robots, path, then] {
        if (m_running)
            then(!robots->rules.allows(path.isEmpty() ? QByteArray("/") : path));
    };
    if (robots->known)
        return decide();
    robots->waiting.push_back(decide);
    // Only the first page of an origin sends the request. With three pages waiting, the list grows
    // to 1, 2 and 3, and just the first goes on to fetch.
    if (robots->waiting.size() > 1)
        return; // asked already
    m_fetcher.fetch(
        origin.resolved(QUrl(QStringLiteral("/robots.txt"))), Fetcher::Method::GetText,
        [robots](const Fetched &fetched) {
            robots->rules = RobotsRules::fromAnswer(
                fetched.status,
                QByteArrayView(fetched.body).first(std::min<qsizetype>(fetched.body.size(), RobotsRules::MaxFileSize)),
                "*");
            robots->known = true;
            // The list is moved out before it runs. Each continuation holds the shared Robots that
            // holds the list, so emptying it also breaks that ownership cycle.
            for (const auto &waiting : std::exchange(robots->waiting, {}))
                waiting();
        });
}

void BacklinkChecker::done(const DonorPage &page)
{
    // The slot is freed before pump(), which could not start the next page otherwise.
    --m_active;
    if (!m_running)
        return;
    emit checked(page);
    pump();
}
