// The search flow over a fake browser: which completions harvest, and how failures end.
#include "widgets/linklistview.h"
#include "linkfinder/linksearch.h"
#include "scripteddialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Serves the links and the failures the test sets; completions are raised by the test.
class FakeBrowser : public Browser
{
public:
    QStringList navigated;
    QList<LinkRecord> records;
    QString failure;
    int stops = 0;

    void navigate(const QString &address) override { navigated << address; }
    void stop() override { ++stops; }
    QString locationUrl() const override { return navigated.value(navigated.size() - 1); }
    int readyState() override { return Complete; }
    void readLinks(LinksHandler handler) override { handler(failure.isEmpty() ? records : QList<LinkRecord>(), failure); }
    QList<InputElement> elementsByTagName(const QString &) override { return {}; }
    void setElementValue(const QString &, int, const QString &) override {}
    QList<FormElement> firstFormElements() override { return {}; }
    void clickFirstFormElement(int) override {}
};

} // namespace

class TestLinkSearch : public QObject
{
    Q_OBJECT

    QLineEdit address;
    QPushButton button;
    QListWidget list;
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
        emit fake->documentComplete(false, "http://site.test/frame.html");
        QVERIFY(!controlsEnabled());
        QCOMPARE(list.count(), 0);

        emit fake->documentComplete(true, "http://site.test/");
        QVERIFY(controlsEnabled());
        QCOMPARE(LinkListView::texts(&list), QStringList{"http://site.test/b"});

        // The page redirects itself: the new document is harvested over the whole list.
        fake->records = {{"http://other.test/", ""}, {"http://site.test/B", ""}};
        emit fake->documentComplete(true, "http://site.test/next");
        QCOMPARE(LinkListView::entries(&list),
                 QList<LinkEntry>({{"http://other.test/", Colors::MenuHighlight}, {"http://site.test/b", Colors::Black}}));
    }

    void failedHarvestIsReportedAndGivesTheControlsBack()
    {
        search->start();
        fake->failure = "Загруженный документ не является HTML-страницей";
        emit fake->documentComplete(true, "http://site.test/");
        QVERIFY(controlsEnabled());
        QCOMPARE(dialogs.texts(), QStringList{fake->failure});
    }

    void pageThatNeverCompletesTimesOut()
    {
        search->setLoadTimeout(200);
        QSignalSpy finished(search.get(), &LinkSearch::finished);
        search->start();
        QVERIFY(finished.wait(5000));
        QVERIFY(controlsEnabled());
        QCOMPARE(fake->stops, 1);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.texts().first().contains("не загрузилась"), qPrintable(dialogs.texts().first()));
        // A late completion of the abandoned page changes nothing.
        fake->records = {{"http://site.test/late", ""}};
        emit fake->documentComplete(true, "http://site.test/");
        QCOMPARE(list.count(), 0);
    }
};

QTEST_MAIN(TestLinkSearch)
#include "tst_linksearch.moc"
