// The mask finder: the common parts of two links, checked against the rule followed step by step,
// and their red colouring in both boxes of the window.
#include "testwidgets.h"

#include "tools/ui/mask1.h"
#include "tools/maskfinder.h"
#include "widgets/memolines.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

using TestWidgets::child;

// Lets lists of ranges travel through addColumn and QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(MaskFinder::Range)

namespace {

// The rule as it stands, positions from 1 and the rest of link 2 as a real string: slow, plain.
QStringList literalRule(const QString &link1, const QString &link2)
{
    QStringList lines;
    QString rest = link2;
    const qsizetype n = link1.size();
    qsizetype i = 1;
    // Gives 0 for a run that is not there, because indexOf() returns -1 then.
    const auto pos = [&](const QString &run) { return rest.indexOf(run) + 1; };
    // A part starts with two characters, so the last one cannot begin a part, and a link 1 of one
    // character or none gives no lines.
    while (i < n) {
        QString run = link1.mid(i - 1, 2);
        const qsizetype p = pos(run);
        if (p == 0) {
            ++i;
            continue;
        }
        // After the increment, i is the position of the run's last character, counted from 1,
        // which makes link1.at(i) the character behind the run. The loop leaves i there, and the
        // increment further down moves on to the first character after the run.
        for (;;) {
            ++i;
            if (i == n)
                break;
            const QString extension = run + link1.at(i);
            // The longer run must first occur at the same place as the shorter one. With "abcd"
            // and "abxabcd", "ab" is found at 1 but "abc" at 4, so the part ends as "ab" even
            // though link 2 holds the longer text further on.
            if (pos(extension) != p)
                break;
            run = extension;
        }
        while (run.contains(QLatin1String("http://")))
            run.remove(run.indexOf(QLatin1String("http://")), 7);
        // A run that was nothing but the scheme still adds its line, an empty one.
        lines << run;
        rest = rest.mid(p + run.size() - 1);
        ++i;
    }
    return lines;
}

// 'r' for each red character of the box, '.' for the others; line breaks are left out.
QString redMask(QTextEdit *box)
{
    QString mask;
    // A fragment is a stretch of one character format inside a block, so its length gives the
    // number of marks to add. Breaks between blocks belong to no fragment, which is why the mask
    // is shorter than a text of several lines.
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const bool red = fragment.charFormat().foreground().color() == QColor(255, 0, 0);
            mask += QString(fragment.length(), red ? u'r' : u'.');
        }
    }
    return mask;
}

QString withoutBreaks(QString text)
{
    return text.remove(u'\n');
}

} // namespace

// The rule is checked at three levels: commonParts() against fixed results and against
// literalRule(), colouredRanges() on its own, and both together through the window's button.
class TestMaskFinder : public QObject
{
    Q_OBJECT

private slots:
    void commonParts_data()
    {
        QTest::addColumn<QString>("link1");
        QTest::addColumn<QString>("link2");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two parts") << "abcdef"
                                   << "abcxef" << QStringList{"abc", "ef"};
        QTest::newRow("identical links with scheme")
            << "http://site.test/a/b.html"
            << "http://site.test/a/b.html" << QStringList{"site.test/a/b.html"};
        QTest::newRow("one digit differs")
            << "http://site.ru/cat5/page.html"
            << "http://site.ru/cat7/page.html" << QStringList{"site.ru/cat", "/page.html"};
        // The "x" after the digit is common to both links, but a single character is no part.
        QTest::newRow("one character after the digit") << "http://s.ru/p1x"
                                                       << "http://s.ru/p2x" << QStringList{"s.ru/p"};
        QTest::newRow("nothing in common") << "abcd"
                                           << "wxyz" << QStringList();
        QTest::newRow("empty link 1") << ""
                                      << "abc" << QStringList();
        QTest::newRow("empty link 2") << "abc"
                                      << "" << QStringList();
        QTest::newRow("one character") << "a"
                                       << "a" << QStringList();
        QTest::newRow("only the scheme") << "http://"
                                         << "http://" << QStringList{""};
        QTest::newRow("scheme first, then a part") << "http://xab"
                                                   << "http://yab" << QStringList{"", "ab"};
        QTest::newRow("growth stops where the first occurrence moves") << "abcd"
                                                                       << "abxabcd" << QStringList{"ab", "cd"};
        // A line break is compared like any other character; here "\ns" does not occur in link 2,
        // so the part starts at the "s".
        QTest::newRow("several lines") << "q\nsite"
                                       << "w\nxsite" << QStringList{"site"};
        QTest::newRow("Cyrillic") << "http://сайт.рф/страница1"
                                  << "http://сайт.рф/страница2" << QStringList{"сайт.рф/страница"};
    }
    void commonParts()
    {
        QFETCH(QString, link1);
        QFETCH(QString, link2);
        QFETCH(QStringList, expected);
        // The reference is held to the same hand-written results first, because the generated
        // links have nothing else to be judged by.
        QCOMPARE(literalRule(link1, link2), expected);
        QCOMPARE(MaskFinder::commonParts(link1, link2), expected);
    }

