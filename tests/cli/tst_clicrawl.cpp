// sitelark-cli crawl against a site on 127.0.0.1: its output, exit statuses, and a crawl killed and
// resumed.
#include "clirun.h"
#include "localserver.h"

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <csignal>

namespace {

// The rows without their time column, sorted when the order may differ.
QStringList rowsOf(const QByteArray &csv, bool sorted = false)
{
    QStringList rows;
    for (const QByteArray &line : csv.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        // Trimming takes off the CR first; then the cut at the last comma drops the time, which
        // changes from run to run. For example, "x/,200,page,0,,,no,,,35" becomes
        // "x/,200,page,0,,,no,,".
        QString row = QString::fromUtf8(line).trimmed();
        rows << row.left(row.lastIndexOf(u','));
    }
    // The header stays first; the rows after it are sorted.
    if (sorted)
        std::sort(rows.begin() + 1, rows.end());
    return rows;
}

// Two crawl targets on one server: a small site at "/" with a broken link, an image and a link
// added by script, and "/many" with 30 slow pages. Each test builds its own Site, so the counter
// starts at zero. The counter is atomic because the server's threads raise it while the test reads
// it.
class Site
{
public:
    Site()
    {
        // "/s" is not linked in the markup, so a crawl that runs no scripts cannot find it.
        server.serve("/",
                     "<body><a href='/a'>A</a> <a href='/missing'>Нет</a> <img src='/i.png'><script>"
                     "document.body.insertAdjacentHTML('beforeend', \"<a href='/s'>скрипт</a>\");</script></body>");
        server.serve("/s", "<p>s</p>");
        server.serve("/a", "<a href='/'>home</a>");
        server.serve("/i.png", "png", "image/png");
        server.server().Get("/missing", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
        std::string many;
        for (int i = 0; i < 30; ++i)
            many += "<a href='/slow/" + std::to_string(i) + "'>" + std::to_string(i) + "</a>";
        server.serve("/many", many);
        server.server().Get("/slow/.*", [this](const httplib::Request &, httplib::Response &res) {
            // Counted before the pause, so the number includes pages still being answered. The
            // pause makes the crawl last: 30 pages at 100 ms over two jobs take about 1.5 seconds,
            // which leaves time to kill it halfway.
            ++slowServed;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            res.set_content("<p>slow</p>", "text/html");
        });
    }
    QString url(const QString &path = QStringLiteral("/")) const { return server.url(path); }

    LocalServer server;
    std::atomic<int> slowServed{0};
};

} // namespace

class TestCliCrawl : public QObject
{
    Q_OBJECT

private slots:
    void crawl_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("rows");
        // In the rows below, %1 is the site's origin. The port is known once a Site exists, so
        // crawl() fills it in.
        const QString header = QStringLiteral("address,status,kind,depth,found_on,anchor,nofollow,redirect,error");
        const QString root = QStringLiteral("%1/,200,page,0,,,no,,");
        const QString a = QStringLiteral("%1/a,200,page,1,%1/,A,no,,");
        const QString missing = QStringLiteral("%1/missing,404,page,1,%1/,Нет,no,,");
        const QString image = QStringLiteral("%1/i.png,200,resource,1,%1/,,no,,");
        QTest::newRow("whole site") << QStringList() << 4 << QStringList{header, root, a, missing, image};
        QTest::newRow("broken only") << QStringList{"--broken-only"} << 4 << QStringList{header, missing};
        // At depth 0 the links of the start page are still listed, as skipped and with no status,
        // while its image is fetched. "/missing" is not requested, so no 404 turns up and the
        // status is 0 instead of 4.
        QTest::newRow("start page only") << QStringList{"--depth", "0"} << 0
                                         << QStringList{header, root, QStringLiteral("%1/a,,skipped,1,%1/,A,no,,"),
                                                        QStringLiteral("%1/missing,,skipped,1,%1/,Нет,no,,"), image};
    }

