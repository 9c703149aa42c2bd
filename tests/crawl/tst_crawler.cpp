// The crawl as the server sends the pages, against a generated site on 127.0.0.1.
#include "crawl/crawler.h"
#include "htmlpage.h"
#include "localserver.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>

using Crawl::Kind;
using Crawl::Row;

namespace {

// A site of known pages at known depths, with the faults a crawl meets.
class TestSite
{
public:
    // Both servers already exist when this body runs, so the start page can carry the address that
    // other got for this run. The tests count on the exact links: one more on a page the crawl
    // reads adds a row and can upset aSiteWithItsFaults() and limits().
    TestSite()
    {
        other.serve("/ext", page(""));
        site.server().set_logger([this](const httplib::Request &, const httplib::Response &) { ++requests; });
        site.serve("/robots.txt", "User-agent: *\nDisallow: /private\n", "text/plain");
        // limits() expects pages in the order of these links. /a comes twice, the second time with
        // a fragment, and must still give one row, which keeps the text of the first link with its
        // three spaces shrunk to one.
        site.serve("/",
                   page("<a href='/a'>A   page</a> <a href='/b?x=1#frag'>B</a> <img src='/img.png'>"
                        "<a href='/missing'>404</a> <a href='/deep1'>deep</a> <a href='mailto:me@site.ru'>m</a>"
                        "<a href='/private/p'>private</a> <a href='/redirect'>r</a> <a href='/loop1'>loop</a>"
                        "<a href='/busy'>busy</a> <a href='/a#again'>again</a> <a href='/file.pdf'>pdf</a>"
                        "<a rel='nofollow' href='/nofollow'>nf</a> <img src='/head405.png'>"
                        "<a href='/server-error'>500</a> <a href='"
                        + other.url(QStringLiteral("/ext")).toStdString() + "'>ext</a>"));
        site.serve("/a", page("<a href='/'>home</a><a href='/b?x=1'>B again</a>"));
        site.serve("/b", page(""));
        site.serve("/nofollow", page(""));
        // A chain one level deeper at each step. The default depth reaches /deep3 at 3, so /deep4
        // at 4 is listed as skipped, without a status.
        site.serve("/deep1", page("<a href='/deep2'>2</a>"));
        site.serve("/deep2", page("<a href='/deep3'>3</a>"));
        site.serve("/deep3", page("<a href='/deep4'>4</a>"));
        site.serve("/deep4", page(""));
        site.serve("/img.png", "png", "image/png");
        site.serve("/file.pdf", std::string(100000, 'p'), "application/pdf");
        auto &server = site.server();
        server.Get("/missing", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
        server.Get("/server-error", [](const httplib::Request &, httplib::Response &res) { res.status = 500; });
        server.Get("/redirect", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/a", 301); });
        // The two send the crawl back and forth without a final answer. Only /loop1 gets a row, as
        // /loop2 is met solely as the target of a redirect.
        server.Get("/loop1", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/loop2"); });
        server.Get("/loop2", [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/loop1"); });
        // The post-increment lets one request alone see 0 and get the 429, even if two arrive
        // together; later ones get the page. The count lasts as long as the site, so a second
        // crawl meets the 429 only after a reset to 0.
        server.Get("/busy", [this](const httplib::Request &, httplib::Response &res) {
            if (busyAnswers++ == 0) {
                res.status = 429;
                res.set_header("Retry-After", "1");
            } else {
                res.set_content(page(""), "text/html");
            }
        });
        // httplib runs Get handlers for HEAD as well, so one handler can refuse HEAD with 405 and
        // answer GET. The 200 expected for this row can come only from a GET.
        server.Get("/head405.png", [](const httplib::Request &req, httplib::Response &res) {
            if (req.method == "HEAD")
                res.status = 405;
            else
                res.set_content("png", "image/png");
        });
    }

    QString url(const char *path) const { return site.url(QString::fromLatin1(path)); }

    LocalServer site;
    LocalServer other;
    std::atomic<int> busyAnswers{0};
    std::atomic<int> requests{0};
};

// What a crawl leaves behind. An empty failure means it ended normally, even when stopped early; a
// timeout gives no rows and the failure "no end".
struct Outcome
{
    QList<Row> rows;
    QString failure;
    qsizetype queued = 0; // left for a later run
};

// Crawls to the end, or until stopWhen() holds (checked every few milliseconds).
Outcome crawl(const QString &dbFile, const CrawlOptions &options, const std::function<bool()> &stopWhen = {})
{
    CrawlStore store(dbFile);
    Crawler crawler(store, options);
    // Connected before start(), so a finished signal sent from within start() is recorded too.
    QSignalSpy finished(&crawler, &Crawler::finished);
    QTimer poll;
    if (stopWhen) {
        QObject::connect(&poll, &QTimer::timeout, &crawler, [&] {
            if (stopWhen())
                crawler.stop();
        });
        poll.start(2);
    }
    crawler.start();
    // wait() sees only signals that arrive after it is called, so without the isEmpty() check a
    // crawl that ended inside start() would wait out the whole 60 seconds and be reported as "no
    // end".
    if (finished.isEmpty() && !finished.wait(60000))
        return {{}, QStringLiteral("no end")};
    return {store.rows(), finished.first().first().toString(), store.counts().queued};
}

// The pointer leads into rows, so it holds only while that list lives unchanged. Null means no
// such address; the comparison is exact, query included.
const Row *find(const QList<Row> &rows, const QString &address)
{
    for (const Row &row : rows) {
        if (row.address == address)
            return &row;
    }
    return nullptr;
}

} // namespace

class TestCrawler : public QObject
{
    Q_OBJECT

private slots:
    void aSiteWithItsFaults()
    {
        TestSite site;
        QTemporaryDir dir;
        CrawlOptions options;
        options.start = QUrl(site.url("/"));
        options.external = true;
        options.timeoutMs = 10000;
        const Outcome outcome = crawl(dir.filePath(QStringLiteral("c.db")), options);
        QCOMPARE(outcome.failure, QString());

        struct Expected
        {
            QString address;
            int status;
            Kind kind;
            int depth;
        };
        const QString ext = site.other.url(QStringLiteral("/ext"));
        const Expected expected[] = {
            {site.url("/"), 200, Kind::Page, 0},
            {site.url("/a"), 200, Kind::Page, 1},
            {site.url("/b?x=1"), 200, Kind::Page, 1},
            {site.url("/img.png"), 200, Kind::Resource, 1},
            {site.url("/missing"), 404, Kind::Page, 1},
            {site.url("/deep1"), 200, Kind::Page, 1},
            {QStringLiteral("mailto:me@site.ru"), Crawl::NoStatus, Kind::Other, 1},
            {site.url("/private/p"), Crawl::NoStatus, Kind::Robots, 1},
            {site.url("/redirect"), 301, Kind::Page, 1},
            {site.url("/loop1"), Crawl::NoStatus, Kind::Page, 1},
            {site.url("/busy"), 200, Kind::Page, 1},
            {site.url("/file.pdf"), 200, Kind::Resource, 1},
            {site.url("/nofollow"), 200, Kind::Page, 1},
            {site.url("/head405.png"), 200, Kind::Resource, 1},
            {site.url("/server-error"), 500, Kind::Page, 1},
            {ext, 200, Kind::External, 1},
            {site.url("/deep2"), 200, Kind::Page, 2},
            {site.url("/deep3"), 200, Kind::Page, 3},
            {site.url("/deep4"), Crawl::NoStatus, Kind::Skipped, 4},
        };
        QStringList addresses;
        for (const Row &row : outcome.rows)
            addresses << row.address;
        // The loop below finds missing rows; this finds surplus ones, such as a row of its own for
        // /loop2 or for /a#again.
        QCOMPARE(outcome.rows.size(), qsizetype(std::size(expected)));
        for (const Expected &e : expected) {
            const Row *row = find(outcome.rows, e.address);
            QVERIFY2(row, qPrintable(e.address + u" not in " + addresses.join(u' ')));
            QCOMPARE(row->kind, e.kind);
            QCOMPARE(row->depth, e.depth);
            // A 301 is followed: its row keeps the status of the final answer and says where.
            QCOMPARE(row->status, e.address.endsWith(u"/redirect") ? 200 : e.status);
        }
        QCOMPARE(find(outcome.rows, site.url("/redirect"))->redirect, site.url("/a"));
        const Row *loop = find(outcome.rows, site.url("/loop1"));
        QVERIFY(loop->broken());
        QVERIFY2(loop->error.contains(QStringLiteral("перенаправлений")), qPrintable(loop->error));
        // /a is linked twice and is also the target of /redirect. Its row must tell of the first
        // link, with the text "A page" and not "again".
        const Row *first = find(outcome.rows, site.url("/a"));
        QCOMPARE(first->foundOn, site.url("/"));
        QCOMPARE(first->anchor, QStringLiteral("A page"));
        QVERIFY(find(outcome.rows, site.url("/nofollow"))->nofollow);
        QVERIFY(!first->nofollow);
        QCOMPARE(site.busyAnswers.load(), 2);
    }

    void limits_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("maxPages");
        QTest::addColumn<bool>("obeyRobots");
        QTest::addColumn<QStringList>("crawled");
        QTest::newRow("start page only") << 0 << 10000 << true << QStringList{"/"};
        // The limit of 2 counts the start page, which leaves room for /a, the first link on it.
        QTest::newRow("two pages") << 3 << 2 << true << QStringList{"/", "/a"};
        // Depth 1 gives the start page and its links in page order. /private/p is now a page;
        // images, the PDF and the mailto link are of other kinds, and /ext is not asked for.
        QTest::newRow("robots.txt ignored")
            << 1 << 10000 << false
            << QStringList{"/",         "/a",     "/b?x=1", "/missing",  "/deep1",       "/private/p",
                           "/redirect", "/loop1", "/busy",  "/nofollow", "/server-error"};
    }

    void limits()
    {
        QFETCH(int, depth);
        QFETCH(int, maxPages);
        QFETCH(bool, obeyRobots);
        QFETCH(QStringList, crawled);
        TestSite site;
        site.site.serve("/private/p", page(""));
        QTemporaryDir dir;
        CrawlOptions options;
        options.start = QUrl(site.url("/"));
        options.depth = depth;
        options.maxPages = maxPages;
        options.obeyRobots = obeyRobots;
        options.timeoutMs = 10000;
        const Outcome outcome = crawl(dir.filePath(QStringLiteral("c.db")), options);
        QCOMPARE(outcome.failure, QString());
        QStringList pages;
        for (const Row &row : outcome.rows) {
            if (row.kind == Kind::Page)
                pages << QUrl(row.address).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
            QVERIFY(row.kind != Kind::External); // not asked for
        }
        QCOMPARE(pages, crawled);
    }

    // A 503 for robots.txt counts as a ban on the whole site. The crawl still ends without a
    // failure and lists the start page as Kind::Robots.
    void aRobotsTxtThatFailsForbidsTheStartPageToo()
    {
        LocalServer server;
        server.serve("/", page("<a href='/a'>a</a>"));
        std::atomic<int> pageRequests{0};
        // The request for robots.txt itself is expected, so only others count. The kind of the row
        // alone would not prove that the page was left unfetched.
        server.server().set_logger([&](const httplib::Request &request, const httplib::Response &) {
            if (request.path != "/robots.txt")
                ++pageRequests;
        });
        server.server().Get("/robots.txt", [](const httplib::Request &, httplib::Response &res) { res.status = 503; });
        QTemporaryDir dir;
        CrawlOptions options;
        options.start = QUrl(server.url());
        options.timeoutMs = 10000;
        const Outcome outcome = crawl(dir.filePath(QStringLiteral("c.db")), options);
        QCOMPARE(outcome.failure, QString());
        QCOMPARE(outcome.rows.size(), 1);
        QCOMPARE(outcome.rows[0].kind, Kind::Robots);
        QCOMPARE(pageRequests.load(), 0);
    }

    void anInterruptedCrawlGoesOnToTheSameRows()
    {
        TestSite site;
        QTemporaryDir dir;
        CrawlOptions options;
        options.start = QUrl(site.url("/"));
        options.timeoutMs = 10000;
        options.jobs = 2;
        const Outcome whole = crawl(dir.filePath(QStringLiteral("whole.db")), options);
        const QString resumed = dir.filePath(QStringLiteral("resumed.db"));
        // Stopped while /busy waits out its Retry-After second.
        site.requests = 0;
        // The first crawl used up the 429, so the count goes back to 0 for the next one to meet it
        // again.
        site.busyAnswers = 0;
        // Six requests cover robots.txt, the start page and a few links, which leaves part of the
        // queue. The count is polled and can pass 6 between two checks, hence >=.
        const Outcome part = crawl(resumed, options, [&] { return site.requests >= 6; });
        QCOMPARE(part.failure, QString());
        QVERIFY(part.queued > 0);
        const Outcome rest = crawl(resumed, options);
        QCOMPARE(rest.failure, QString());
        // Rows are compared without ms, which differs from run to run, and sorted, as two jobs may
        // finish in another order after the break.
        const auto key = [](const QList<Row> &rows) {
            QStringList keys;
            for (const Row &row : rows)
                keys
                    << QStringLiteral("%1 %2 %3 %4").arg(row.address).arg(row.status).arg(int(row.kind)).arg(row.depth);
            keys.sort();
            return keys;
        };
        QCOMPARE(key(rest.rows), key(whole.rows));
    }

    void startPagesThatFail_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("404") << "/missing";
        QTest::newRow("another site") << "/elsewhere";
        // Not a path but a mark: the test swaps it for port 1 of this machine, where no server is
        // expected to listen.
        QTest::newRow("refused") << "refused";
    }

    void startPagesThatFail()
    {
        QFETCH(QString, path);
        TestSite site;
        site.site.server().Get("/elsewhere", [](const httplib::Request &, httplib::Response &res) {
            res.set_redirect("http://other.invalid/");
        });
        QTemporaryDir dir;
        CrawlOptions options;
        options.start = QUrl(path == u"refused" ? QStringLiteral("http://127.0.0.1:1/") : site.url(qPrintable(path)));
        options.timeoutMs = 10000;
        const Outcome outcome = crawl(dir.filePath(QStringLiteral("c.db")), options);
        QVERIFY(!outcome.failure.isEmpty());
        // crawl() itself sets "no end" after its timeout, so a hang would pass the check above.
        QVERIFY(outcome.failure != u"no end");
    }
};

QTEST_GUILESS_MAIN(TestCrawler)
#include "tst_crawler.moc"
