// The crawl with its pages rendered in the page engine, beside the crawl of the HTML as sent.
#include "crawl/crawler.h"
#include "crawl/render/enginepagerenderer.h"
#include "localserver.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>

using Crawl::Row;

namespace {

// Serves a small site whose start page holds one link for each case the crawl has to tell apart,
// with plain handlers for the targets. The handlers run on the server's own threads, so the flag
// they share with the test is atomic.
class Site
{
public:
    Site()
    {
        // The link to /a comes first with three spaces in its text, and the row expected later has
        // one; /a#part is the same page again, so its text "again" appears in no expected row. The
        // image link has no text, and its alt stands in for it.
        site.serve("/",
                   "<!doctype html><head><link rel='stylesheet' href='css/site.css'></head><body>"
                   "<a href='/a'>Первая   страница</a> <a rel='nofollow noopener' href='b'>B</a>"
                   "<a href='/pics'><img src='/i.png' alt='Картинка'></a> <a href='/missing'>404</a>"
                   "<a href='/moved'>moved</a> <a href='mailto:me@site.ru'>mail</a> <a href='/a#part'>again</a>"
                   "<script>"
                   "var a = document.createElement('a'); a.href = '/scripted'; a.textContent = 'из скрипта';"
                   "document.body.appendChild(a); new Image().src = '/counter.gif';"
                   "</script></body>");
        // The base address changes what '../up' means: against /dir/sub/ it gives /dir/up, while
        // against /a it would give /up, which is not served.
        site.serve("/a", "<base href='/dir/sub/'><a href='../up'>up</a>");
        site.serve("/b", "<p>b</p>");
        site.serve("/pics", "<p>pics</p>");
        site.serve("/dir/up", "<p>up</p>");
        site.serve("/scripted", "<p>scripted</p>");
        site.serve("/css/site.css", "body {}", "text/css");
        site.serve("/i.png", "png", "image/png");
        site.serve("/counter.gif", "gif", "image/gif");
        site.server().Get("/missing", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
        site.server().Get("/moved",
                          [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/b", 301); });
    }
    // The body runs before the members are destroyed, so a handler still looping on the flag is
    // let go before its server is taken down.
    ~Site() { release = true; }

    LocalServer site;
    std::atomic<bool> release{false};
};

// The rows as text without their times, sorted: the order of discovery differs between the modes.
QStringList crawled(const QString &address, PageRenderer *renderer, int timeoutMs = 20000)
{
    // A new folder and database for each call, so the second crawl cannot find rows of the first.
    // The folder is declared before the store and so outlives it.
    QTemporaryDir dir;
    CrawlStore store(dir.filePath(QStringLiteral("crawl.db")));
    CrawlOptions options;
    options.start = QUrl(address);
    options.timeoutMs = timeoutMs;
    Crawler crawler(store, options, renderer);
    // The spy is connected before start(), otherwise an early end could be missed. A crawl that
    // does not end in 60 seconds gives the single row "no end", which matches no expected list.
    QSignalSpy finished(&crawler, &Crawler::finished);
    crawler.start();
    if (!finished.wait(60000))
        return {QStringLiteral("no end")};
    QStringList rows;
    const QString origin = options.start.adjusted(QUrl::RemovePath).toString();
    for (const Row &row : store.rows()) {
        rows << QStringList{row.address,
                            QString::number(row.status),
                            Crawl::kindName(row.kind),
                            row.foundOn,
                            row.anchor,
                            row.nofollow ? "nofollow" : "",
                            row.redirect,
                            row.error.isEmpty() ? "" : "error"}
                    .join(u'|')
                    .replace(origin, QString());
    }
    // The message of the crawl goes in after the sort, so it stays the first row and breaks the
    // comparison visibly.
    rows.sort();
    if (!finished.first().first().toString().isEmpty())
        rows.prepend(finished.first().first().toString());
    return rows;
}

} // namespace

class TestRenderedCrawl : public QObject
{
    Q_OBJECT

private slots:
    void whatRenderingAdds()
    {
        Site site;
        const QStringList sent = crawled(site.site.url(), nullptr);
        EnginePageRenderer renderer(4, 20000);
        const QStringList rendered = crawled(site.site.url(), &renderer);
        // What the script added, and nothing else, is the difference.
        const QStringList scripted{"/counter.gif|200|resource|/||||", "/scripted|200|page|/|из скрипта|||"};
        QStringList expected = sent + scripted;
        // crawled() returns sorted rows, so the joined list has to be sorted the same way before
        // the two can be equal.
        expected.sort();
        QCOMPARE(rendered, expected);
        // The comparison above would also hold if both crawls lost the same link, so the plain
        // crawl is checked by itself. /moved keeps its own row with the final status 200 and the
        // target /b.
        for (const char *row :
             {"/a|200|page|/|Первая страница|||", "/b|200|page|/|B|nofollow||", "/pics|200|page|/|Картинка|||",
              "/dir/up|200|page|/a|up|||", "/missing|404|page|/|404|||", "/moved|200|page|/|moved||/b|",
              "/css/site.css|200|resource|/||||"})
            QVERIFY2(sent.contains(QString::fromUtf8(row)), qPrintable(sent.join(u'\n')));
        QVERIFY(!sent.contains(scripted.constLast()));
    }

    void aPageThatNeverFinishesKeepsTheLinksOfItsHtml()
    {
        Site site;
        // Read from the engine, the page would also name what its script adds.
        site.site.serve("/waits",
                        "<body><a href='/b'>b</a><img src='/never.png'><script>"
                        "document.body.insertAdjacentHTML('beforeend', \"<a href='/scripted'>s</a>\");"
                        "</script></body>");
        // Holds the image for up to 1000 x 10 ms, ten seconds, against a limit of 1500 ms, so the
        // page cannot finish loading in time.
        site.site.server().Get("/never.png", [&site](const httplib::Request &, httplib::Response &res) {
            for (int i = 0; i < 1000 && !site.release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("png", "image/png");
        });
        EnginePageRenderer renderer(1, 1500);
        const QStringList rows = crawled(site.site.url(QStringLiteral("/waits")), &renderer, 1500);
        // Lets the handler answer now instead of sitting out the rest of its ten seconds.
        site.release = true;
        // /scripted is absent, which shows that the links came from the HTML. The page itself
        // counts as loaded with 200; the error stays with the image, whose status is -1.
        QCOMPARE(
            rows,
            (QStringList{"/b|200|page|/waits|b|||", "/never.png|-1|resource|/waits||||error", "/waits|200|page|||||"}));
    }
};

QTEST_MAIN(TestRenderedCrawl)
#include "tst_renderedcrawl.moc"
