// The sitemap logic without a window: the "<loc>" scan, the inflation of gzip data and the mask.
#include "gzipdata.h"

#include "base/error.h"
#include "tools/gunzip.h"
#include "tools/sitemapscan.h"

#include <QTest>

using Entries = QList<LinkEntry>;

// An entry is the text behind a "<loc>" marker up to the next "<", the end of the line or the end
// of the data, whichever comes first. The scan does not parse XML, so broken markup still gives
// entries. The inflation tests expect either the complete data or an Error, not a partial result.
class TestSitemapScan : public QObject
{
    Q_OBJECT

private slots:
    void scan_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        const QByteArray bom = "\xEF\xBB\xBF";
        QTest::newRow("sitemap") << QByteArray("<?xml version=\"1.0\"?>\r\n<urlset>\r\n"
                                               "<url><loc>http://a.test/</loc><lastmod>2020</lastmod></url>\r\n"
                                               "<url><loc>http://a.test/b</loc></url>\r\n</urlset>\r\n")
                                 << QStringList{"http://a.test/", "http://a.test/b"};
        QTest::newRow("several on one line, in order")
            << QByteArray("<loc>http://b.test/</loc><loc>http://a.test/</loc> <loc>c</loc>")
            << QStringList{"http://b.test/", "http://a.test/", "c"};
        QTest::newRow("sitemap index") << QByteArray(
            "<sitemapindex><sitemap><loc>http://a.test/s1.xml.gz</loc></sitemap></sitemapindex>")
                                       << QStringList{"http://a.test/s1.xml.gz"};
        // The line ends right behind the marker, so the entry is empty; it is still listed, and
        // the address on the next line is not picked up.
        QTest::newRow("address on the next line") << QByteArray("<loc>\n  http://a.test/\n</loc>") << QStringList{""};
        QTest::newRow("blanks and references kept")
            << QByteArray("<loc> http://a.test/?a=1&amp;b=2 </loc>") << QStringList{" http://a.test/?a=1&amp;b=2 "};
        // Both \r and \n end an entry, and the last one ends with the data.
        QTest::newRow("no further <, line ends")
            << QByteArray("<loc>http://a.test/x\r\n<loc>y\rz<loc>w") << QStringList{"http://a.test/x", "y", "w"};
        // The "<" that ends one entry can begin the next marker, so the scan must not step over
        // it.
        QTest::newRow("entry up to the next <") << QByteArray("<loc>a<loc>b<b>") << QStringList{"a", "b"};
        // The marker has to match exactly: capitals or a blank before the ">" make it something
        // else.
        QTest::newRow("letter case counts") << QByteArray("<LOC>a</LOC><Loc>b</Loc><loc >c") << QStringList();
        QTest::newRow("< at the very end") << QByteArray("<loc>a<") << QStringList{"a"};
        QTest::newRow("cut marker") << QByteArray("<loc>a</loc><lo") << QStringList{"a"};
        QTest::newRow("empty body") << QByteArray() << QStringList();
        QTest::newRow("HTML") << QByteArray("<html><body><a href=\"/\">x</a></body></html>") << QStringList();
        // The length is given because the bytes include zeros, at which a plain literal would be
        // cut off. Inside the entry they are kept as characters.
        QTest::newRow("binary garbage") << QByteArray("\x00\xff<\x80<loc>\x00\x01</loc>\xfe", 18)
                                        << QStringList{QString(QChar(0)) + QChar(1)};
        QTest::newRow("UTF-8 with byte-order mark")
            << bom + QByteArray("<loc>http://сайт.рф/путь</loc>") << QStringList{"http://сайт.рф/путь"};
        QTest::newRow("UTF-8 without byte-order mark")
            << QByteArray("<loc>http://сайт.рф/</loc>") << QStringList{"http://сайт.рф/"};
        // The cut sequence at the end of the first entry gives one replacement character and does
        // not swallow the "<" behind it, so the second entry is still found.
        QTest::newRow("invalid UTF-8 becomes replacement characters")
            << QByteArray("<loc>a\xff\xd0</loc><loc>\xd0\xbf</loc>") << QStringList{"a\uFFFD\uFFFD", "п"};
        QTest::newRow("a mark inside an entry stays")
            << bom + QByteArray("<loc>") + bom + QByteArray("x</loc>") << QStringList{QChar(0xFEFF) + QString("x")};
    }
    void scan()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QCOMPARE(SitemapScan::entries(bytes), expected);
    }

    void largeInputs()
    {
        // 200,000 entries, and 50 MB on one single line.
        QByteArray many;
        for (int i = 0; i < 200000; ++i)
            many += "<url><loc>http://a.test/" + QByteArray::number(i) + "</loc></url>\n";
        const QStringList manyEntries = SitemapScan::entries(many);
        QCOMPARE(manyEntries.size(), 200000);
        QCOMPARE(manyEntries.last(), QString("http://a.test/199999"));

        const QByteArray entry = "<url><loc>http://a.test/" + QByteArray(80, 'p') + "</loc></url>";
        // Only whole entries fit in: 50 MiB divided by 116 bytes gives 451,972 of them, so the
        // division in the check below leaves no remainder.
        const QByteArray line = entry.repeated(50 * 1024 * 1024 / entry.size());
        QCOMPARE(SitemapScan::entries(line).size(), line.size() / entry.size());

        // One marker and no "<" after it, so the end of the data closes a single entry of 50 MiB.
        const QByteArray open = "<loc>" + QByteArray(50 * 1024 * 1024, 'x');
        const QStringList one = SitemapScan::entries(open);
        QCOMPARE(one.size(), 1);
        QCOMPARE(one.first().size(), 50 * 1024 * 1024);
    }

    void keepContaining_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("substring") << "/b" << QStringList{"http://a.test/b", "http://a.test/b/b"};
        QTest::newRow("letter case counts") << "/B" << QStringList();
        QTest::newRow("occurs nowhere") << "zzz" << QStringList();
        // A case of its own: an empty string occurs in every text, so a plain substring test would
        // keep the whole list.
        QTest::newRow("empty mask keeps none") << "" << QStringList();
    }
    void keepContaining()
    {
        QFETCH(QString, mask);
        QFETCH(QStringList, expected);
        // The list is filtered in place, and the entries that stay keep their order.
        Entries list{{"http://a.test/b"}, {"http://a.test/c"}, {"http://a.test/b/b"}, {"http://a.test/"}};
        LinkEntries::keepContaining(list, mask);
        QStringList texts;
        for (const LinkEntry &e : list)
            texts << e.text;
        QCOMPARE(texts, expected);
    }

    void inflate_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("fails");
        const QByteArray text = QByteArray("<loc>http://a.test/</loc>\n").repeated(1000);
        const QByteArray packed = GzipData::compress(text);
        QByteArray damaged = packed;
        // A gzip member ends with four bytes of checksum and four of length, so the sixth byte
        // from the end belongs to the checksum.
        damaged[damaged.size() - 6] = char(damaged[damaged.size() - 6] ^ 0x55); // the checksum
        QTest::newRow("one member") << packed << qint64(1 << 20) << text << false;
        // Members that follow one another are unpacked into one result.
        QTest::newRow("two members") << packed + GzipData::compress("tail") << qint64(1 << 20) << text + "tail"
                                     << false;
        QTest::newRow("trailing bytes ignored") << packed + QByteArray(4, '\0') << qint64(1 << 20) << text << false;
        // The text is 26 bytes repeated 1000 times. A cap of 26,000 lets it through, while 25,999
        // in the next row is an error rather than a shortened result.
        QTest::newRow("exactly the cap") << packed << qint64(text.size()) << text << false;
        QTest::newRow("one byte over the cap") << packed << qint64(text.size() - 1) << QByteArray() << true;
        QTest::newRow("cut short") << packed.left(packed.size() / 2) << qint64(1 << 20) << QByteArray() << true;
        // Ten bytes are the fixed gzip header, with no packed data behind it.
        QTest::newRow("header only") << packed.left(10) << qint64(1 << 20) << QByteArray() << true;
        QTest::newRow("damaged checksum") << damaged << qint64(1 << 20) << QByteArray() << true;
        // 64 MiB of zeros pack into little data, so the cap of 16 MiB has to apply to the output,
        // not to the input.
        QTest::newRow("bomb") << GzipData::zeros(64 << 20) << qint64(16 << 20) << QByteArray() << true;
        // An empty result without an error, which the column for failure tells apart from the rows
        // above.
        QTest::newRow("empty member") << GzipData::compress("") << qint64(10) << QByteArray() << false;
    }
    void inflate()
    {
        QFETCH(QByteArray, data);
        QFETCH(qint64, cap);
        QFETCH(QByteArray, expected);
        QFETCH(bool, fails);
        QVERIFY(Gunzip::isCompressed(data));
        // Both ways out are checked: a return is wrong on a row that should fail, and an Error is
        // wrong on one that should not. On failing rows the expected bytes are never compared.
        try {
            const QByteArray result = Gunzip::inflate(data, cap);
            QVERIFY2(!fails, "no error");
            QCOMPARE(result, expected);
        } catch (const Error &e) {
            QVERIFY2(fails, qPrintable(e.text()));
        }
    }

    void magicNumber()
    {
        QVERIFY(!Gunzip::isCompressed(""));
        // The first byte alone is not enough; both must be there, and input shorter than two bytes
        // is simply not compressed.
        QVERIFY(!Gunzip::isCompressed("\x1f"));
        QVERIFY(!Gunzip::isCompressed("<?xml"));
        QVERIFY(Gunzip::isCompressed("\x1f\x8b"));
    }
};

// Creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestSitemapScan)
#include "tst_sitemapscan.moc"
