/*
 * Checks containsText, indexOfEither and countOf against answers written by hand and against Qt's
 * own string functions. A slot ending in _data fills a table, and Qt Test runs the slot of the
 * same name once for each row, which reads it with QFETCH. The loops build texts of growing length
 * instead, so that matches fall on both sides of every eight-character edge and in the leftover
 * characters at the end.
 */
#include "base/textsearch.h"

#include <QTest>

class TestTextSearch : public QObject
{
    Q_OBJECT

private slots:
    void cases_data();
    void cases();
    void everyPlaceAndLength();
    void indexOfEither_data();
    void indexOfEither();
    void countOfEveryLength();
};

void TestTextSearch::cases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("found");

    QTest::newRow("empty part") << "abc"
                                << "" << true;
    QTest::newRow("both empty") << ""
                                << "" << true;
    QTest::newRow("part longer") << "ab"
                                 << "abc" << false;
    QTest::newRow("whole text") << "abc"
                                << "abc" << true;
    QTest::newRow("letter case counts") << "http://SITE.ru/"
                                        << "site" << false;
    QTest::newRow("ends match, middle not") << "http://site.test/catalog-x/"
                                            << "/catalog/" << false;
    // The first eight characters agree with the part up to its "g", where a slash stands. That
    // slash, at index 7, begins the real match, so a search must not skip past it.
    QTest::newRow("after a near miss") << "/catalo/catalog/"
                                       << "/catalog/" << true;
    QTest::newRow("Cyrillic") << QString::fromUtf8("http://сайт.рф/раздел/1") << QString::fromUtf8("раздел") << true;
    QTest::newRow("a character past the Latin ones")
        << QString::fromUtf8("a\u0123b") << QString::fromUtf8("\u0123") << true;
}

void TestTextSearch::cases()
{
    QFETCH(QString, text);
    QFETCH(QString, part);
    QFETCH(bool, found);
    QCOMPARE(containsText(text, part), found);
}

// Every length of text and part up to past two blocks of eight, the part at every place and
// nowhere: the same answer as QStringView::contains.
void TestTextSearch::everyPlaceAndLength()
{
    for (int n = 0; n <= 20; ++n) {
        for (int m = 1; m <= n; ++m) {
            // The first character differs from the rest, so the part fits at one place only. For m
            // = 4 it is "abbc"; for m = 1 the second replacement wins and it is "c".
            const QString part = QString(m, u'b').replace(0, 1, u'a').replace(m - 1, 1, u'c');
            // The value -1 stands for a text without the part. With n = 5 and m = 3 that text is
            // "xxabx", a near miss at the last possible place.
            for (int at = -1; at + m <= n; ++at) {
                QString text(n, u'x');
                if (at >= 0)
                    text.replace(at, m, part);
                else if (m > 1)
                    text.replace(n - m, m - 1, part.left(m - 1)); // all but the last character
                QCOMPARE(containsText(text, part), QStringView(text).contains(part));
                QCOMPARE(containsText(text, part), at >= 0);
            }
        }
    }
}

void TestTextSearch::indexOfEither_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("found");

    QTest::newRow("empty") << "" << 0 << -1;
    QTest::newRow("neither") << "http://www-example-site/" << 0 << -1;
    QTest::newRow("first of the two") << "ab#cd.e" << 0 << 2;
    QTest::newRow("second of the two") << "abcd.e#" << 0 << 4;
    QTest::newRow("from past one") << "a.b.c" << 2 << 3;
    QTest::newRow("at from") << "a.b.c" << 3 << 3;
    QTest::newRow("past the first eight") << "abcdefghijklmnop#" << 0 << 16;
    // Only two characters remain from index 9, fewer than one step of eight.
    QTest::newRow("in the last few") << "abcdefghij#" << 9 << 10;
    QTest::newRow("from the end") << "abc." << 4 << -1;
}

void TestTextSearch::indexOfEither()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, found);
    // The leading colons are needed: inside the class the plain name means this slot.
    QCOMPARE(::indexOfEither(text, from, u'#', u'.'), qsizetype(found));
}

// Line feeds at every third place, in texts of every length across the eight-place steps; the
// letter that shares the low byte of a line feed (U+010A) is not counted.
void TestTextSearch::countOfEveryLength()
{
    for (int length = 0; length <= 40; ++length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += i % 3 == 1 ? u'\n' : i % 3 == 2 ? QChar(0x010A) : QChar(u'ж');
        QCOMPARE(::countOf(text, u'\n'), text.count(u'\n'));
    }
    // More matches than one run of 16-bit counters holds.
    const QString lines = QStringLiteral("seo\n").repeated(300000);
    // Feeds stand at places 3 and 7 of each eight characters, so each of these places matches
    // 150000 times, more than the 65535 a 16-bit counter holds.
    QCOMPARE(::countOf(lines, u'\n'), 300000);
}

QTEST_APPLESS_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
