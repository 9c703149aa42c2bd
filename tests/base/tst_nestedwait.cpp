// The nested wait: how each way of ending it (done before, during or never; progress; a late
// done) ends it, and the answer wait built on it.
#include "base/nestedwait.h"

#include <QTest>

class TestNestedWait : public QObject
{
    Q_OBJECT

private slots:
    void endings_data()
    {
        QTest::addColumn<int>("doneAfterMs"); // -2: before the wait, -1: never
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<bool>("finished");
        // The time-out is 0 here, so a done given beforehand must win over a wait that would end
        // at once.
        QTest::newRow("done before the wait") << -2 << 0 << true;
        QTest::newRow("done during the wait") << 10 << 5000 << true;
        QTest::newRow("no time-out") << 10 << -1 << true;
        QTest::newRow("timed out") << -1 << 20 << false;
    }

    void endings()
    {
        QFETCH(int, doneAfterMs);
        QFETCH(int, timeoutMs);
        QFETCH(bool, finished);
        NestedWait wait(timeoutMs);
        // Calls the handler before exec() runs: the wait must remember it, as no event loop is
        // there to be ended yet.
        if (doneAfterMs == -2)
            wait.done()();
        else if (doneAfterMs >= 0)
            QTimer::singleShot(doneAfterMs, [done = wait.done()] { done(); });
        QCOMPARE(wait.exec(), finished);
    }

    void progressPostponesTheTimeOut()
    {
        NestedWait wait(150);
        QTimer progress;
        // A restart every 50 ms keeps the 150 ms time-out from running out until done comes at 600
        // ms.
        QObject::connect(&progress, &QTimer::timeout, [&] { wait.restartTimeout(); });
        progress.start(50);
        QTimer::singleShot(600, [done = wait.done()] { done(); }); // four time-outs later
        QVERIFY(wait.exec());
    }

    void lateDoneIsHarmless()
    {
        // On the heap so that it can be made from the wait and still outlive it. The inner block
        // ends the wait before the late call.
        NestedWait::Done *late = nullptr;
        {
            NestedWait wait(10);
            late = new NestedWait::Done(wait.done());
            QVERIFY(!wait.exec());
        }
        (*late)(); // the wait and its loop are gone
        delete late;
    }

    void answers()
    {
        // Gives an operation that answers 5 ms later. Everything is captured by value, because the
        // handler runs after these calls have returned.
        const auto answerLater = [](int value, QString error) {
            return [=](auto handler) { QTimer::singleShot(5, [=] { handler(value, error); }); };
        };
        QCOMPARE(waitForAnswer<int>(answerLater(7, QString())), 7);
        // An error text that is not empty becomes an exception, and the value 0 is dropped.
        QVERIFY_THROWS_EXCEPTION(Error, waitForAnswer<int>(answerLater(0, "broken")));
        try {
            // Never calls its handler, so after 20 ms the third argument becomes the text of the
            // error.
            waitForAnswer<int>([](auto) {}, 20, "no answer");
            QFAIL("an operation that never answers must time out");
        } catch (const Error &e) {
            QCOMPARE(e.text(), QString("no answer"));
        }
    }
};

QTEST_GUILESS_MAIN(TestNestedWait)
#include "tst_nestedwait.moc"
