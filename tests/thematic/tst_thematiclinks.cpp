// The thematic search's link filter, its removal of repeats and its reduction to one address per
// site, with the cases the reduction's position-by-position loop makes tricky.
#include "thematic/resultlinks.h"

#include <QRandomGenerator>
#include <QTest>

using namespace ResultLinks;

namespace {

// The reduction as a loop over positions, deleting in place: the entry whose key is in use is
// followed through the deletions before it, so it never meets its own key.
QStringList reducedByPositions(QStringList list)
{
    // Taken once: the loop counts the original positions even while the list shrinks, which
    // decides which keys get used.
    const qsizetype n = list.size();
    for (qsizetype i = 0; i < n; ++i) {
        // The size is tested first, because after deletions position i may lie beyond the end.
        if (list.size() < i + 1 || list.at(i).isEmpty())
            continue;
        // A string of its own, so the deletions below cannot affect the key while it is compared.
        const QString key = siteKey(list.at(i)).toString();
        // Every string contains the empty string, so an empty key would delete all the other
        // entries.
        if (key.isEmpty())
            continue;
        // Where the entry that supplied the key is now. It starts at i and moves down by one for
        // each deletion before it.
        qsizetype self = i;
        // Starts at 0 and not at i + 1, because a key also deletes entries that come before its
        // own.
        for (qsizetype j = 0; j < list.size();) {
            if (j != self && list.at(j).contains(key)) {
                // j stays put, since the next entry has moved into this position. With x.a.test at
                // 0 and the key a.test from position 2, removing 0 takes self from 2 to 1;
                // otherwise a.test would meet its own key and delete itself.
                list.removeAt(j);
                if (j < self)
                    --self;
            } else {
                ++j;
            }
        }
    }
    return list;
}

} // namespace

