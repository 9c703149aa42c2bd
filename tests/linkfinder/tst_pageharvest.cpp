// The page harvest over a fake browser: which completions harvest, and how failures end.
#include "fakebrowser.h"
#include "linkfinder/pageharvest.h"

#include <QSignalSpy>
#include <QTest>

using Entries = QList<LinkEntry>;

class TestPageHarvest : public QObject
{
    Q_OBJECT

    FakeBrowser *fake = nullptr;
    std::unique_ptr<PageHarvest> harvest;
    // Declared after harvest, so at the end it is destroyed before the object it watches.
    std::unique_ptr<QSignalSpy> finished;

    // The spy keeps signal arguments as variants, and the failure is the first one. A default
    // LoadFailure stands for success, as the comparisons below show.
    static LoadFailure failureOf(const QList<QVariant> &arguments) { return arguments.at(0).value<LoadFailure>(); }

    QStringList texts() const
    {
        QStringList result;
        for (const LinkEntry &entry : harvest->entries())
            result << entry.text;
        return result;
    }

private slots:
    void init()
    {
        fake = nullptr;
        harvest = std::make_unique<PageHarvest>(
            [this] {
                auto browser = std::make_unique<FakeBrowser>();
                fake = browser.get();
                return browser;
            },
            [] { return SearchOptions(); });
        finished = std::make_unique<QSignalSpy>(harvest.get(), &PageHarvest::finished);
    }

    void theBrowserIsCreatedOnFirstStart()
    {
        QCOMPARE(fake, nullptr);
        harvest->start("http://site.test/");
        QVERIFY(fake);
        QCOMPARE(fake->navigated, QStringList{"http://site.test/"});
    }

    void framesDoNotHarvestAndEveryTopLevelCompletionDoes()
    {
        // An entry from before the start gives the emptiness check below something to catch:
        // start() has to drop it.
        harvest->setEntries({{"left from the last search", Colors::Black}});
        harvest->start("http://site.test/");
        QVERIFY(harvest->entries().isEmpty());

        fake->records = {{"http://site.test/b", ""}};
        fake->complete(false, "http://site.test/frame.html");
        // A harvest may finish later, through the event loop. Without this pause the checks below
        // would pass even if one were under way.
        QTest::qWait(20);
        QCOMPARE(fake->linkReads, 0);
        QCOMPARE(finished->count(), 0);

        fake->complete(true, "http://site.test/");
        QTRY_COMPARE(finished->count(), 1);
        // takeFirst() also empties the spy, so the wait for a count of 1 after the next completion
        // cannot be met by this signal.
        QCOMPARE(failureOf(finished->takeFirst()), LoadFailure());
        QCOMPARE(texts(), QStringList{"http://site.test/b"});

        // The page redirects itself: the new document is harvested over the whole list, as its
        // owner has left it.
        harvest->setEntries(harvest->entries() + Entries{{"http://site.test/kept", Colors::Red}});
        fake->records = {{"http://other.test/", ""}, {"http://site.test/B", ""}};
        fake->complete(true, "http://site.test/next");
        QTRY_COMPARE(finished->count(), 1);
        // The new links are merged with the old entries in order of address. Unlike the rows of
        // the list widget, b and B both stay here, and the entry added by the owner keeps its red
        // colour and its default class.
        QCOMPARE(harvest->entries(),
                 Entries({{"http://other.test/", Colors::MenuHighlight, LinkClass::External},
                          {"http://site.test/b", Colors::Black, LinkClass::Internal},
                          {"http://site.test/B", Colors::Black, LinkClass::Internal},
                          {"http://site.test/kept", Colors::Red}}));
    }

    void failedHarvestEndsWithItsText()
    {
        harvest->start("http://site.test/");
        fake->failure = "Загруженный документ не является HTML-страницей";
        fake->complete(true, "http://site.test/");
        QTRY_COMPARE(finished->count(), 1);
        // The middle number is 0 here; the time-out test below has its limit in that place.
        QCOMPARE(failureOf(finished->takeFirst()), LoadFailure({LoadFailure::NotReadable, 0, fake->failure}));
        QVERIFY(harvest->entries().isEmpty());
    }

    // The engine completes a failed load with its own error page, which is never harvested.
    void failedLoadEndsWithoutHarvest()
    {
        // start() clears this entry and the error page must add none, so an empty list at the end
        // proves both.
        harvest->setEntries({{"http://site.test/kept", Colors::Black}});
        harvest->start("http://site.test/");
        fake->records = {{"chrome-error://chromewebdata/", ""}};
        fake->pageFailure = {LoadFailure::HostNotFound};
        fake->complete();
        QTRY_COMPARE(finished->count(), 1);
        QCOMPARE(failureOf(finished->takeFirst()), LoadFailure{LoadFailure::HostNotFound});
        QCOMPARE(fake->linkReads, 0);
        QVERIFY(harvest->entries().isEmpty());
    }

    void pageThatNeverCompletesTimesOut()
    {
        harvest->setLoadTimeout(200);
        harvest->start("http://site.test/");
        QVERIFY(finished->wait(5000));
        QCOMPARE(fake->stops, 1);
        const LoadFailure failure = failureOf(finished->takeFirst());
        // The failure carries the limit in milliseconds, and reason() turns it into seconds: 200
        // becomes 0.2.
        QCOMPARE(failure, LoadFailure({LoadFailure::TimedOut, 200, {}}));
        QCOMPARE(failure.reason(), QString("страница не загрузилась за 0.2 с"));
        // A late completion of the abandoned page changes nothing.
        fake->records = {{"http://site.test/late", ""}};
        fake->complete(true, "http://site.test/");
        // Gives a wrongly started harvest time to show itself before the checks that nothing has
        // changed.
        QTest::qWait(20);
        QVERIFY(harvest->entries().isEmpty());
        QCOMPARE(fake->linkReads, 0);
        QCOMPARE(finished->count(), 0);
    }
};

// No widgets are involved, so a core application without a GUI is enough to run the event loop.
QTEST_GUILESS_MAIN(TestPageHarvest)
#include "tst_pageharvest.moc"