    void crawl()
    {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QStringList, rows);
        Site site;
        // The empty path leaves out the final slash, so "%1/a" gets exactly one.
        const QString origin = site.url(QString()); // "http://127.0.0.1:port"
        const CliRun::Result result
            = CliRun::run(QStringList{"crawl", site.url(), "--no-render", "--jobs", "1"} + options);
        QCOMPARE(result.exitCode, exitCode);
        // Starts after the header, which has no %1 to replace; QString::arg would print a warning
        // for it.
        for (qsizetype i = 1; i < rows.size(); ++i)
            rows[i] = rows[i].arg(origin);
        // Both sides are sorted, so the test fixes which rows come out and not their order.
        QCOMPARE(rowsOf(result.out, true), [&] {
            std::sort(rows.begin() + 1, rows.end());
            return rows;
        }());
        QVERIFY2(result.err.isEmpty(), result.err.constData());
    }

    // Without --no-render the pages load in the page engine: what their scripts add is crawled too.
    void rendered()
    {
        Site site;
        // The run without rendering is the baseline: the rendered crawl must give the same rows
        // plus the one for "/s".
        const CliRun::Result sent = CliRun::run({"crawl", site.url(), "--no-render"});
        const CliRun::Result rendered = CliRun::run({"crawl", site.url(), "--jobs", "2"});
        QCOMPARE(rendered.exitCode, 4);
        QStringList expected = rowsOf(sent.out, true);
        expected << QStringLiteral("%1/s,200,page,1,%1/,скрипт,no,,").arg(site.url(QString()));
        std::sort(expected.begin() + 1, expected.end());
        QCOMPARE(rowsOf(rendered.out, true), expected);
    }

    void formats()
    {
        Site site;
        const CliRun::Result tsv = CliRun::run({"crawl", site.url(), "--no-render", "--format", "tsv"});
        QCOMPARE(tsv.exitCode, 4);
        QVERIFY(tsv.out.startsWith("address\tstatus\tkind\t"));
        const CliRun::Result jsonl = CliRun::run({"crawl", site.url(), "--no-render", "--format", "jsonl"});
        // JSON Lines has no header, so four line ends mean four records: "/", "/a", "/missing" and
        // "/i.png".
        QCOMPARE(jsonl.out.count('\n'), 4);
        QVERIFY(jsonl.out.contains("\"status\":404"));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // The one row without --no-render: the refused 65 is a number of pages open in the engine.
        QTest::newRow("engine pages") << QStringList{"crawl", "http://127.0.0.1/", "--jobs", "65"} << "--jobs";
        QTest::newRow("not http") << QStringList{"crawl", "ftp://site.ru/", "--no-render"} << "http or https";
        QTest::newRow("format") << QStringList{"crawl", "http://127.0.0.1/", "--no-render", "--format", "xml"}
                                << "--format";
        QTest::newRow("depth") << QStringList{"crawl", "http://127.0.0.1/", "--no-render", "--depth", "-1"}
                               << "--depth";
        QTest::newRow("resume without db")
            << QStringList{"crawl", "http://127.0.0.1/", "--no-render", "--resume"} << "--db";
        QTest::newRow("no address") << QStringList{"crawl", "--no-render"} << "URL";
    }

    void badUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const CliRun::Result result = CliRun::run(arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.errText().contains(message), result.err.constData());
        QVERIFY(result.out.isEmpty());
    }

    void crawlsThatCannotRun()
    {
        QTemporaryDir dir;
        const CliRun::Result refused
            = CliRun::run({"crawl", QStringLiteral("http://127.0.0.1:%1/").arg(CliRun::closedPort()), "--no-render"});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.errText().contains(u"connection refused"), refused.err.constData());

        Site site;
        const QString db = dir.filePath(QStringLiteral("c.db"));
        // This run leaves a finished crawl in the database; its status is 4 because of "/missing".
        // The next two runs need that file: one must be refused for lacking --resume, the other
        // for resuming with a different start address.
        QCOMPARE(CliRun::run({"crawl", site.url(), "--no-render", "--db", db}).exitCode, 4);
        const CliRun::Result again = CliRun::run({"crawl", site.url(), "--no-render", "--db", db});
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.errText().contains(u"--resume"), again.err.constData());
        const CliRun::Result otherSite
            = CliRun::run({"crawl", "http://127.0.0.1:1/", "--no-render", "--db", db, "--resume"});
        QCOMPARE(otherSite.exitCode, 1);
        QVERIFY2(otherSite.errText().contains(u"another site"), otherSite.err.constData());
    }

    void killedAndResumedGivesTheSameRows()
    {
        Site site;
        QTemporaryDir dir;
        const QStringList crawl{"crawl", site.url(QStringLiteral("/many")), "--no-render", "--jobs", "2"};
        // The uninterrupted crawl gives the rows that the resumed one must match. No page under
        // "/many" is broken, hence status 0.
        const CliRun::Result whole = CliRun::run(crawl);
        QCOMPARE(whole.exitCode, 0);

        const QString db = dir.filePath(QStringLiteral("c.db"));
        // The whole crawl has already raised the counter to 30. Without the reset the wait below
        // would end at once and the kill would come too early.
        site.slowServed = 0;
        QProcess process;
        // Started by hand and not through CliRun::run, because the test needs the process while it
        // is still running.
        process.setProcessEnvironment(CliRun::englishEnvironment());
        process.start(CliRun::program(), crawl + QStringList{"--db", db});
        QVERIFY(process.waitForStarted());
        // Waits until the crawl is well under way, so that the kill falls in the middle of its
        // work. SIGKILL cannot be caught, so the program gets no chance to save or tidy up on its
        // way out.
        QTRY_VERIFY_WITH_TIMEOUT(site.slowServed >= 8, 20000);
        ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished());
        // Shows that the crawl was really cut short. With all 30 pages already requested, the
        // resumed run would have little or nothing left to prove.
        QVERIFY(site.slowServed < 30);

        const CliRun::Result resumed = CliRun::run(crawl + QStringList{"--db", db, "--resume"});
        QCOMPARE(resumed.exitCode, 0);
        // Two jobs may finish pages in a different order each time, so the rows are compared
        // sorted. A page lost by the kill or listed twice after it would show up here.
        QCOMPARE(rowsOf(resumed.out, true), rowsOf(whole.out, true));
    }
};

QTEST_GUILESS_MAIN(TestCliCrawl)
#include "tst_clicrawl.moc"
