// sitelark-cli's commands that run the page engine, against pages and a search engine on 127.0.0.1:
// the links and the sites equal what the harvest and the thematic run's reductions give for the
// page's links. Each run starts the engine, so the cases are few.
#include "clirun.h"
#include "localserver.h"
#include "searchenginesite.h"

#include "linkfinder/harvest.h"
#include "thematic/resultlinks.h"

#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

using CliRun::run;
using Searches = std::vector<SearchEngineSite::Search>;

namespace {

// The names the command line prints for the harvest's classes.
const QMap<LinkClass, QString> classNames{{LinkClass::Red, "red"},
                                          {LinkClass::External, "external"},
                                          {LinkClass::ExternalNofollow, "external-nofollow"},
                                          {LinkClass::InternalNofollow, "internal-nofollow"},
                                          {LinkClass::Internal, "internal"}};

// Points the program at a start page on the local server, so the thematic tests do not depend on a
// real search engine.
QProcessEnvironment searchEnvironment(const QString &startPage)
{
    QProcessEnvironment environment = CliRun::englishEnvironment();
    environment.insert(QStringLiteral("SITELARK_SEARCH_START_URL"), startPage);
    environment.insert(QStringLiteral("SITELARK_SITE_URL"), QString());
    return environment;
}

} // namespace

// Checks links and thematic by working out the expected output with the same library functions,
// Harvest and ResultLinks, from links the test knows. A change in those functions therefore moves
// both sides together; what is tested here is that the command feeds them the right input and
// options and prints their result. m_server has the pages for links, m_search the result pages for
// thematic, and both serve all the tests.
class TestCliEngine : public QObject
{
    Q_OBJECT

    LocalServer m_server;
    std::atomic<bool> m_released{false}; // the never-ending image ends
    QList<LinkRecord> m_records;         // the links of the site's page, as the engine reads them
    SearchEngineSite m_search;

private slots:
    void initTestCase()
    {
        const QString host = m_server.url(QString()).mid(7) + u'/';
        const QString site = QStringLiteral("http://") + host;
        // The records are chosen to be nearly alike: addresses that differ in letter case alone,
        // b.html once without rel and once with nofollow, the same host over https, a fragment,
        // and other hosts.
        m_records = {{site + "b.html", ""},
                     {site + "A.html", "nofollow"},
                     {site + "a.html", ""},
                     {site + "file.zip", ""},
                     {site + "page.php#top", "nofollow"},
                     {"http://other.test/x", ""},
                     {"http://other.test/nf", "nofollow"},
                     {"https://secure.test/", ""},
                     {"https://" + host + "s.html", ""},
                     {"http://" + host + "B.html", ""},
                     {"http://" + host + "b.html", "nofollow"}};
        // The page is written from m_records in the same order and with absolute addresses, so
        // what the engine reads from it should equal the list given to the harvest. Change the
        // records and the page follows.
        std::string body = "<!doctype html><html><head><meta charset=\"utf-8\"></head><body>\n";
        for (const LinkRecord &record : std::as_const(m_records))
            body += "<a href=\"" + record.address.toStdString() + "\" rel=\"" + record.rel.toStdString() + "\">x</a>\n";
        m_server.serve("/", body + "</body></html>");
        // The document loads, but its image never ends: the page never completes.
        m_server.serve("/hang/", "<html><body><a href='/x.html'>x</a><img src='/never.png'></body></html>");
        // Each call waits 20 ms and returns true without sending data, which keeps the response
        // open. It ends when m_released is set or the client has gone.
        m_server.server().Get("/never.png", [this](const httplib::Request &, httplib::Response &res) {
            res.set_chunked_content_provider("image/png", [this](size_t, httplib::DataSink &sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return !m_released && sink.is_writable();
            });
        });
        // The script writes to the console on purpose: links() checks that this text does not
        // reach standard error.
        m_server.serve("/empty/", "<html><body>no links<script>console.error('page console')</script></body></html>");
    }

