// The donor list, the acceptor site and the verdicts of a backlink check.
#include "backlinks/acceptorsite.h"
#include "backlinks/donorlist.h"
#include "backlinks/donorpage.h"
#include "backlinks/resultformat.h"
#include "referer/keywordtext.h"

#include <QTest>

using namespace Backlinks;

// Tests the rules on data built in place, without a server or the page engine. The slots ending in
// _data fill the rows for the slot of the same name; lines() stands alone.
class TestBacklinkRules : public QObject
{
    Q_OBJECT

private slots:
    void donorList_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("donors"); // "page" or "page -> target"
        QTest::addColumn<QStringList>("problems");
        // Five lines leave two donors: the comment and the blank line go without a problem, the
        // repeat is dropped, and the second address loses its outer spaces and its "#top".
        QTest::newRow("comments, blanks, repeats, CR LF")
            << QByteArray("# my donors\r\nhttp://a.ru/1\r\n\r\n  https://b.ru/2#top  \r\nhttp://a.ru/1\r\n")
            << QStringList{"http://a.ru/1", "https://b.ru/2"} << QStringList();
        // A ";" splits the line only when an address follows. With nothing after it, it is
        // dropped; in "x;y=1" it stays part of the page's address.
        QTest::newRow("expected targets")
            << QByteArray("http://a.ru/p.html;https://mysite.ru/catalog/\nhttp://a.ru/q;\nhttp://a.ru/x;y=1\n")
            << QStringList{"http://a.ru/p.html -> https://mysite.ru/catalog/", "http://a.ru/q", "http://a.ru/x;y=1"}
            << QStringList();
        // A ";" that no address follows belongs to the page's own address.
        QTest::newRow("bad lines") << QByteArray("ftp://a.ru/\nnot an address\nhttp://a.ru/ok;ftp://x\n;http://a.ru/\n")
                                   << QStringList{"http://a.ru/ok;ftp://x"}
                                   << QStringList{"Строка 1: не адрес страницы: ftp://a.ru/",
                                                  "Строка 2: не адрес страницы: not an address",
                                                  "Строка 4: не адрес страницы: ;http://a.ru/"};
        // These bytes are not valid UTF-8, so the decoder has to fall back to the single-byte
        // encoding to find the Russian word.
        QTest::newRow("Windows-1251") << QByteArray("http://a.ru/\xEF\xF0\xE8\xE2\xE5\xF2")
                                      << QStringList{"http://a.ru/привет"} << QStringList();
        // The length is given because the text contains zero bytes, where a plain C string would
        // end: 2 bytes of mark and 12 characters of 2 bytes make 26.
        QTest::newRow("UTF-16 with a mark") << QByteArray("\xFF\xFEh\0t\0t\0p\0:\0/\0/\0a\0.\0r\0u\0/\0", 26)
                                            << QStringList{"http://a.ru/"} << QStringList();
    }

    void donorList()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, donors);
        QFETCH(QStringList, problems);
        // Decoding and parsing are tested together, from the raw bytes of the file to the donors.
        const DonorList list = readDonors(Referer::decodeKeywordFile(file));
        QStringList read;
        for (const Donor &donor : list.donors)
            read << donor.page.toString() + (donor.expected.isEmpty() ? QString() : " -> " + donor.expected.toString());
        QCOMPARE(read, donors);
        // Problems name the line of the file, counted from 1 with the good lines included: in "bad
        // lines" the third is a donor, so the numbers are 1, 2 and 4.
        QCOMPARE(list.problems, problems);
    }

    void acceptorSite_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("contains");
        QTest::newRow("www form, other scheme") << "mysite.ru"
                                                << "https://WWW.MySite.ru/x" << true;
        QTest::newRow("given as an address") << "https://www.mysite.ru/"
                                             << "http://mysite.ru/" << true;
        QTest::newRow("subdomain") << "mysite.ru"
                                   << "http://shop.mysite.ru/" << false;
        // The host has to match as a whole: beginning with the site's name is not enough.
        QTest::newRow("look-alike") << "mysite.ru"
                                    << "http://mysite.ru.evil.com/" << false;
        // The host is right, but a backlink must be an http or https address.
        QTest::newRow("other scheme") << "mysite.ru"
                                      << "ftp://mysite.ru/" << false;
    }

    void acceptorSite()
    {
        QFETCH(QString, site);
        QFETCH(QString, address);
        QFETCH(bool, contains);
        const std::optional<AcceptorSite> acceptor = AcceptorSite::named(site);
        // Has to hold before the optional is dereferenced below.
        QVERIFY(acceptor);
        QCOMPARE(acceptor->contains(QUrl(address)), contains);
        // Names that give no site, a blank one and one with another scheme; they do not depend on
        // the row.
        QVERIFY(!AcceptorSite::named(QStringLiteral("  ")));
        QVERIFY(!AcceptorSite::named(QStringLiteral("ftp://mysite.ru")));
    }

    // Each row describes one page through the fields that verdict() weighs. Rows where several
    // signs meet fix their order: a wrong target comes before noindex, and hidden before nofollow.
    void verdicts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("link"); // empty: no link
        QTest::addColumn<QString>("rel");
        QTest::addColumn<int>("visible"); // -1 unknown
        QTest::addColumn<QString>("metaRobots");
        QTest::addColumn<QString>("xRobots");
        QTest::addColumn<QString>("canonical");
        QTest::addColumn<bool>("robotsForbid");
        QTest::addColumn<QString>("verdict");
        const QString link = "https://mysite.ru/";
        QTest::newRow("ok") << 200 << "" << link << "" << 1 << ""
                            << ""
                            << "" << false << "ok";
        // Unknown visibility must not count as hidden, or no page read as sent could be "ok".
        QTest::newRow("ok, not rendered") << 200 << "" << link << "" << -1 << ""
                                          << ""
                                          << "" << false << "ok";
        QTest::newRow("404") << 404 << ""
                             << ""
                             << "" << -1 << ""
                             << ""
                             << "" << false << "page-error";
        // Status 0 stands for a page that never answered. It has no link either, but must be told
        // apart from "missing", which needs a page that was read.
        QTest::newRow("no answer") << 0 << ""
                                   << ""
                                   << "" << -1 << ""
                                   << ""
                                   << "" << false << "page-error";
        QTest::newRow("missing") << 200 << ""
                                 << ""
                                 << "" << -1 << ""
                                 << ""
                                 << "" << false << "missing";
        // The word is found among others in rel. The test lowers rel itself before the call, so
        // this row does not prove that verdict() ignores case there.
        QTest::newRow("nofollow") << 200 << "" << link << "external NoFollow" << 1 << ""
                                  << ""
                                  << "" << false << "nofollow";
        QTest::newRow("sponsored") << 200 << "" << link << "sponsored" << 1 << ""
                                   << ""
                                   << "" << false << "nofollow";
        QTest::newRow("ugc") << 200 << "" << link << "ugc" << 1 << ""
                             << ""
                             << "" << false << "nofollow";
        // The meta text is passed on as written, so here verdict() itself has to ignore case and
        // find the word in a comma-separated list.
        QTest::newRow("meta nofollow") << 200 << "" << link << "" << 1 << "index, NOFOLLOW"
                                       << ""
                                       << "" << false << "nofollow";
        // The link is both nofollow and invisible, and hidden wins.
        QTest::newRow("hidden") << 200 << "" << link << "nofollow" << 0 << ""
                                << ""
                                << "" << false << "hidden";
        QTest::newRow("meta noindex") << 200 << "" << link << "" << 1 << "noindex"
                                      << ""
                                      << "" << false << "noindex";
        // "none" means noindex and nofollow together, and the noindex half decides.
        QTest::newRow("meta none") << 200 << "" << link << "" << 1 << "none"
                                   << ""
                                   << "" << false << "noindex";
        // The header may name a crawler before the rule; the noindex after "googlebot:" still
        // counts.
        QTest::newRow("header noindex") << 200 << "" << link << "" << 1 << ""
                                        << "googlebot: noindex"
                                        << "" << false << "noindex";
        QTest::newRow("canonical elsewhere") << 200 << "" << link << "" << 1 << ""
                                             << ""
                                             << "http://donor.ru/other" << false << "noindex";
        QTest::newRow("canonical itself") << 200 << "" << link << "" << 1 << ""
                                          << ""
                                          << "https://www.donor.ru/page#x" << false << "ok";
        QTest::newRow("robots.txt") << 200 << "" << link << "" << 1 << ""
                                    << ""
                                    << "" << true << "noindex";
        QTest::newRow("right target") << 200 << "http://www.mysite.ru" << link << "" << 1 << ""
                                      << ""
                                      << "" << false << "ok";
        // The page is also noindex, but the wrong target is reported first.
        QTest::newRow("wrong target") << 200 << "https://mysite.ru/catalog/" << link << "" << 1 << "noindex"
                                      << ""
                                      << "" << false << "wrong-target";
    }

    void verdicts()
    {
        QFETCH(int, status);
        QFETCH(QString, expected);
        QFETCH(QString, link);
        QFETCH(QString, rel);
        QFETCH(int, visible);
        DonorPage page;
        page.donor = {QUrl("http://donor.ru/page"), QUrl(expected)};
        page.status = status;
        QFETCH(QString, metaRobots);
        QFETCH(QString, xRobots);
        QFETCH(QString, canonical);
        QFETCH(bool, robotsForbid);
        page.metaRobots = metaRobots;
        page.xRobotsTag = xRobots;
        page.canonical = QUrl(canonical);
        page.robotsTxtForbids = robotsForbid;
        // Turns the number into three states: -1 gives unset, 1 true and 0 false.
        Backlink backlink{link, "a", rel.toLower(), visible < 0 ? std::nullopt : std::optional<bool>(visible == 1)};
        // A null link says that the page has none. QTEST compares with the row's "verdict" column.
        QTEST(verdictName(verdict(page, link.isEmpty() ? nullptr : &backlink)), "verdict");
    }

    // Checks the exact CSV text of a page with two links, then the JSON line of a page that
    // failed.
    void lines()
    {
        DonorPage page;
        page.donor.page = QUrl("http://donor.ru/p");
        page.status = 200;
        // The first anchor has a comma, so CSV must quote it. Its "noopener" has no bearing on the
        // verdict and is left out of the output, and the unset visibility of the second link gives
        // an empty field.
        page.links = {{"https://mysite.ru/", "Мой, сайт", "nofollow noopener", true},
                      {"https://mysite.ru/x", "x", "", std::nullopt}};
        bool allOk = true;
        // Each link gets a line of its own that repeats the page's fields and carries its own
        // verdict, here nofollow and then ok.
        QCOMPARE(pageLines(page, Crawl::Format::Csv, allOk),
                 QStringLiteral("http://donor.ru/p,200,,nofollow,https://mysite.ru/,\"Мой, сайт\",nofollow,yes,,,,"
                                "allowed,\r\nhttp://donor.ru/p,200,,ok,https://mysite.ru/x,x,,,,,,allowed,\r\n")
                     .toUtf8());
        // One link that is not ok is enough to clear the flag, though the last one was ok.
        QVERIFY(!allOk);
        DonorPage failed;
        failed.donor.page = QUrl("http://donor.ru/q");
        failed.error = "connection refused";
        const QByteArray json = pageLines(failed, Crawl::Format::Jsonl, allOk);
        // Without an HTTP status the field holds the word "error" instead of a number.
        QVERIFY(json.contains("\"status\":\"error\",\"final\":\"\",\"verdict\":\"page-error\""));
        QVERIFY(json.contains("\"visible\":null"));
        // A page without links still gives one line, so no donor drops out of the results.
        QCOMPARE(json.count('\n'), 1);
    }
};

// Nothing here needs a window, so the tests run under a plain QCoreApplication.
QTEST_GUILESS_MAIN(TestBacklinkRules)
#include "tst_backlinkrules.moc"
