// The search flow over a fake browser: which completions harvest, and how failures end.
#include "widgets/linklistview.h"
#include "linkfinder/linksearch.h"
#include "fakebrowser.h"
#include "scripteddialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The three widgets live as long as the test object and are shared by its tests, so whatever one
// test leaves in them is still there in the next unless init() resets it.
class TestLinkSearch : public QObject
{
    Q_OBJECT

    QLineEdit address;
    QPushButton button;
    QListWidget list;
    // Borrowed: the browser itself is handed over to the search by the factory in init(). Null
    // means that the factory has not run yet.
    FakeBrowser *fake = nullptr;
    std::unique_ptr<LinkSearch> search;
    ScriptedDialogs dialogs;

    bool controlsEnabled() const { return button.isEnabled() && address.isEnabled(); }

private slots:
    void init()
    {
        fake = nullptr;
        address.setText("http://site.test");
        search = std::make_unique<LinkSearch>(
            LinkSearch::Controls{&address, &button, &list}, [] { return SearchOptions(); }, [this] {
                auto browser = std::make_unique<FakeBrowser>();
                // The raw pointer has to be taken here, because returning moves the unique_ptr
                // away.
                fake = browser.get();
                return browser;
            });
        dialogs.messages.clear();
    }

    void emptyAddressStartsNothing()
    {
        address.setText("");
        search->start();
        QVERIFY(controlsEnabled());
        QCOMPARE(fake, nullptr); // the browser was not even created
    }

    void framesDoNotHarvestAndEveryTopLevelCompletionDoes()
    {
        list.addItem("left from the last search");
        search->start();
        QCOMPARE(fake->navigated, QStringList{"http://site.test/"});
        QCOMPARE(address.text(), QString("http://site.test/"));
        QVERIFY(!controlsEnabled());
        QCOMPARE(list.count(), 0);

        fake->records = {{"http://site.test/b", ""}};
        fake->complete(false, "http://site.test/frame.html");
        QVERIFY(!controlsEnabled());
        QCOMPARE(list.count(), 0);
        QCOMPARE(fake->linkReads, 0);

        fake->complete(true, "http://site.test/");
        // QTRY_VERIFY runs the event loop while it waits, so the harvest may end after complete()
        // has returned.
        QTRY_VERIFY(controlsEnabled());
        QCOMPARE(LinkListView::texts(&list), QStringList{"http://site.test/b"});

        // The page redirects itself: the new document is harvested over the whole list.
        fake->records = {{"http://other.test/", ""}, {"http://site.test/B", ""}};
        fake->complete(true, "http://site.test/next");
        // The two harvests read three links: b, then other.test and B. Two rows remain, as b and B
        // differ in letter case alone and end as one row, spelled b.
        QTRY_COMPARE(LinkListView::entries(&list), QList<LinkEntry>({{"http://other.test/", Colors::MenuHighlight},
                                                                     {"http://site.test/b", Colors::Black}}));
    }

    void failedHarvestIsReportedAndGivesTheControlsBack()
    {
        search->start();
        fake->failure = "Загруженный документ не является HTML-страницей";
        fake->complete(true, "http://site.test/");
        QTRY_VERIFY(controlsEnabled());
        QCOMPARE(dialogs.texts(), QStringList{fake->failure});
    }

    void pageThatNeverCompletesTimesOut()
    {
        search->setLoadTimeout(200);
        // The spy is attached before start(), so that no signal can slip by it.
        QSignalSpy finished(search.get(), &LinkSearch::finished);
        search->start();
        // The 5000 ms are just an upper bound for the wait; the signal is due after about 200 ms.
        QVERIFY(finished.wait(5000));
        QVERIFY(controlsEnabled());
        QCOMPARE(fake->stops, 1);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.texts().first().contains("не загрузилась"), qPrintable(dialogs.texts().first()));
        // A late completion of the abandoned page changes nothing.
        fake->records = {{"http://site.test/late", ""}};
        fake->complete(true, "http://site.test/");
        QCOMPARE(list.count(), 0);
        QCOMPARE(fake->linkReads, 0);
    }
};

QTEST_MAIN(TestLinkSearch)
#include "tst_linksearch.moc"
