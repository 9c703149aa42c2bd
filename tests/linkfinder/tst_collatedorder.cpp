/*
 * Compares CollatedOrder, filled one text at a time, with a case-insensitive QCollator of the same
 * locale. Both tests add the texts in list order, so an index in the order is also the index in
 * texts; compare() and sorted() can be checked only as long as the two stay in step. One test
 * takes every pair and then the sorted result, in several locales. The other checks only the
 * sorted result, for texts with a long common start.
 */
#include "linkfinder/collatedorder.h"

#include <QCollator>
#include <QRandomGenerator>
#include <QtTest>

// The prepared order must agree with the locale's case-insensitive collator on every pair.
class TestCollatedOrder : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithTheCollator_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("ru_RU") << QLocale(QLocale::Russian, QLocale::Russia);
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("C") << QLocale::c();
        // Czech has ch as a letter of its own after h, so chata belongs after hata although c
        // comes before h. Comparing character by character would get this wrong.
        QTest::newRow("cs_CZ, contraction ch") << QLocale(QLocale::Czech, QLocale::CzechRepublic);
        // Danish sorts aa as å, after z, so Aarhus belongs after zz.
        QTest::newRow("da_DK, aa") << QLocale(QLocale::Danish, QLocale::Denmark);
    }

    void agreesWithTheCollator()
    {
        QFETCH(QLocale, locale);
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);

        QStringList texts = {
            "http://a.ru/",
            "HTTP://A.RU/",
            "http://a.ru/x",
            "http://a-b.ru/",
            "http://a_b.ru/",
            "http://ab.ru/",
            "http://a.ru/?q=1",
            "http://a.ru/#top",
            "chata",
            "hata",
            "cihla",
            "Aarhus",
            "abe",
            "zz",
            "",
            "http://ж.рф/",
            "http://a.ru/страница",
            "tab\there",
            "1",
            "10",
            "9",
            "~x",
            "!x",
            " x",
        };
        // The fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator random(20261216);
        const QString alphabet = QStringLiteral("aAbBcChHzZ09./:-_?=&#% ~!");
        for (int i = 0; i < 300; ++i) {
            QString text;
            // bounded(8) gives 0 to 7 and the loop includes zero, so a text gets 1 to 8
            // characters.
            for (int n = int(random.bounded(8)); n >= 0; --n)
                text += alphabet[int(random.bounded(alphabet.size()))];
            texts << text;
        }

        CollatedOrder order(locale);
        for (const QString &text : std::as_const(texts))
            order.add(text);
        // Only the sign of a comparison has a meaning, so both results are reduced to -1, 0 or 1.
        const auto sign = [](int v) { return (v > 0) - (v < 0); };
        for (qsizetype a = 0; a < texts.size(); ++a) {
            for (qsizetype b = 0; b < texts.size(); ++b) {
                const int expected = sign(collator.compare(texts[a], texts[b]));
                if (sign(order.compare(a, b)) != expected)
                    QFAIL(qPrintable(
                        QStringLiteral("\"%1\" vs \"%2\": collator says %3").arg(texts[a], texts[b]).arg(expected)));
            }
        }

        checkSorted(order, texts, collator);
    }

    // Texts that share their start, a site's address, are sorted past it.
    void sortsPastASharedStart()
    {
        const QLocale locale(QLocale::Russian, QLocale::Russia);
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        QStringList texts;
        QRandomGenerator random(20261217);
        // Past the start, paths of up to 14 characters whose first ten are of two letters in
        // either case: many agree over their first eight and differ further on, or end.
        const QString start = QStringLiteral("aAbB");
        const QString alphabet = QStringLiteral("aAbBzZ09./-_?#жЖ");
        for (int i = 0; i < 300; ++i) {
            QString text = QStringLiteral("http://www.site.ru/");
            const int n = int(random.bounded(15));
            for (int k = 0; k < n; ++k)
                text += k < 10 ? start[int(random.bounded(start.size()))] : alphabet[int(random.bounded(alphabet.size()))];
            texts << text;
        }
        CollatedOrder order(locale);
        for (const QString &text : std::as_const(texts))
            order.add(text);
        checkSorted(order, texts, collator);
    }

private:
    // The sorted indexes: every text once, ascending, equal texts in the order they were added.
    static void checkSorted(const CollatedOrder &order, const QStringList &texts, const QCollator &collator)
    {
        const std::vector<qsizetype> sorted = order.sorted();
        QCOMPARE(qsizetype(sorted.size()), texts.size());
        // With the size checked above, this rules out an index that is listed twice.
        QCOMPARE(QSet<qsizetype>(sorted.cbegin(), sorted.cend()).size(), texts.size());
        for (size_t i = 1; i < sorted.size(); ++i) {
            const int c = collator.compare(texts[sorted[i - 1]], texts[sorted[i]]);
            QVERIFY2(c < 0 || (c == 0 && sorted[i - 1] < sorted[i]),
                     qPrintable(texts[sorted[i - 1]] + QStringLiteral(" before ") + texts[sorted[i]]));
        }
    }
};

QTEST_GUILESS_MAIN(TestCollatedOrder)
#include "tst_collatedorder.moc"
