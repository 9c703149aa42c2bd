// The link list's horizontal extent: the widest entry in the list's font plus 2 pixels, measured
// here by laying out every entry, in every installed font.
#include "widgets/linklistwidget.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyleOptionViewItem>
#include <QTest>

// The list does not report its extent directly, so both tests read it as the width of the item
// delegate's size hint.
class TestLinkListExtent : public QObject
{
    Q_OBJECT

private slots:
    // The texts are chosen so that shortcuts in measuring would give a wrong width: adding up
    // single letters fails on kerning and ligatures, and picking the entry with the most
    // characters fails when letters differ in width.
    void extentIsTheWidestEntryPlusTwo_data()
    {
        QTest::addColumn<QStringList>("texts");
        QStringList pages;
        // Every fourth entry is an address on another host, so 1250 of the 5000 differ in form
        // from the rest.
        for (int i = 0; i < 5000; ++i)
            pages << (i % 4 == 3 ? QStringLiteral("http://other%1.example.org/").arg(i)
                                 : QStringLiteral("http://127.0.0.1:8080/section/page-%1.html").arg(i));
        QTest::newRow("empty") << QStringList();
        QTest::newRow("one") << QStringList{QStringLiteral("http://site.test/")};
        QTest::newRow("kerned pairs") << QStringList{QStringLiteral("AVAVAVAVAV"), QStringLiteral("WWWWWWWWW"),
                                                     QStringLiteral("To.Te.Ty.LT"), QStringLiteral("llllllllllllll")};
        QTest::newRow("ligatures") << QStringList{QStringLiteral("office-ffi-ffl"), QStringLiteral("fluffy-offing"),
                                                  QStringLiteral("officeoffice")};
        // All three have ten characters, so the count alone cannot tell which is widest.
        QTest::newRow("same length, different letters")
            << QStringList{QStringLiteral("iiiiiiiiii"), QStringLiteral("mmmmmmmmmm"), QStringLiteral("1111111111")};
        QTest::newRow("spaces at the ends") << QStringList{QStringLiteral("   a   "), QStringLiteral("abc")};
        QTest::newRow("widest is not ASCII")
            << QStringList{QStringLiteral("http://a.test/"), QStringLiteral("http://пример.рф/ШШШШШШШШ"),
                           QStringLiteral("tab\tinside"), QStringLiteral("\u00e9\u0301")};
        QTest::newRow("widest is ASCII among others")
            << QStringList{QStringLiteral("ю"), QStringLiteral("http://a.test/a-much-longer-address")};
        QTest::newRow("5000 links") << pages;
    }
    // Repeats the measurement for each installed family, with and without letter spacing, using a
    // new list each time so that no width is carried over from the font before.
    void extentIsTheWidestEntryPlusTwo()
    {
        QFETCH(QStringList, texts);
        QStringList families = QFontDatabase::families();
        families.prepend(QString()); // the list's own font
        for (const QString &family : std::as_const(families)) {
            for (const qreal spacing : {0.0, 1.5}) {
                LinkListWidget list;
                if (!family.isEmpty()) {
                    QFont font(family, 11);
                    // Adds 1.5 pixels per letter, a fraction, so rounding each letter by itself
                    // would drift from the width of the whole text.
                    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
                    list.setFont(font);
                } else if (spacing != 0.0) {
                    // The empty family stands for the untouched font, which is given no spacing,
                    // so a second pass would repeat the first.
                    continue;
                }
                QList<LinkEntry> entries;
                for (const QString &text : std::as_const(texts))
                    entries.append({text, Colors::Black});
                list.setEntries(entries);
                list.updateExtent();

                const QFontMetrics metrics(list.font());
                // Starts at 0, so an empty list is expected to be 0 + 2 = 2 pixels wide.
                int widest = 0;
                for (const QString &text : std::as_const(texts))
                    widest = std::max(widest, metrics.horizontalAdvance(text));
                // No entry is named by the index: the width is that of the whole list, not of one
                // row.
                const QSize size = list.itemDelegate()->sizeHint(QStyleOptionViewItem(), QModelIndex());
                QVERIFY2(size.width() == widest + 2,
                         qPrintable(QStringLiteral("%1 (spacing %2): %3 instead of %4")
                                        .arg(list.font().family())
                                        .arg(spacing)
                                        .arg(size.width())
                                        .arg(widest + 2)));
            }
        }
    }

    // Appending does not measure: the width stays at the 2 pixels of the empty list until
    // updateExtent is called. Code that adds entries has to call it afterwards, or the extent
    // stays too small for them.
    void appendingLeavesTheExtentUntilAsked()
    {
        LinkListWidget list;
        list.updateExtent();
        // Asks the delegate anew at each call, so the same expression shows the width before and
        // after the update.
        const auto extent
            = [&] { return list.itemDelegate()->sizeHint(QStyleOptionViewItem(), QModelIndex()).width(); };
        QCOMPARE(extent(), 2);
        const QString text = QStringLiteral("http://site.test/a-long-address");
        list.append(text, Colors::Black);
        QCOMPARE(extent(), 2);
        list.updateExtent();
        QCOMPARE(extent(), QFontMetrics(list.font()).horizontalAdvance(text) + 2);
    }
};

QTEST_MAIN(TestLinkListExtent)
#include "tst_linklistextent.moc"
