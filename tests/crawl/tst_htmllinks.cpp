// Links read from HTML as a browser's parser reads it, without scripts.
#include "crawl/htmllinks.h"

#include <QTest>

using Crawl::FoundLink;

// The inputs are byte strings and addresses written here, so no test needs a server or depends on
// another. htmlLinks() gives the links alone, readHtml() adds what the page tells search engines,
// and htmlAsUtf8() turns the bytes of a page into UTF-8.
class TestHtmlLinks : public QObject
{
    Q_OBJECT

private slots:
    void linksOfADocument()
    {
        // Much of this must yield nothing: the second base, the link inside the script's text, the
        // anchor without href and the content of the template. The last two anchors are left
        // unclosed, and the second of them ends the first.
        const QByteArray html = "<!doctype html><html><head>\n"
                                "            <base href=\"/dir/sub/\">\n"
                                "            <base href=\"/ignored/\">\n"
                                "            <link rel=\"stylesheet\" href=\"../style.css\">\n"
                                "            <script src=\"app.js\"></script>\n"
                                "            <script>document.write('<a href=\"/written\">no</a>')</script>\n"
                                "            </head><body>\n"
                                "            <a href=\"page.html#part\">  Главная\n"
                                "               страница </a>\n"
                                "            <a href=\"https://other.ru/x\" rel=\"Sponsored NOFOLLOW\">Партнёр</a>\n"
                                "            <a href=\"  /spaced\n"
                                "/path\t \">spaced</a>\n"
                                "            <a href=\"/pic\"><img src=\"/i.png\" alt=\"Картинка\"></a>\n"
                                "            <a href=\"mailto:me@site.ru\">почта</a>\n"
                                "            <a>no address</a>\n"
                                "            <map><area href=\"/area\" alt=\"Область\"></map>\n"
                                "            <iframe src=\"//cdn.site.ru/frame\"></iframe>\n"
                                "            <template><a href=\"/in-template\">t</a></template>\n"
                                "            <p>unclosed <a href=\"/one\">one<a href=\"/two\">two\n"
                                "            </body></html>";
        // The page lies in /start/, but the first base moves relative addresses to /dir/sub/:
        // "../style.css" becomes /dir/style.css. An address with "//" keeps the page's scheme.
        const QList<FoundLink> links = Crawl::htmlLinks(html, QUrl(QStringLiteral("http://site.ru/start/index.html")));
        struct Expected
        {
            const char *address;
            // The text as it stands, spaces and line breaks included, or the alt text for an image
            // inside a link and for an area.
            const char *anchor;
            bool nofollow;
            // True for anchors, areas and frames, false for what a page loads: styles, scripts and
            // images.
            bool pageLink;
        };
        // In document order, so a link comes before the image inside it. In the spaced address,
        // the line break within is removed and the blanks around it are trimmed.
        const Expected expected[] = {
            {"http://site.ru/dir/style.css", "", false, false},
            {"http://site.ru/dir/sub/app.js", "", false, false},
            {"http://site.ru/dir/sub/page.html#part", "  Главная\n               страница ", false, true},
            {"https://other.ru/x", "Партнёр", true, true},
            {"http://site.ru/spaced/path", "spaced", false, true},
            {"http://site.ru/pic", "Картинка", false, true},
            {"http://site.ru/i.png", "", false, false},
            {"mailto:me@site.ru", "почта", false, true},
            {"http://site.ru/area", "Область", false, true},
            {"http://cdn.site.ru/frame", "", false, true},
            {"http://site.ru/one", "one", false, true},
            {"http://site.ru/two", "two\n            ", false, true},
        };
        // Checked first: a wrong count ends the test here, before the loop could read past the
        // expected links.
        QCOMPARE(links.size(), qsizetype(std::size(expected)));
        for (qsizetype i = 0; i < links.size(); ++i) {
            const Expected &e = expected[i];
            QCOMPARE(links[i].address.toString(), QString::fromUtf8(e.address));
            QCOMPARE(links[i].anchor, QString::fromUtf8(e.anchor));
            QCOMPARE(links[i].nofollow, e.nofollow);
            QCOMPARE(links[i].pageLink, e.pageLink);
        }
    }

