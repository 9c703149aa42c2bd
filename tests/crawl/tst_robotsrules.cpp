// robots.txt read as RFC 9309 says, with the examples of the RFC and of common practice.
#include "crawl/robotsrules.h"

#include <QTest>

// Every test builds rules from text for one agent and then asks allows() about paths. A slot with
// a matching _data slot runs once for each row of that table.
class TestRobotsRules : public QObject
{
    Q_OBJECT

private slots:
    void patterns_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("matches");
        // Turns one pattern with its lists of paths into a table row per path. The pattern and
        // path go into the row's name, with ~ for a match and !~ for a miss, so a failure names
        // its case.
        const auto rows = [](const char *pattern, std::initializer_list<const char *> hits,
                             std::initializer_list<const char *> misses) {
            for (const char *path : hits)
                QTest::addRow("%s ~ %s", pattern, path) << QByteArray(pattern) << QByteArray(path) << true;
            for (const char *path : misses)
                QTest::addRow("%s !~ %s", pattern, path) << QByteArray(pattern) << QByteArray(path) << false;
        };
        rows("/", {"/", "/a", "/a/b?c"}, {});
        // The $ ties the pattern to the end of the path, and the query is part of what is
        // compared, so "/?q" goes on past the end and misses.
        rows("/$", {"/"}, {"/a", "/?q"});
        // A pattern without signs is a prefix, compared from the first character and with regard
        // to case.
        rows("/fish", {"/fish", "/fish.html", "/fish/salmon.html", "/fishheads", "/fish.php?id=anything"},
             {"/Fish.asp", "/catfish", "/?id=fish", "/desert/fish"});
        // A star at the end adds nothing to a prefix: the hits and misses are of the same sort as
        // for "/fish".
        rows("/fish*", {"/fish", "/fishheads/yummy.html"}, {"/Fish.asp", "/catfish"});
        rows("/fish/", {"/fish/", "/fish/?id=anything", "/fish/salmon.htm"},
             {"/fish", "/fish.html", "/Fish/Salmon.asp"});
        // The star also runs over slashes, and without $ anything may follow ".php", as in
        // "/folder/any.php.file.html".
        rows("/*.php", {"/index.php", "/folder/filename.php?parameters", "/folder/any.php.file.html", "/filename.php/"},
             {"/", "/windows.PHP"});
        rows("/*.php$", {"/filename.php", "/folder/filename.php"},
             {"/filename.php?parameters", "/filename.php/", "/filename.php5", "/windows.PHP"});
        // A star may stand for nothing at all: "/fish.php" has no characters between "fish" and
        // ".php".
        rows("/fish*.php", {"/fish.php", "/fishheads/catfish.php?parameters"}, {"/Fish.PHP"});
        // In the hit all ten stars stand for nothing. The long path has no "b" for the letter
        // after the first star, so no share of the characters among the stars can match.
        rows("/a*b*c*d*e*f*g*h*i*j*k$", {"/abcdefghijk"},
             {"/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"});
        // Escapes: unreserved characters compare decoded, letters beyond ASCII as their UTF-8 escapes.
        rows("/foo/bar/%62%61%7A", {"/foo/bar/baz"}, {});
        // The letter is E3 83 84 in UTF-8, so it equals those three escapes, with hex digits in
        // either case.
        rows("/foo/bar/ツ", {"/foo/bar/%E3%83%84", "/foo/bar/%e3%83%84"}, {"/foo/bar/"});
        rows("/foo/bar/%E3%83%84", {"/foo/bar/%E3%83%84"}, {});
        // An escaped slash is not decoded into a separator, so it differs from "/a/b"; only the
        // case of its hex digits is ignored.
        rows("/a%2Fb", {"/a%2fb"}, {"/a/b"});
    }

    void patterns()
    {
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, path);
        QFETCH(bool, matches);
        // The pattern becomes the one Disallow line of the "*" group, so a path is forbidden
        // exactly when the pattern matches it. That is why the result is negated below.
        const RobotsRules rules = RobotsRules::parse(QByteArray("User-agent: *\nDisallow: " + pattern), "Sitelark");
        QCOMPARE(!rules.allows(path), matches);
    }

    void groupsAndPrecedence_data()
    {
        QTest::addColumn<QByteArray>("agent");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("allowed");
        const auto row = [](const char *agent, const char *path, bool allowed) {
            QTest::addRow("%s %s", agent, path) << QByteArray(agent) << QByteArray(path) << allowed;
        };
        // Both "/" and "/example/page.html" match here, and the longer rule decides, so Allow
        // wins. For "/other" only the Disallow of "/" is left.
        row("foobot", "/example/page.html", true);
        // The agent's name is compared without regard to case: the file says "foobot".
        row("FooBot", "/example/allowed.gif", true);
        row("foobot", "/other", false);
        // Two User-Agent lines in a row share the rules below them, so barbot and bazbot are
        // refused the same page.
        row("barbot", "/example/page.html", false);
        row("bazbot", "/example/page.html", false);
        // A group of its own replaces the "*" group and is not added to it: there "/example/" is
        // forbidden.
        row("bazbot", "/example/other.html", true);
        row("quxbot", "/example/", true);    // a group without rules forbids nothing
        row("Sitelark", "/example/", false); // no group of its own: the "*" group
        row("Sitelark", "/pic.gif", false);
        // The rule "*.gif$" wants the path to end in ".gif", and the query puts other characters
        // there.
        row("Sitelark", "/pic.gif?x", true);
        row("Sitelark", "/publications/", true);
        row("Sitelark", "/robots.txt", true);
        row("otherbot", "/twice/a", false); // both "*" groups count
        row("otherbot", "/twice/b", false);
        // The file's "LONGEST/2.1" still fits the agent "longest": case and version do not count.
        // The Disallow of 28 characters beats the Allow of 14.
        row("longest", "/example/page/disallowed.gif", false);
        row("longest", "/example/page/other.gif", true);
        row("tie", "/page", true); // allow wins a tie
        // The last rule of this group is an empty "disallow:", which forbids nothing.
        row("tie", "/other", true);
    }

    void groupsAndPrecedence()
    {
        QFETCH(QByteArray, agent);
        QFETCH(QByteArray, path);
        QFETCH(bool, allowed);
        // One text serves all the rows. It mixes CRLF with LF, upper and lower case field names,
        // and values with and without a space after the colon, so these forms are tested along
        // with the precedence.
        const QByteArray text = "User-Agent: *\r\n"
                                "Disallow: *.gif$\r\n"
                                "Disallow: /example/\r\n"
                                "Allow: /publications/\r\n"
                                "\r\n"
                                "User-Agent: foobot\n"
                                "Disallow:/\n"
                                "Allow:/example/page.html\n"
                                "Allow:/example/allowed.gif\n"
                                "\n"
                                "User-Agent: barbot\n"
                                "User-Agent: bazbot   # one group for both\n"
                                "Disallow: /example/page.html\n"
                                "Sitemap: https://example.com/sitemap.xml\n"
                                "\n"
                                "User-Agent: quxbot\n"
                                "\n"
                                "user-agent: LONGEST/2.1\n"
                                "allow: /example/page/\n"
                                "disallow: /example/page/disallowed.gif\n"
                                "\n"
                                "user-agent: tie\n"
                                "disallow: /page\n"
                                "allow: /page\n"
                                "disallow:\n"
                                "\n"
                                "user-agent: *\n"
                                "disallow: /twice/\n";
        QCOMPARE(RobotsRules::parse(text, agent).allows(path), allowed);
    }

    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("200: the file's rules") << 200 << false;
        // The body still holds a Disallow line, as the same text is passed with each status, so
        // this shows that a 404 makes the body count for nothing.
        QTest::newRow("404: no rules") << 404 << true;
        QTest::newRow("403: no rules") << 403 << true;
        QTest::newRow("503: all forbidden") << 503 << false;
        QTest::newRow("no answer: all forbidden") << 0 << false;
    }

    void answers()
    {
        QFETCH(int, status);
        QFETCH(bool, allowed);
        const RobotsRules rules = RobotsRules::fromAnswer(status, "User-agent: *\nDisallow: /private", "Sitelark");
        QCOMPARE(rules.allows("/private/a"), allowed);
        // "/public" separates the two refusals: with 200 the rules forbid only "/private", while
        // 503 and 0 forbid everything.
        QCOMPARE(rules.allows("/public"), status != 503 && status != 0);
    }

    void onlyTheFirst500KbCount()
    {
        // The first line and each rule added are 14 bytes, so the text stops between 20 and 7
        // bytes short of the limit, whatever the limit is.
        QByteArray text = "User-agent: *\n";
        while (text.size() < RobotsRules::MaxFileSize - 20)
            text += "Disallow: /x/\n";
        const RobotsRules within = RobotsRules::parse(QByteArray(text + "Disallow: /near\n"), "Sitelark");
        QVERIFY(!within.allows("/near"));
        // The 40 signs form a comment line that carries the text over the limit, so the rule for
        // "/far" starts beyond it and must be ignored.
        text += QByteArray(40, '#') + "\nDisallow: /far\n";
        QVERIFY(RobotsRules::parse(text, "Sitelark").allows("/far"));
    }

    void malformedFilesForbidNothingTheyDoNotSay()
    {
        // An array and not a pointer, so that sizeof gives the whole length with the zero bytes
        // inside; the one taken off below is the closing zero.
        static const char text[] = "<html><body>Not found</body></html>\n"
                                   "Disallow /no-colon\n"
                                   "Disallow: /orphan\n" // before any user-agent line
                                   "\0\xff\xfe garbage: \x01\n"
                                   "User-agent: *\0\n"
                                   "Disallow: /after-nul\n";
        // The length is passed along with the text, because reading it as a C string would end at
        // the first zero byte and lose the group below.
        const RobotsRules rules = RobotsRules::parse(QByteArrayView(text, sizeof text - 1), "Sitelark");
        QVERIFY(rules.allows("/no-colon"));
        QVERIFY(rules.allows("/orphan"));
        // The markup and the garbage must not end up as a ban on the whole site.
        QVERIFY(rules.allows("/"));
        // The zero byte after the star does not spoil the name: the group is still the one for all
        // agents, and its rule holds.
        QVERIFY(!rules.allows("/after-nul/x"));
    }
};

// Parsing needs no windows, so the test runs with the core application alone.
QTEST_GUILESS_MAIN(TestRobotsRules)
#include "tst_robotsrules.moc"
