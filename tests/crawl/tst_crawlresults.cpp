// The crawl's site scope and its results as CSV, TSV, JSON lines and CSV for spreadsheets.
#include "crawl/rowformat.h"
#include "crawl/sitescope.h"
#include "crawl/spreadsheetcsv.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using Crawl::Format;
using Crawl::Kind;
using Crawl::Row;

namespace {

// A row with something awkward for the formats: a comma in the address, quotes and a tab in the
// anchor, a line break in the error. redirect stays empty, and the error text stands beside a
// missing status.
Row awkwardRow()
{
    Row row;
    row.address = QStringLiteral("https://site.ru/a?x=1,2");
    row.status = Crawl::NoStatus;
    row.kind = Kind::Resource;
    row.depth = 2;
    row.foundOn = QStringLiteral("https://site.ru/");
    row.anchor = QStringLiteral("Купить \"слона\"\tсейчас");
    row.nofollow = true;
    row.error = QStringLiteral("Connection refused\r\nagain");
    row.ms = 31;
    return row;
}

} // namespace

class TestCrawlResults : public QObject
{
    Q_OBJECT

private slots:
    void scope_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("inside");
        QTest::newRow("same page") << "http://site.ru/"
                                   << "http://site.ru/a" << true;
        QTest::newRow("https of an http site") << "http://site.ru/"
                                               << "https://site.ru/b" << true;
        QTest::newRow("http of an https site") << "https://site.ru/"
                                               << "http://site.ru/b" << true;
        QTest::newRow("letter case of host and scheme") << "http://site.ru/"
                                                        << "HTTPS://Site.RU/b" << true;
        // The ports differ in number, 443 for the https start and 80 here, but each is the default
        // of its scheme, so both count as the same site.
        QTest::newRow("explicit default port") << "https://site.ru/"
                                               << "http://site.ru:80/" << true;
        // Both hosts are the same name, once in Cyrillic and once in Punycode; a comparison of the
        // typed texts would part them.
        QTest::newRow("IDN in either form") << "http://пример.рф/"
                                            << "http://xn--e1afmkfd.xn--p1ai/x" << true;
        QTest::newRow("another port") << "http://site.ru:8080/"
                                      << "http://site.ru/" << false;
        QTest::newRow("same non-default port") << "http://site.ru:8080/"
                                               << "https://site.ru:8080/" << true;
        QTest::newRow("subdomain") << "http://site.ru/"
                                   << "http://www.site.ru/" << false;
        // The host begins with site.ru but belongs to another domain, so a comparison by prefix
        // would let it in.
        QTest::newRow("another site") << "http://site.ru/"
                                      << "http://site.ru.evil.com/" << false;
        QTest::newRow("other scheme") << "http://site.ru/"
                                      << "ftp://site.ru/" << false;
        QTest::newRow("mailto") << "http://site.ru/"
                                << "mailto:me@site.ru" << false;
    }

    void scope()
    {
        QFETCH(QString, start);
        QFETCH(QString, address);
        QFETCH(bool, inside);
        QCOMPARE(SiteScope(QUrl(start)).contains(QUrl(address)), inside);
    }

    void startAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("start"); // empty: refused
        QTest::newRow("http") << "http://site.ru/a"
                              << "http://site.ru/a";
        QTest::newRow("https, spaces around") << "  https://site.ru  "
                                              << "https://site.ru";
        QTest::newRow("without a scheme") << "site.ru/a"
                                          << "http://site.ru/a";
        QTest::newRow("ftp") << "ftp://site.ru/"
                             << "";
        QTest::newRow("mailto") << "mailto:me@site.ru"
                                << "";
        QTest::newRow("scheme alone") << "http://"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void startAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, start);
        const QUrl address = SiteScope::startAddress(typed);
        QCOMPARE(address.isValid() ? address.toString() : QString(), start);
    }

    void startRedirects_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("followed");
        QTest::newRow("https") << "https://site.ru/" << true;
        QTest::newRow("www") << "http://www.site.ru/" << true;
        QTest::newRow("https www") << "https://www.site.ru/index.html" << true;
        QTest::newRow("another site") << "http://other.ru/" << false;
        QTest::newRow("subdomain") << "http://m.site.ru/" << false;
        QTest::newRow("another port") << "http://site.ru:81/" << false;
    }

    void startRedirects()
    {
        QFETCH(QString, to);
        QFETCH(bool, followed);
        QCOMPARE(SiteScope::isSameSiteRedirect(QUrl(QStringLiteral("http://site.ru/")), QUrl(to)), followed);
    }

    void fragmentIsTheSamePage()
    {
        QCOMPARE(SiteScope::requested(QUrl(QStringLiteral("http://site.ru/a?b=1#top"))),
                 QUrl(QStringLiteral("http://site.ru/a?b=1")));
        // With no path given, the fragment goes and the path becomes /, so the bare host and its
        // root are one address.
        QCOMPARE(SiteScope::requested(QUrl(QStringLiteral("http://site.ru#top"))),
                 QUrl(QStringLiteral("http://site.ru/")));
    }

    void anchorText()
    {
        QCOMPARE(Crawl::anchorText(u"  Главная \n\t страница\u00a0 "), QStringLiteral("Главная страница"));
        // The emoji takes two UTF-16 units, at places 199 and 200 counted from 0. A cut at the
        // limit of 200 would keep its first half alone, so the text ends one unit earlier, at 199.
        const QString longText = QString(199, u'a') + QStringLiteral("\U0001F600") + QString(10, u'b');
        const QString kept = Crawl::anchorText(longText);
        QCOMPARE(kept, QString(199, u'a')); // the pair is not cut in two
        QCOMPARE(Crawl::anchorText(QString(300, u'x')).size(), 200);
    }

    void broken_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("broken");
        QTest::newRow("page 200") << Kind::Page << 200 << false;
        QTest::newRow("page 301") << Kind::Page << 301 << false;
        QTest::newRow("page 404") << Kind::Page << 404 << true;
        QTest::newRow("resource 500") << Kind::Resource << 500 << true;
        // NoStatus alone does not decide: it means broken for a kind that is requested, such as
        // this one, and nothing wrong for the three kinds below, which are not.
        QTest::newRow("external without answer") << Kind::External << Crawl::NoStatus << true;
        QTest::newRow("mailto, never requested") << Kind::Other << Crawl::NoStatus << false;
        QTest::newRow("forbidden by robots.txt") << Kind::Robots << Crawl::NoStatus << false;
        QTest::newRow("beyond the depth") << Kind::Skipped << Crawl::NoStatus << false;
    }

    void broken()
    {
        QFETCH(Kind, kind);
        QFETCH(int, status);
        QFETCH(bool, broken);
        Row row;
        row.kind = kind;
        row.status = status;
        QCOMPARE(row.broken(), broken);
    }

    void csv()
    {
        QCOMPARE(Crawl::headerLine(Format::Csv),
                 "address,status,kind,depth,found_on,anchor,nofollow,redirect,error,ms\r\n");
        // Fields with a comma, a quote or a line break are quoted and inner quotes doubled, while
        // found_on needs none. The line break in the error stays as it is inside the quotes. The
        // two commas after yes enclose the empty redirect.
        QCOMPARE(Crawl::rowLine(awkwardRow(), Format::Csv),
                 QStringLiteral("\"https://site.ru/a?x=1,2\",error,resource,2,https://site.ru/,"
                                "\"Купить \"\"слона\"\"\tсейчас\",yes,,\"Connection refused\r\nagain\",31\r\n")
                     .toUtf8());
    }

    void tsv()
    {
        QCOMPARE(Crawl::headerLine(Format::Tsv),
                 "address\tstatus\tkind\tdepth\tfound_on\tanchor\tnofollow\tredirect\terror\tms\n");
        // Nothing is quoted here, so what would split a row is replaced: the tab in the anchor by
        // a space, CR and LF by one space each, which gives the two spaces before "again". Quotes
        // pass unchanged.
        QCOMPARE(Crawl::rowLine(awkwardRow(), Format::Tsv),
                 QStringLiteral("https://site.ru/a?x=1,2\terror\tresource\t2\thttps://site.ru/\tКупить \"слона\" "
                                "сейчас\tyes\t\tConnection refused  again\t31\n")
                     .toUtf8());
    }

    void jsonLines()
    {
        QVERIFY(Crawl::headerLine(Format::Jsonl).isEmpty());
        Row answered = awkwardRow();
        answered.status = 404;
        answered.nofollow = false;
        for (const Row &row : {awkwardRow(), answered}) {
            const QByteArray line = Crawl::rowLine(row, Format::Jsonl);
            QVERIFY(line.endsWith('\n'));
            // The single line feed is the one that ends the line; the break within the error must
            // be escaped.
            QCOMPARE(line.count('\n'), 1);
            QJsonParseError error;
            const QJsonObject object = QJsonDocument::fromJson(line, &error).object();
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(object.keys().size(), 10);
            QCOMPARE(object.value(u"address").toString(), row.address);
            if (row.status == Crawl::NoStatus)
                QCOMPARE(object.value(u"status").toString(), QStringLiteral("error"));
            else
                QCOMPARE(object.value(u"status").toInt(), row.status);
            QCOMPARE(object.value(u"depth").toInt(), 2);
            QCOMPARE(object.value(u"ms").toInt(), 31);
            // The default of true makes a missing or non-boolean nofollow fail for the answered
            // row, whose value is false.
            QCOMPARE(object.value(u"nofollow").toBool(true), row.nofollow);
            QCOMPARE(object.value(u"anchor").toString(), row.anchor);
            QCOMPARE(object.value(u"error").toString(), row.error);
        }
    }

    // Here the kind is Other and there is no error, so the status is empty in CSV and null in JSON
    // lines, where awkwardRow() gives "error" in both.
    void statusOfAnAddressNeverRequested()
    {
        Row row;
        row.address = QStringLiteral("mailto:me@site.ru");
        row.kind = Kind::Other;
        QCOMPARE(Crawl::rowLine(row, Format::Csv), "mailto:me@site.ru,,other,0,,,no,,,0\r\n");
        QVERIFY(Crawl::rowLine(row, Format::Jsonl).contains("\"status\":null"));
    }

    void spreadsheetLine_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << QStringList{"http://site.ru/", "200", "страница"}
                               << QByteArray("http://site.ru/;200;страница\r\n");
        // The separator is a semicolon, so a;b is quoted and x,y is not; quotes and line breaks
        // call for quoting as in the comma-separated form.
        QTest::newRow("separator, quote, line break") << QStringList{"a;b", "say \"hi\"", "one\ntwo", "x,y"}
                                                      << QByteArray("\"a;b\";\"say \"\"hi\"\"\";\"one\ntwo\";x,y\r\n");
        // A leading =, +, - or @ would make a spreadsheet calculate the field, so an apostrophe
        // goes before it. In a=b the sign is not first, and an empty field stays empty after the
        // last semicolon.
        QTest::newRow("formulas kept as text")
            << QStringList{"=1+2", "+7", "-x", "@SUM(A1)", "a=b", ""} << QByteArray("'=1+2;'+7;'-x;'@SUM(A1);a=b;\r\n");
        // The apostrophe lands inside the quotes: it belongs to the text, which is then quoted for
        // its semicolon and inner quotes.
        QTest::newRow("quoted formula") << QStringList{"=HYPERLINK(\"x\";1)"}
                                        << QByteArray("\"'=HYPERLINK(\"\"x\"\";1)\"\r\n");
    }

    void spreadsheetLine()
    {
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, line);
        QCOMPARE(Crawl::SpreadsheetCsv::line(fields), line);
        // The UTF-8 byte order mark, by which a spreadsheet program can tell the encoding. It
        // comes from start() and not from line(), as it belongs once at the head of a file.
        QCOMPARE(Crawl::SpreadsheetCsv::start(), QByteArray("\xEF\xBB\xBF"));
    }

    void formatNames()
    {
        QCOMPARE(Crawl::formatNamed(u"csv"), Format::Csv);
        QCOMPARE(Crawl::formatNamed(u"jsonl"), Format::Jsonl);
        // A name in capitals with a trailing space is not recognised, and the result then tests as
        // false.
        QVERIFY(!Crawl::formatNamed(u"CSV "));
    }
};

QTEST_GUILESS_MAIN(TestCrawlResults)
#include "tst_crawlresults.moc"