    // What a page says to search engines: its robots metas, its canonical address, each link's rel.
    void whatAPageSaysToSearchEngines()
    {
        const QByteArray html = "<html><head><META NAME=' Robots ' content=' noindex '>"
                                "<meta name='googlebot' content='nofollow'><meta name='robots' content='nofollow'>"
                                "<link rel='Canonical' href='/main?x=1'><link rel='canonical' href='/second'></head>"
                                "<body><a href='/a' rel='UGC Sponsored'>a</a></body></html>";
        const Crawl::HtmlPage page = Crawl::readHtml(html, QUrl(QStringLiteral("http://site.ru/dir/p")));
        // The two robots metas are joined in order, with the name matched in any case and the
        // blanks trimmed. The googlebot meta adds no third entry.
        QCOMPARE(page.metaRobots, QStringLiteral("noindex, nofollow"));
        // The first canonical link wins, and its relative address is resolved against the page's.
        QCOMPARE(page.canonical, QUrl(QStringLiteral("http://site.ru/main?x=1")));
        QCOMPARE(page.links.constLast().rel, QStringLiteral("ugc sponsored"));
        // Neither ugc nor sponsored counts as nofollow, and the page's own robots nofollow does
        // not mark its links either.
        QVERIFY(!page.links.constLast().nofollow);
        QCOMPARE(Crawl::readHtml("<p>plain", QUrl(QStringLiteral("http://site.ru/"))).canonical, QUrl());
    }

    void hostileDocuments_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<int>("links");
        QTest::newRow("empty") << QByteArray() << 0;
        // The length is passed because the data starts with a zero byte, where a C string would
        // end.
        QTest::newRow("binary") << QByteArray("\0\xff\xfe<a href=/x>\x80</a>", 16) << 1;
        QTest::newRow("1,000 nested elements") << QByteArray("<div>").repeated(1000) + "<a href=/deep>d</a>" << 1;
        // Repeats are kept: the same address counts once for each link to it.
        QTest::newRow("100,000 links") << QByteArray("<a href=/p>p</a>").repeated(100000) << 100000;
        // The quote is never closed, so the tag never ends and no element comes of it.
        QTest::newRow("unterminated attribute") << QByteArray("<a href=\"/x>never closed") << 0;
    }

    void hostileDocuments()
    {
        QFETCH(QByteArray, html);
        QFETCH(int, links);
        QCOMPARE(Crawl::htmlLinks(html, QUrl(QStringLiteral("http://site.ru/"))).size(), links);
    }

    void deepNestingIsReadUpToSomeThousands()
    {
        // Parsed whole, this page takes the parser half a minute.
        const QByteArray html = QByteArray("<div><a href=/p>p</a>").repeated(100000);
        const qsizetype links = Crawl::htmlLinks(html, QUrl(QStringLiteral("http://site.ru/"))).size();
        // A range, so the depth limit can be adjusted without changing the test.
        QVERIFY2(links >= 1000 && links <= 5000, qPrintable(QString::number(links)));
    }

    void charsets_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("converted");
        QTest::newRow("header") << QByteArray("text/html; charset=windows-1251") << QByteArray() << true;
        QTest::newRow("header quoted, any case") << QByteArray("text/html; Charset=\"CP1251\"") << QByteArray() << true;
        QTest::newRow("meta charset") << QByteArray("text/html") << QByteArray("<meta charset=windows-1251>") << true;
        // No content type at all, so the charset can come only from the meta element.
        QTest::newRow("meta http-equiv") << QByteArray()
                                         << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                                       "charset=windows-1251\">")
                                         << true;
        // The header names UTF-8, so the body is left as it is, although its meta says otherwise.
        QTest::newRow("header wins") << QByteArray("text/html; charset=utf-8")
                                     << QByteArray("<meta charset=windows-1251>") << false;
        QTest::newRow("none named") << QByteArray("text/html") << QByteArray() << false;
    }

    void charsets()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, head);
        QFETCH(bool, converted);
        const QByteArray body = head + "<a href=/x>\xcf\xf0\xe8\xe2\xe5\xf2</a>"; // "Привет" in Windows-1251
        const QByteArray utf8 = Crawl::htmlAsUtf8(body, contentType);
        QCOMPARE(utf8.contains(QStringLiteral("Привет").toUtf8()), converted);
        // Without a conversion the bytes must come back unchanged, even though these are not valid
        // UTF-8.
        QCOMPARE(utf8 == body, !converted);
    }
};

QTEST_GUILESS_MAIN(TestHtmlLinks)
#include "tst_htmllinks.moc"