    // Links that share many short stretches, where the remainder rule matters most.
    void followsTheRuleOnGeneratedLinks()
    {
        // The fixed seed gives the same 3000 pairs on each run, so a failure can be repeated.
        QRandomGenerator random(8);
        for (int round = 0; round < 3000; ++round) {
            const auto make = [&](int length) {
                QString text = random.bounded(2) ? QStringLiteral("http://") : QString();
                // Mostly characters of the scheme, so that pieces of it turn up in the middle of a
                // link. The size includes the closing zero byte, hence the -1: bounded(9) picks
                // the indexes 0 to 8.
                const char alphabet[] = "ab:/ptth.";
                for (int i = 0; i < length; ++i)
                    text += QChar(alphabet[random.bounded(int(sizeof alphabet) - 1)]);
                return text;
            };
            // Lengths run from 0 to 39 before the optional scheme, so empty links occur too.
            const QString link1 = make(random.bounded(40));
            const QString link2 = make(random.bounded(40));
            QCOMPARE(MaskFinder::commonParts(link1, link2), literalRule(link1, link2));
        }
    }

    void longLinks()
    {
        // 10007 is prime, so the numbers do not repeat within this path and long stretches of it
        // occur just once.
        QString path;
        for (int i = 0; path.size() < 10000; ++i)
            path += QString::number(i * 7919 % 10007) + u'/';
        // The links differ in one character near the middle: position 5000 of the path is skipped
        // and replaced by 1 or 2. Each link is 17 + 5000 + 1 + 4980 = 9998 characters long.
        const QString link1 = "http://site.test/" + path.left(5000) + u'1' + path.mid(5001, 4980);
        const QString link2 = "http://site.test/" + path.left(5000) + u'2' + path.mid(5001, 4980);
        QCOMPARE(MaskFinder::commonParts(link1, link2), literalRule(link1, link2));
        QCOMPARE(MaskFinder::commonParts(link1, link1), QStringList{link1.mid(7)});
    }

