// The advertised-links page: its records as read (bad records and hostile pages included), the
// label text made of them, and the page fetched from a local server.
#include "base/error.h"
#include "localserver.h"
#include "net/httpclient.h"
#include "update/advertisedlinkspage.h"

#include <QTest>
#include <atomic>
#include <chrono>
#include <vector>

namespace {

// "left,top,caption,address" a record: compact rows in the tables.
QStringList rows(const QList<AdvertisedLink> &links)
{
    // Caption and address go in through one arg call, which fills both places at once, so a "%1"
    // inside a caption is not taken for a placeholder.
    QStringList out;
    for (const AdvertisedLink &l : links)
        out << QStringLiteral("%1,%2,%3,%4").arg(l.left).arg(l.top).arg(l.caption, l.address);
    return out;
}

QString repeated(const QString &record, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += record;
    return text;
}

// The %1 takes the text that failed to convert; for a missing number that is the empty text,
// giving '' in the message.
const QString notInteger = QStringLiteral("'%1' is not a valid integer value");

} // namespace

class TestAdvertisedLinks : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives one line of the page, the links expected from it and the expected error. A
    // row can expect both: records read before the bad one are kept.
    void records_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "" << QStringList() << "";
        // Percent escapes are bytes of UTF-8 and "+" is a space, so %D0%A1 becomes one letter and
        // "+1" becomes " 1". A backslash closes each record.
        QTest::newRow("two records, encoded caption")
            << "10;5;%D0%A1%D0%B0%D0%B9%D1%82+1;http://a.test/\\200;7;Two;https://b.test/x\\"
            << QStringList{"10,5,Сайт 1,http://a.test/", "200,7,Two,https://b.test/x"} << "";
        // -5 + 65536 = 65531.
        QTest::newRow("left -5 is unsigned 16-bit")
            << "-5;0;A;http://a.test/\\" << QStringList{"65531,0,A,http://a.test/"} << "";
        // 70000 - 65536 = 4464, with no error reported.
        QTest::newRow("left 70000 wraps")
            << "70000;1;A;http://a.test/\\" << QStringList{"4464,1,A,http://a.test/"} << "";
        // A leading $ marks hexadecimal, so $10 is 16.
        QTest::newRow("hexadecimal top") << "1;$10;A;http://a.test/\\" << QStringList{"1,16,A,http://a.test/"} << "";
        // Just the first three semicolons separate fields; later ones belong to the address.
        QTest::newRow("address holds ;") << "1;2;A;http://a.test/?x=1;y=2\\"
                                         << QStringList{"1,2,A,http://a.test/?x=1;y=2"} << "";
        // The third semicolon ends the caption even when it was meant as part of it, so the "1"
        // moves to the front of the address. A caption has to encode its semicolons.
        QTest::newRow("raw ; in caption cuts it")
            << "1;2;Сайт;1;http://a.test/\\" << QStringList{"1,2,Сайт,1;http://a.test/"} << "";
        QTest::newRow("address not a web address")
            << "1;2;A;javascript:alert(1)\\" << QStringList{"1,2,A,javascript:alert(1)"} << "";
        QTest::newRow("non-integer left after a record") << "1;2;A;http://a.test/\\x;2;B;http://b.test/\\"
                                                         << QStringList{"1,2,A,http://a.test/"} << notInteger.arg("x");
        // Without the closing backslash the record is still kept, but its address comes out empty,
        // and the error names an empty number.
        QTest::newRow("no final backslash") << "1;2;A;http://a.test/" << QStringList{"1,2,A,"} << notInteger.arg("");
        QTest::newRow("empty top") << "1;;A;http://a.test/\\" << QStringList() << notInteger.arg("");
        // Too large to be read as an integer, so this is an error, unlike 70000 above, which is
        // read and then wraps.
        QTest::newRow("left out of range") << "99999999999;1;A;x\\" << QStringList() << notInteger.arg("99999999999");
    }

    void records()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, links);
        QFETCH(QString, error);
        const AdvertisedLinkRecords records = AdvertisedLinks::parse(line);
        QCOMPARE(rows(records.links), links);
        QCOMPARE(records.error, error);
    }

    // Ten thousand good records give exactly MaxLinks links and an empty error: reaching the limit
    // ends the list without counting as a failure.
    void atMostAThousandLinks()
    {
        const AdvertisedLinkRecords records = AdvertisedLinks::parse(repeated("1;2;A;http://a.test/\\", 10000));
        QCOMPARE(records.links.size(), AdvertisedLinks::MaxLinks);
        QVERIFY(records.error.isEmpty());
    }

    // CR, LF and the pair all end the line. An empty first line is returned as it is, not skipped
    // in favour of the next one that has text.
    void firstLine_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("line");
        QTest::newRow("CR LF") << "a;b\r\nc"
                               << "a;b";
        QTest::newRow("LF") << "a;b\nc"
                            << "a;b";
        QTest::newRow("CR") << "a;b\rc"
                            << "a;b";
        QTest::newRow("one line") << "a;b"
                                  << "a;b";
        QTest::newRow("empty first line") << "\r\n1;2;A;x\\"
                                          << "";
    }

    void firstLine()
    {
        QFETCH(QString, body);
        QFETCH(QString, line);
        QCOMPARE(AdvertisedLinks::firstLine(body).toString(), line);
    }

    // Caption and address are both escaped, because the label shows rich text. The quotes matter
    // in the address: it stands inside href="...", where a bare quote would end the attribute
    // early.
    void labelTextIsEscaped()
    {
        AdvertisedLink link;
        link.caption = QStringLiteral("<b>Сайт</b> & \"1\"");
        link.address = QStringLiteral("http://a.test/?q=\"x\"&y=<1>");
        QCOMPARE(link.labelText(),
                 QStringLiteral("<a href=\"http://a.test/?q=&quot;x&quot;&amp;y=&lt;1&gt;\">"
                                "&lt;b&gt;Сайт&lt;/b&gt; &amp; &quot;1&quot;</a>"));
    }

    // The order of the three requests is the point: another page, the links page, then the other
    // page again. The header list at the end shows which of them asked for a character set.
    void pageFromTheSite()
    {
        LocalServer server;
        std::string userAgent;
        std::vector<std::string> charsets; // the Accept-Charset of each request, "-" for none
        // Absence is recorded as "-", so that the list keeps one entry for each request, in order.
        const auto charset = [&](const httplib::Request &req) {
            charsets.push_back(req.has_header("Accept-Charset") ? req.get_header_value("Accept-Charset") : "-");
        };
        server.server().Get("/progs/links.html", [&](const httplib::Request &req, httplib::Response &res) {
            userAgent = req.get_header_value("User-Agent");
            charset(req);
            // The second line holds a good record too, so reading past the CR LF would show up as
            // a second link.
            res.set_content("10;5;%D0%A1%D0%B0%D0%B9%D1%82+1;http://a.test/\\\r\n20;5;Second;http://b.test/\\",
                            "text/html; charset=utf-8");
        });
        server.server().Get("/other", [&](const httplib::Request &req, httplib::Response &res) {
            charset(req);
            res.set_content("x", "text/plain");
        });
        HttpClient client;
        client.get(QUrl(server.url(QStringLiteral("/other"))));
        const AdvertisedLinkRecords records = AdvertisedLinks::load(client, server.url(QString()));
        QCOMPARE(rows(records.links), QStringList{"10,5,Сайт 1,http://a.test/"}); // the first line only
        QVERIFY(records.error.isEmpty());
        QCOMPARE(QString::fromStdString(userAgent), QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
        // The client asks for UTF-8 from the links page on, and keeps asking.
        client.get(QUrl(server.url(QStringLiteral("/other"))));
        // "-" is the first /other, before the links page was loaded; the two "UTF-8" entries are
        // the links page and the second /other.
        QCOMPARE(charsets, (std::vector<std::string>{"-", "UTF-8", "UTF-8"}));
    }

    // "kind" picks the handler set up in the test, and "says" is a part of the error text that
    // must appear.
    void failedRequests_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        // No handler is set up for this kind, so the server itself answers that the page is not
        // found.
        QTest::newRow("404") << "404"
                             << "Not Found";
        QTest::newRow("never answers") << "silent"
                                       << "timed out";
        QTest::newRow("a byte every 100 ms") << "drip"
                                             << "timed out";
        // The limit is 1024 * 1024 = 1048576 characters; the body is five times that and has no
        // line break.
        QTest::newRow("5 MB on one line") << "long"
                                          << "longer than 1048576 characters";
    }

    void failedRequests()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        LocalServer server;
        // Set by the test once load is over and read by the handlers while they wait, hence
        // atomic. Without it the silent handler would sleep on for up to 1000 * 10 ms = 10
        // seconds.
        std::atomic<bool> finished = false;
        if (kind == u"silent") {
            server.server().Get("/progs/links.html", [&](const httplib::Request &, httplib::Response &res) {
                for (int i = 0; i < 1000 && !finished; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                res.set_content("1;2;A;http://a.test/\\", "text/html");
            });
        } else if (kind == u"drip") {
            server.server().Get("/progs/links.html", [&](const httplib::Request &, httplib::Response &res) {
                // Static because the content provider below still reads it after this handler has
                // returned. The body is 21 + 30 = 51 bytes, so at 100 ms a byte it takes about
                // five seconds in all. Data keeps arriving, so the time-out has to cover the whole
                // request and not just the gaps between bytes.
                static const std::string body = "1;2;A;http://a.test/\\" + std::string(30, ' ');
                res.set_content_provider(body.size(), "text/html", [&](size_t offset, size_t, httplib::DataSink &sink) {
                    for (int i = 0; i < 10 && !finished; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    // Sends one byte a call; returning false once the test is over breaks off the
                    // transfer.
                    return !finished && sink.write(body.data() + offset, 1);
                });
            });
        } else if (kind == u"long") {
            server.server().Get("/progs/links.html", [](const httplib::Request &, httplib::Response &res) {
                const size_t size = 5 * 1024 * 1024;
                res.set_content_provider(size, "text/html", [](size_t offset, size_t length, httplib::DataSink &sink) {
                    // The server asks again with a growing offset until the size is reached. The
                    // first chunk is all "1" and the later ones all "x", in pieces of at most
                    // 65536 bytes.
                    const std::string chunk(std::min<size_t>(length, 65536), offset == 0 ? '1' : 'x');
                    sink.write(chunk.data(), chunk.size());
                    return true;
                });
            });
        }
        HttpClient client;
        QString error;
        try {
            AdvertisedLinks::load(client, server.url(QString()), 300);
        } catch (const Error &e) {
            error = e.text();
        }
        // Comes before the check, since a failing QVERIFY2 returns at once and would leave the
        // handlers waiting.
        finished = true;
        // If load threw nothing, the error is still empty and contains no expected text, so this
        // fails as well.
        QVERIFY2(error.contains(says), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestAdvertisedLinks)
#include "tst_advertisedlinks.moc"
