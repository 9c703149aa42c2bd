// A keyword file gives the CLI's referer run the lines the generator window's keyword box gives
// its run, whatever line breaks and blanks the file holds.
#include "base/memotext.h"
#include "referer/keywordtext.h"

#include <QPlainTextEdit>
#include <QTest>

class TestKeywordLines : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheKeywordBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("LF") << "seo;2\nокна\n";
        QTest::newRow("CR LF") << "seo;2\r\nокна\r\nlast";
        QTest::newRow("CR alone") << "a\rb\r\r";
        QTest::newRow("LF CR") << "a\n\rb";
        QTest::newRow("empty lines") << "\n\na\n\n";
        QTest::newRow("Unicode separators")
            << QString("a") + QChar::LineSeparator + "b" + QChar::ParagraphSeparator + "c";
        QTest::newRow("no-break space") << QString("seo") + QChar::Nbsp + "tools " + QChar::Nbsp;
        QTest::newRow("tabs and blanks kept") << " \tk w \t\n";
        QTest::newRow("nothing") << "";
        QTest::newRow("only a break") << "\r\n";
        // Longer lines, read eight places at a time: a CR LF across two steps, breaks and no-break
        // spaces late in a step.
        QTest::newRow("long lines") << QString("купить;\r\nокна пластиковые") + QChar::Nbsp + "недорого"
                + QChar::ParagraphSeparator + "seo tools online 2024\n\rmore" + QChar::Nbsp;
    }
    void sameAsTheKeywordBox()
    {
        QFETCH(QString, text);
        QPlainTextEdit box;
        box.setPlainText(text);
        const QStringList expected = memoLines(box.toPlainText());
        QCOMPARE(Referer::keywordLines(text), expected);
        // The same lines as spans of the text.
        const Referer::KeywordText split = Referer::splitKeywordText(text);
        QStringList spans;
        for (qsizetype i = 0; i < split.size(); ++i)
            spans << split.line(i).toString();
        QCOMPARE(spans, expected);
    }
};

QTEST_MAIN(TestKeywordLines)
#include "tst_keywordlines.moc"