    void links_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("options");
        // The address gets its "/" as in the window.
        QTest::newRow("all links, classes") << "" << QStringList{"--classes"};
        // Combines the filters in one run, because each run has to start the engine. The mask
        // "127" matches the local server's host.
        QTest::newRow("filters, without http")
            << "/" << QStringList{"--internal-only", "--mask",    "127",      "--exclude", "b.",
                                  "--delete-red",    "--no-http", "--classes"};
        QTest::newRow("no links") << "/empty/" << QStringList();
    }
    void links()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, options);
        const QString url = m_server.url(path);
        const CliRun::Result result = run(QStringList{"links", url} + options);
        QCOMPARE(result.exitCode, 0);

        // The harvest's options are read from the same argument list that the program gets, so a
        // new row needs no second description. The value of --mask or --exclude is the argument
        // right after it.
        SearchOptions harvestOptions;
        harvestOptions.internalOnly = options.contains("--internal-only");
        harvestOptions.useMask = options.contains("--mask");
        harvestOptions.mask = harvestOptions.useMask ? options.at(options.indexOf("--mask") + 1) : QString();
        harvestOptions.useExclusion = options.contains("--exclude");
        harvestOptions.exclusion
            = harvestOptions.useExclusion ? options.at(options.indexOf("--exclude") + 1) : QString();
        harvestOptions.deleteRed = options.contains("--delete-red");
        QList<LinkEntry> entries;
        const QString address = Harvest::searchAddress(url);
        // The empty page has no links, so the harvest gets an empty list for it; the other rows
        // use the records served at "/".
        Harvest::harvest(entries, path != u"/empty/" ? m_records : QList<LinkRecord>(), address, harvestOptions);

        QStringList expected;
        for (const LinkEntry &entry : std::as_const(entries)) {
            QString line
                = options.contains("--no-http") && entry.text.startsWith("http://") ? entry.text.mid(7) : entry.text;
            if (options.contains("--classes")) {
                // QMap::value gives an empty string for a class the map does not have; this check
                // makes such a gap fail by itself and not as a puzzling difference in the output.
                QVERIFY(classNames.contains(entry.linkClass));
                line += u'\t' + classNames.value(entry.linkClass);
            }
            expected << line;
        }
        QCOMPARE(QString::fromUtf8(result.out), QString::fromUtf8(CliRun::lines(expected)));
        // Guards against a test that passes with nothing to compare: the list may be empty for
        // "/empty/" and must not be for the other pages.
        QCOMPARE(expected.isEmpty(), path == u"/empty/");
        // Standard error has no page's console nor the engine's notices about its set-up.
        for (const char *noise : {"page console", "Sandboxing", "graphics backend", "XDG_RUNTIME_DIR"})
            QVERIFY2(!result.errText().contains(QLatin1String(noise)), result.err.constData());
    }

    // Run as root, the program switches the engine's sandbox off and says so once.
    void rootSwitchesTheSandboxOffAndSaysSo()
    {
        QProcessEnvironment environment = CliRun::englishEnvironment();
        // A value inherited from the test's own environment would settle the matter beforehand;
        // without it the program has to decide for itself.
        environment.remove("QTWEBENGINE_DISABLE_SANDBOX");
        const CliRun::Result result = run({"links", m_server.url("/empty/")}, {}, environment);
        QCOMPARE(result.exitCode, 0);
        const QString notice = "sitelark-cli: running as root: the page engine's sandbox is switched off\n";
        // Counting, and not just searching, also catches a notice printed twice. For other users
        // it must not appear at all.
        QCOMPARE(result.errText().count(notice), geteuid() == 0 ? 1 : 0);
    }

    // Makes the provider of "/never.png" return false, so a server thread still busy with it can
    // finish before the server is destroyed.
    void cleanupTestCase() { m_released = true; }

    // A page that does not load lists nothing and says why in words.
    void linksFail_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unreachable") << QStringLiteral("http://127.0.0.1:%1/").arg(CliRun::closedPort())
                                     << QStringList() << "connection refused";
        // The .invalid domain is reserved and never resolves, so the lookup fails on every
        // machine.
        QTest::newRow("unknown host") << "http://nonexistent-host.invalid/" << QStringList() << "host not found";
        // The same host and port as the plain server, but with https, so the TLS handshake gets no
        // proper answer.
        QTest::newRow("TLS to a plain HTTP server")
            << "https://" + m_server.url(QString()).mid(7) + "/" << QStringList() << "secure connection failed (TLS)";
        // No handler is set for this path, so the server itself answers 404.
        QTest::newRow("not found") << m_server.url("/missing/") << QStringList()
                                   << "the server answered with HTTP status 404";
        // The document arrives but its image does not, so the load can end by the time limit
        // alone. 1.5 also checks that fractions of a second are accepted and repeated in the
        // message.
        QTest::newRow("time-out") << m_server.url("/hang/") << QStringList{"--timeout", "1.5"}
                                  << "time-out after 1.5 s";
    }
    void linksFail()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, options);
        QFETCH(QString, reason);
        const CliRun::Result result = run(QStringList{"links", url} + options);
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.errText().contains("sitelark-cli: links: " + url + ": " + reason), result.err.constData());
        // ERR_ begins Chromium's own error names; the user should get the reason in words instead.
        QVERIFY2(!result.errText().contains("ERR_"), result.err.constData());
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("links without URL") << QStringList{"links", "--classes"} << "URL";
        QTest::newRow("bad timeout") << QStringList{"links", "http://a.test/", "--timeout", "soon"} << "soon";
        // "3x" must be refused as a whole and not read as 3.
        QTest::newRow("depth not a number") << QStringList{"thematic", "seo", "--depth", "3x"} << "3x";
        QTest::newRow("depth 0") << QStringList{"thematic", "seo", "--depth", "0"} << "depth cannot be 0";
    }
    void badUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        const CliRun::Result result = run(arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.errText().contains(named), result.err.constData());
    }

    // Runs with the real pauses, scripts off: the first result page and as many further ones as
    // the depth says, the window's depth when none is given.
    void thematic_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("depth");
        // Depth counts the pages after the first, so 1 means two searches, for pages 0 and 1, and
        // the default of 10 means eleven.
        QTest::newRow("depth 1") << QStringList{"--depth", "1"} << 1;
        QTest::newRow("the window's depth") << QStringList() << 10;
    }
    void thematic()
    {
        QFETCH(QStringList, options);
        QFETCH(int, depth);
        // The search site is shared by the rows; without this the searches of an earlier row would
        // be counted too.
        m_search.clearSearches();
        const QString query = QString::fromUtf8("купить окна");
        const CliRun::Result result
            = run(QStringList{"thematic", query} + options, {}, searchEnvironment(m_search.url()), 120000);
        QCOMPARE(result.exitCode, 0);
        // The lists must be equal, so a page asked for twice, left out or taken out of order fails
        // the test. For depth 1 the list is the query with page 0, then with page 1.
        Searches searches;
        for (int page = 0; page <= depth; ++page)
            searches.push_back({query.toStdString(), page});
        QCOMPARE(m_search.searches(), searches);

        // The pages' links, less the script's (scripts are off), through the run's reductions.
        const ResultLinks::LinkFilter filter{QString()};
        QStringList expected;
        for (int page = 0; page <= depth; ++page) {
            const std::string n = std::to_string(page);
            // These repeat by hand the links that the search site puts on result page n, and must
            // change together with it. The last address is the same on every page, which gives the
            // removal of repeats something to do. It is wrapped in std::string because the list
            // needs a single element type.
            for (const std::string &address : {"http://site" + n + "-a.test/", "http://site" + n + "-a.test/more.html",
                                               "http://www.site" + n + "-b.test/x?y=1",
                                               "https://yandex.ru/search/?p=" + n, std::string("http://mc.ya.ru/")}) {
                if (filter.passes(QString::fromStdString(address)))
                    expected << QString::fromStdString(address);
            }
        }
        // The order matters for the comparison: links are filtered first, then repeats go, and
        // DelDupLinks works on what is left.
        ResultLinks::removeRepeats(expected);
        ResultLinks::DelDupLinks(expected);
        QCOMPARE(QString::fromUtf8(result.out), QString::fromUtf8(CliRun::lines(expected)));
    }

    void thematicFails_data()
    {
        QTest::addColumn<QString>("startPage");
        QTest::addColumn<QString>("reason");
        // The start page loads but offers nowhere to type the query, which must be told apart from
        // the next row, where the page itself fails to load.
        QTest::newRow("no query box") << m_search.url("/nobox/")
                                      << "the search engine's page " + m_search.url("/nobox/") + " has no query box";
        QTest::newRow("start page not found") << m_search.url("/missing/")
                                              << "cannot load the search engine's page " + m_search.url("/missing/")
                + ": the server answered with HTTP status 404";
    }
    void thematicFails()
    {
        QFETCH(QString, startPage);
        QFETCH(QString, reason);
        const CliRun::Result result = run({"thematic", "seo", "--depth", "2"}, {}, searchEnvironment(startPage));
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        // The message must name the command and quote the query before the reason.
        QVERIFY2(result.errText().contains("sitelark-cli: thematic: \"seo\": " + reason), result.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliEngine)
#include "tst_cliengine.moc"
