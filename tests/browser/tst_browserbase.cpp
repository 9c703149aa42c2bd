// What every browser gets from the interface's base class, over the fake browser: the load
// time-out and the blocking forms of the document operations.
#include "fakebrowser.h"

#include "base/error.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The fake answers from fields the tests fill in and records what it was asked to do, and
// completions are sent by hand. This lets a test place a completion exactly before, after or
// instead of a time-out, without an engine or a server.
class TestBrowserBase : public QObject
{
    Q_OBJECT

    static constexpr int Timeout = 50;
    // Long enough for a time-out that should have fired to show.
    static constexpr int Quiet = 300;

    // Runs one blocking operation; the fake serves something for each.
    static void runBlocking(Browser &browser, int operation)
    {
        // The numbers are the same as in the rows of blockingFormsThrowTheErrorText_data; anything
        // from 5 up is the click.
        switch (operation) {
        case 0: browser.readyState(); break;
        case 1: browser.links(); break;
        case 2: browser.elementsByTagName("input"); break;
        case 3: browser.setElementValue("input", 0, "x"); break;
        case 4: browser.firstFormElements(); break;
        default: browser.clickFirstFormElement(0); break;
        }
    }

    // Two entries in each list, so index 0 and index 1 are both valid and an answer taken from the
    // wrong place is noticed.
    static void fill(FakeBrowser &browser)
    {
        browser.state = Browser::Interactive;
        browser.records = {{"http://a.test/1", ""}, {"http://a.test/2", "nofollow"}};
        browser.elements["input"] = {{"q", "old"}, {"other", ""}};
        browser.form = {{"INPUT", "text", "old"}, {"INPUT", "submit", "Go"}};
    }

private slots:
    // The time-out test expects a debug message of this category. With the category off the
    // message would not arrive, and the expectation would fail the test.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("sitelark.browser.debug=true")); }

    void timeOutStopsOnceAndDropsLateCompletions()
    {
        FakeBrowser browser;
        QSignalSpy timedOut(&browser, &Browser::loadTimedOut);
        QSignalSpy complete(&browser, &Browser::documentComplete);
        // Has to be set before the load. It also acts as a check: the test fails if no such
        // message appears.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("timed out.*http://a\\.test/"));
        browser.load("http://a.test/", Timeout);
        QVERIFY(timedOut.wait());
        QCOMPARE(timedOut.first().at(0).toString(), QString("http://a.test/"));
        QCOMPARE(browser.stops, 1);

        // Neither a frame's completion nor the top-level one may get through once the load has
        // been stopped.
        browser.complete(false, "http://a.test/frame.html");
        browser.complete();
        QCOMPARE(complete.size(), 0);
        // The dropped completions must not start the clock again either, so no second time-out or
        // stop follows.
        QVERIFY(!timedOut.wait(Quiet));
        QCOMPARE(browser.stops, 1);

        // The next navigation's completions are reported again.
        browser.navigate("http://b.test/");
        browser.complete();
        QCOMPARE(complete.size(), 1);
        QCOMPARE(complete.first().at(1).toString(), QString("http://b.test/"));
    }