// Checks each step on plain string lists, mostly with tables of cases. The reduction is checked
// twice more against reducedByPositions, on its table and on random lists, so the expected values
// and the reference loop also guard each other.
class TestThematicLinks : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix a plain, case-sensitive substring search over the whole address, not a
    // comparison of hosts.
    void filter_data()
    {
        QTest::addColumn<QString>("makerHost");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("passes");
        const QString maker = "maker.test";
        QTest::newRow("plain site") << maker << "http://site.test/page" << true;
        QTest::newRow("engine host") << maker << "https://yandex.ru/search/?text=a" << false;
        QTest::newRow("yandex. only in the query") << maker << "http://site.test/?from=yandex.ru" << false;
        QTest::newRow("Yandex. with a capital passes") << maker << "http://site.test/?from=Yandex.ru" << true;
        QTest::newRow(".ya. inside the host") << maker << "http://mc.ya.ru/watch" << false;
        // The filter looks for ".ya." with a dot in front, and here a slash precedes "ya.", so the
        // address passes.
        QTest::newRow("ya. right after the slashes") << maker << "http://ya.ru/" << true;
        QTest::newRow("google.") << maker << "http://www.google.com/url?q=x" << false;
        // "plumbing." ends in "bing.", so an unrelated site is dropped; the row records this as
        // expected.
        QTest::newRow("bing. as a plain substring") << maker << "http://plumbing.ru/" << false;
        QTest::newRow("the maker's host") << maker << "http://maker.test/progs/links.html" << false;
        QTest::newRow("the maker's host inside another") << maker << "http://www.maker.test.example/" << false;
        // Without a maker host that check must be left out altogether, because a search for an
        // empty text would match every address.
        QTest::newRow("no maker: nothing more is dropped") << QString() << "http://site.test/" << true;
        QTest::newRow("no maker: engines still are") << QString() << "http://www.google.ru/" << false;
        QTest::newRow("script address") << maker << "javascript:void(0)" << true;
    }
    void filter()
    {
        QFETCH(QString, makerHost);
        QFETCH(QString, address);
        QFETCH(bool, passes);
        QCOMPARE(LinkFilter(makerHost).passes(address), passes);
    }

    void makerHostFromTheSite_data()
    {
        QTest::addColumn<QByteArray>("site");
        QTest::addColumn<QString>("host");
        QTest::newRow("none") << QByteArray() << QString();
        QTest::newRow("scheme, port and path") << QByteArray("http://maker.test:8080/progs/") << "maker.test";
        // The host comes back in lower case, the form the case-sensitive filter then searches for.
        QTest::newRow("capitals") << QByteArray("https://www.Maker.test/") << "www.maker.test";
        // Parsed strictly as a URL, a name without a scheme is a path and has no host, so this
        // form needs its own handling.
        QTest::newRow("bare host") << QByteArray("maker.test") << "maker.test";
    }
    void makerHostFromTheSite()
    {
        QFETCH(QByteArray, site);
        QFETCH(QString, host);
        const QByteArray before = qgetenv("SITELARK_SITE_URL");
        qputenv("SITELARK_SITE_URL", site);
        const QString got = makerHost();
        // Put back before the comparison, which returns from the function on failure and would
        // otherwise leave this row's value to later tests.
        qputenv("SITELARK_SITE_URL", before);
        QCOMPARE(got, host);
    }

    void removeRepeats_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QStringList() << QStringList();
        QTest::newRow("first of equal entries stays")
            << QStringList{"http://a.test/", "http://b.test/", "http://a.test/", "http://a.test/"}
            << QStringList{"http://a.test/", "http://b.test/"};
        // Letter case is ignored when entries are compared, but the whole entry counts: the second
        // goes as a repeat of the first, the third stays for its path.
        QTest::newRow("hosts differing in letter case")
            << QStringList{"http://Site.test/", "http://site.TEST/", "http://site.test/x"}
            << QStringList{"http://Site.test/", "http://site.test/x"};
        QTest::newRow("Cyrillic letter case")
            << QStringList{"http://САЙТ.рф/", "http://сайт.РФ/"} << QStringList{"http://САЙТ.рф/"};
        // Upper-casing whole strings turns ß into SS and would make these two equal, so the
        // comparison must not work that way.
        QTest::newRow("character by character: ß is not SS")
            << QStringList{"http://straße.test/", "http://STRASSE.test/"}
            << QStringList{"http://straße.test/", "http://STRASSE.test/"};
    }
    void removeRepeats()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, expected);
        // Qualified because inside the class the bare name means this test method, which hides the
        // function under test.
        ResultLinks::removeRepeats(list);
        QCOMPARE(list, expected);
    }

    void siteKeys_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("key");
        QTest::newRow("host") << "http://www.k.test/a/b"
                              << "www.k.test";
        QTest::newRow("no slash after the scheme: the whole rest") << "http://k.test?x=1"
                                                                   << "k.test?x=1";
        QTest::newRow("secure scheme: empty") << "https://k.test/"
                                              << "";
        QTest::newRow("short entry") << "http://"
                                     << "";
        // "mailto:" also has seven characters, so the rest of the entry becomes the key without
        // any look at the scheme.
        QTest::newRow("other scheme") << "mailto:me@k.test"
                                      << "me@k.test";
    }
    void siteKeys()
    {
        QFETCH(QString, entry);
        QFETCH(QString, key);
        QCOMPARE(siteKey(entry).toString(), key);
    }

    void DelDupLinks_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QStringList() << QStringList();
        // "blak.test" contains "k.test", so it goes although it is another site.
        QTest::newRow("same host, and a host ending in it")
            << QStringList{"http://k.test/a", "http://k.test/b", "http://blak.test/"} << QStringList{"http://k.test/a"};
        QTest::newRow("a later key deletes an earlier entry, and the site stays")
            << QStringList{"http://www.k.test/", "http://k.test/"} << QStringList{"http://k.test/"};
        QTest::newRow("key in a path or query")
            << QStringList{"http://a.test/", "http://b.test/?u=a.test", "http://c.test/a.test/"}
            << QStringList{"http://a.test/"};
        QTest::newRow("letter case counts")
            << QStringList{"http://K.test/", "http://k.test/"} << QStringList{"http://K.test/", "http://k.test/"};
        QTest::newRow("secure addresses have no key") << QStringList{"https://s.test/a", "https://s.test/b"}
                                                      << QStringList{"https://s.test/a", "https://s.test/b"};
        // The secure entry has no key to delete with, but it can still be deleted: its text
        // contains s.test.
        QTest::newRow("a secure address goes by a plain one after it")
            << QStringList{"https://s.test/a", "http://s.test/"} << QStringList{"http://s.test/"};
        QTest::newRow("a secure address goes by a plain one before it")
            << QStringList{"http://s.test/", "https://s.test/a"} << QStringList{"http://s.test/"};
        QTest::newRow("no slash: the whole rest is the key")
            << QStringList{"http://k.test", "http://k.test/x", "http://k.tester/"} << QStringList{"http://k.test"};
        // An empty entry yields no key and contains none, so it neither deletes nor is deleted,
        // and even two of them stay.
        QTest::newRow("empty entries stay and delete nothing")
            << QStringList{"", "http://a.test/", ""} << QStringList{"", "http://a.test/", ""};
        // The deletion of position 0 at step 2 moves c.test to position 2; step 3 visits position 3,
        // so c.test's key is never used and www.c.test stays.
        QTest::newRow("the next position after a deletion before it")
            << QStringList{"http://x.a.test/", "http://b.test/", "http://a.test/", "http://c.test/",
                           "http://www.c.test/"}
            << QStringList{"http://b.test/", "http://a.test/", "http://c.test/", "http://www.c.test/"};
        QTest::newRow("equal entries: the one at the position stays")
            << QStringList{"http://a.test/", "http://a.test/"} << QStringList{"http://a.test/"};
    }
    void DelDupLinks()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, expected);
        // The reference takes its list by value, so the same input is still whole for the in-place
        // call that follows.
        QCOMPARE(reducedByPositions(list), expected);
        ResultLinks::DelDupLinks(list);
        QCOMPARE(list, expected);
    }

    // Lists of hosts that contain one another, in every order: the reduction gives what the loop
    // over positions gives.
    void DelDupLinksAsTheLoopOverPositions()
    {
        const QStringList hosts{"a.t", "b.t", "ab.t", "www.a.t", "x.ab.t", "A.t", "a.tt", "t"};
        const QStringList schemes{"http://", "https://", "ftp://"};
        const QStringList paths{"", "/", "/a.t", "/q?a.t", "/B"};
        // A fixed seed gives the same lists on every run, so a failure can be repeated.
        QRandomGenerator random(20121214);
        for (int round = 0; round < 2000; ++round) {
            QStringList list;
            // The bound is exclusive: lengths run from 0 to 24, which includes the empty list.
            const int n = random.bounded(25);
            for (int i = 0; i < n; ++i)
                list << schemes.at(random.bounded(schemes.size())) + hosts.at(random.bounded(hosts.size()))
                        + paths.at(random.bounded(paths.size()));
            const QStringList expected = reducedByPositions(list);
            // Reduced as a copy, because the failure text also shows the input list.
            QStringList reduced = list;
            ResultLinks::DelDupLinks(reduced);
            // Compared by hand so that the message can give input, result and expectation
            // together; QFAIL then ends the test at the first mismatch.
            if (reduced != expected)
                QFAIL(qPrintable(QStringLiteral("%1\n gives %2\n expected %3")
                                     .arg(list.join(u' '), reduced.join(u' '), expected.join(u' '))));
        }
    }
};

// Only strings are handled here, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestThematicLinks)
#include "tst_thematiclinks.moc"