    void colouredRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QList<MaskFinder::Range>>("expected");
        using R = MaskFinder::Range;
        // After a match the search goes on one character past its end. The match at 0 ends before
        // 2, so the next search starts at 3 and misses the "ab" at 2; in the row below, the one at
        // 3 is found.
        QTest::newRow("next search one past the end") << "abab" << QStringList{"ab"} << QList<R>{{0, 2}};
        QTest::newRow("further occurrence") << "ab.ab" << QStringList{"ab"} << QList<R>{{0, 2}, {3, 2}};
        // {0, 3} and {2, 2} share the character at 2 and become one range of four.
        QTest::newRow("overlapping parts merged") << "abcde" << QStringList{"abc", "cd"} << QList<R>{{0, 4}};
        QTest::newRow("empty part colours nothing") << "abc" << QStringList{""} << QList<R>{};
        QTest::newRow("not in the text") << "abc" << QStringList{"x"} << QList<R>{};
    }
    void colouredRanges()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QFETCH(QList<MaskFinder::Range>, expected);
        QCOMPARE(MaskFinder::colouredRanges(text, parts), expected);
    }

    // The last two columns are what redMask() must give for each box, one mark per character
    // without the line breaks.
    void window_data()
    {
        QTest::addColumn<QString>("link1");
        QTest::addColumn<QString>("link2");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("red1");
        QTest::addColumn<QString>("red2");
        QTest::newRow("two parts") << "abcdef"
                                   << "abcxef" << QStringList{"abc", "ef"} << "rrr.rr"
                                   << "rrr.rr";
        // The scheme stays uncoloured because it was removed from the part that is looked up in
        // the box.
        QTest::newRow("identical with scheme") << "http://s.test/a"
                                               << "http://s.test/a" << QStringList{"s.test/a"} << ".......rrrrrrrr"
                                               << ".......rrrrrrrr";
        QTest::newRow("abab") << "abab"
                              << "ab" << QStringList{"ab"} << "rr.."
                              << "rr";
        QTest::newRow("several lines") << "q\nsite"
                                       << "w\nxsite" << QStringList{"site"} << ".rrrr"
                                       << "..rrrr";
        QTest::newRow("only the scheme") << "http://"
                                         << "http://" << QStringList{""} << "......."
                                         << ".......";
        QTest::newRow("Cyrillic") << "http://сайт.рф/1"
                                  << "http://сайт.рф/2" << QStringList{"сайт.рф/"} << ".......rrrrrrrr."
                                  << ".......rrrrrrrr.";
        QTest::newRow("empty boxes") << ""
                                     << "" << QStringList() << ""
                                     << "";
    }
    void window()
    {
        QFETCH(QString, link1);
        QFETCH(QString, link2);
        QFETCH(QStringList, lines);
        QFETCH(QString, red1);
        QFETCH(QString, red2);
        TForm2 form;
        QTextEdit *box1 = child<QTextEdit>(&form, "RichEdit1");
        QTextEdit *box2 = child<QTextEdit>(&form, "RichEdit2");
        QPlainTextEdit *memo = child<QPlainTextEdit>(&form, "Memo1");
        box1->setPlainText(link1);
        box2->setPlainText(link2);
        // Text from before the click must be gone afterwards, as the expected lines do not include
        // it.
        memo->setPlainText("earlier\n");
        QTest::mouseClick(child<QPushButton>(&form, "Button1"), Qt::LeftButton);
        QCOMPARE(memoLines(memo->toPlainText()), lines);
        QCOMPARE(redMask(box1), red1);
        QCOMPARE(redMask(box2), red2);
        // Colouring may change formats but not the text itself.
        QCOMPARE(withoutBreaks(box1->toPlainText()), withoutBreaks(link1));
    }

    void colouringAccumulatesAndWindowBehaviour()
    {
        QWidget mainWindow;
        // The window disables this widget while it is shown and enables it again when it closes.
        // The pointer is cleared at the end of the test because the widget is a local.
        FormBase::setMainWindow(&mainWindow);
        TForm2 form;
        QCOMPARE(form.objectName(), QString("Form2"));
        QCOMPARE(form.windowTitle(), QString("Определение маски"));
        QCOMPARE(child<QPushButton>(&form, "Button1")->text(), QString("Определить"));
        QCOMPARE(child<QPushButton>(&form, "Button2")->text(), QString("Выход"));
        QVERIFY(child<QPlainTextEdit>(&form, "Memo1")->isReadOnly());
        form.showWindow();
        QVERIFY(!mainWindow.isEnabled());

        QTextEdit *box1 = child<QTextEdit>(&form, "RichEdit1");
        QTextEdit *box2 = child<QTextEdit>(&form, "RichEdit2");
        box1->setPlainText("abcdef");
        box2->setPlainText("abcxyz");
        QTest::mouseClick(child<QPushButton>(&form, "Button1"), Qt::LeftButton);
        QCOMPARE(redMask(box1), QString("rrr..."));
        // Edited boxes: the new parts are added to the earlier colouring.
        QTextCursor end(box2->document());
        end.movePosition(QTextCursor::End);
        // Inserted through a cursor, since setPlainText() would throw away the colouring that has
        // to survive.
        end.insertText("ef");
        QTest::mouseClick(child<QPushButton>(&form, "Button1"), Qt::LeftButton);
        QCOMPARE(redMask(box1), QString("rrr.rr"));
        QCOMPARE(redMask(box2), QString("rrr...rr"));
        // The memo lists the parts of the latest run alone, while the colouring builds up.
        QCOMPARE(memoLines(child<QPlainTextEdit>(&form, "Memo1")->toPlainText()), QStringList({"abc", "ef"}));

        QTest::mouseClick(child<QPushButton>(&form, "Button2"), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QVERIFY(mainWindow.isEnabled());
        FormBase::setMainWindow(nullptr);
    }
};

QTEST_MAIN(TestMaskFinder)
#include "tst_maskfinder.moc"