    void whatEndsTheTimeOut_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("timedOutAddress"); // empty: no time-out
        QTest::newRow("top-level completion") << 0 << "";
        QTest::newRow("frame completion ends nothing") << 1 << "http://a.test/";
        QTest::newRow("new navigation") << 2 << "";
        QTest::newRow("stop") << 3 << "";
        QTest::newRow("new load: its own time-out") << 4 << "http://b.test/";
    }
    void whatEndsTheTimeOut()
    {
        QFETCH(int, action);
        QFETCH(QString, timedOutAddress);
        FakeBrowser browser;
        QSignalSpy timedOut(&browser, &Browser::loadTimedOut);
        browser.load("http://a.test/", Timeout);
        switch (action) {
        case 0: browser.complete(); break;
        case 1: browser.complete(false, "http://a.test/frame.html"); break;
        case 2: browser.navigate("http://b.test/"); break;
        case 3: browser.stop(); break;
        default: browser.load("http://b.test/", 2 * Timeout); break;
        }
        if (timedOutAddress.isEmpty()) {
            QVERIFY(!timedOut.wait(Quiet));
            return;
        }
        QVERIFY(timedOut.wait());
        // A further quiet period makes sure that the time-out is not repeated.
        QVERIFY(!timedOut.wait(Quiet));
        QCOMPARE(timedOut.size(), 1);
        QCOMPARE(timedOut.first().at(0).toString(), timedOutAddress);
    }

    void loadAndWait_data()
    {
        QTest::addColumn<int>("completion"); // 0 none, 1 top level, 2 frame only
        QTest::addColumn<bool>("completed");
        QTest::newRow("completes") << 1 << true;
        QTest::newRow("never completes") << 0 << false;
        QTest::newRow("only a frame completes") << 2 << false;
    }
    void loadAndWait()
    {
        QFETCH(int, completion);
        QFETCH(bool, completed);
        FakeBrowser browser;
        QSignalSpy timedOut(&browser, &Browser::loadTimedOut);
        // loadAndWait does not return until the load has ended, so the completion is put on a
        // timer first. It fires after 50 / 5 = 10 ms, well inside the time-out, and runs within
        // the nested wait.
        if (completion != 0)
            QTimer::singleShot(Timeout / 5, &browser, [&browser, completion] { browser.complete(completion == 1); });
        QCOMPARE(browser.loadAndWait("http://a.test/", Timeout), completed);
        QCOMPARE(browser.navigated, QStringList{"http://a.test/"});
        QCOMPARE(timedOut.size(), completed ? 0 : 1);
        // A frame's completion counts as none: the load still times out and is stopped once.
        QCOMPARE(browser.stops, completed ? 0 : 1);
    }

    void blockingFormsReturnTheAnswers()
    {
        FakeBrowser browser;
        fill(browser);
        QCOMPARE(browser.readyState(), int(Browser::Interactive));
        const QList<LinkRecord> links = browser.links();
        QCOMPARE(links.size(), 2);
        QCOMPARE(links[1].address, QString("http://a.test/2"));
        QCOMPARE(links[1].rel, QString("nofollow"));
        // Writes to the second input, so that reading the list again shows the new value at index
        // 1 and confirms that the index was passed on.
        browser.setElementValue("input", 1, "typed");
        QCOMPARE(browser.written, (QList<FakeBrowser::WrittenValue>{{"input", 1, "typed"}}));
        const QList<Browser::InputElement> inputs = browser.elementsByTagName("input");
        QCOMPARE(inputs.size(), 2);
        QCOMPARE(inputs[0].id, QString("q"));
        QCOMPARE(inputs[1].value, QString("typed"));
        const QList<Browser::FormElement> form = browser.firstFormElements();
        QCOMPARE(form.size(), 2);
        QCOMPARE(form[1].type, QString("submit"));
        QCOMPARE(form[1].value, QString("Go"));
        browser.clickFirstFormElement(1);
        QCOMPARE(browser.clicks, QList<int>{1});
    }

    void blockingFormsThrowTheErrorText_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("ready state") << 0;
        QTest::newRow("links") << 1;
        QTest::newRow("elements") << 2;
        QTest::newRow("write a value") << 3;
        QTest::newRow("first form") << 4;
        QTest::newRow("click") << 5;
    }
    void blockingFormsThrowTheErrorText()
    {
        QFETCH(int, operation);
        FakeBrowser browser;
        fill(browser);
        // The same call has to succeed first, so that the exception below can be put down to the
        // failure text alone.
        runBlocking(browser, operation); // served
        browser.failure = "Документ не ответил";
        try {
            runBlocking(browser, operation);
            QFAIL("no error");
        } catch (const Error &e) {
            // The text set in the fake must reach the caller unchanged, with nothing added.
            QCOMPARE(e.text(), browser.failure);
        }
    }
};

QTEST_MAIN(TestBrowserBase)
#include "tst_browserbase.moc"
