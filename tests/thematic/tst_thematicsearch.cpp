// The thematic search end to end: the whole program, its own engine page and a search engine on
// 127.0.0.1. One run keeps the real pauses; the others shorten them.
#include "scripteddialogs.h"
#include "searchenginesite.h"
#include "testprogram.h"
#include "testwidgets.h"

#include "thematic/ui/genthematic.h"
#include "widgets/linklistwidget.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using TestWidgets::child;
using Searches = std::vector<SearchEngineSite::Search>;

namespace {

LinkListWidget *results()
{
    return child<LinkListWidget>(Form8, "ListBox1");
}
// One disabled control out of the six makes this false, so true means that all of them are usable
// again, while false during a run says just that some input is locked.
bool inputsEnabled()
{
    for (const char *name : {"Button1", "Edit1", "SpinEdit1", "CheckBox1", "CheckBox2", "Button2"}) {
        if (!child<QWidget>(Form8, name)->isEnabled())
            return false;
    }
    return true;
}
// click() runs the button's handler before it returns, and the tests read the list, the dialogs
// and the recorded searches straight afterwards, so they count on the whole run being over by
// then.
void search(const QString &query, int depth)
{
    child<QLineEdit>(Form8, "Edit1")->setText(query);
    child<QSpinBox>(Form8, "SpinEdit1")->setValue(depth);
    child<QPushButton>(Form8, "Button1")->click();
}
QStringList addresses(Browser &browser)
{
    QStringList list;
    for (const LinkRecord &link : browser.links())
        list << link.address;
    return list;
}

} // namespace

// One program and one engine site serve all the tests, so init() has to put the shared settings
// back between them.
class TestThematicSearch : public QObject
{
    Q_OBJECT

    SearchEngineSite site;
    ScriptedDialogs dialogs;
    std::unique_ptr<TestProgram> program;

    // Takes effect at the next search: the program is built before brokenStartPage changes the
    // path, so the tests rely on the variable being read again for a run.
    void startAt(const QString &path) { qputenv("SITELARK_SEARCH_START_URL", site.url(path).toUtf8()); }

private slots:
    void initTestCase()
    {
        qputenv("SITELARK_SITE_URL", "");
        program = std::make_unique<TestProgram>();
        TestProgram::askFor(Form8, "Yandex1");
    }
    void cleanupTestCase() { program.reset(); }

    // Qt Test calls this before each test function and each data row. It undoes what an earlier
    // row left behind, such as another start path, a replaced result generator or the 3 s timeout.
    void init()
    {
        startAt("/");
        site.setResults(SearchEngineSite::defaultResults);
        site.clearSearches();
        dialogs.messages.clear();
        // A pause that returns at once. An empty function instead, as in
        // wholeRunWithTheRealPauses, brings back the driver's own pauses.
        Form8->searchDriver().setPause([](int) {});
        Form8->searchDriver().setWaitTimeout(SearchDriver::DefaultWaitTimeout);
    }

    // Query typed, button pressed, pages 1 to 3 in order with the real pauses, scripts off during
    // the run and on after it, one address per site; the window closed during the run only hides.
    void wholeRunWithTheRealPauses()
    {
        Form8->searchDriver().setPause({});
        Form1->findChild<QAction *>("Yandex1")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Form8));
        QProgressBar *pages = child<QProgressBar>(Form8, "ProgressBar1");
        QList<int> progress;
        QList<bool> scriptsDuring;
        QList<bool> inputsDuring;
        // valueChanged arrives in the middle of click(), so the state during the run can be
        // sampled here. Closing the window here also checks that the run goes on, since two more
        // values must follow the first.
        const auto during = connect(pages, &QProgressBar::valueChanged, Form8, [&](int value) {
            progress << value;
            scriptsDuring << Form8->WebBrowser1()->scriptsEnabled();
            inputsDuring << inputsEnabled();
            Form8->close();
        });
        QElapsedTimer timer;
        timer.start();
        search("сайты о саде", 3);
        const qint64 elapsed = timer.elapsed();
        // The lambda refers to locals of this function and its context Form8 outlives them, so a
        // later run would write to dead lists.
        disconnect(during);

        QCOMPARE(dialogs.texts(), QStringList());
        QVERIFY2(elapsed >= 8500, qPrintable(QString::number(elapsed)));
        const std::string query = "сайты о саде";
        // Page 0 is the answer to the submitted form, so a depth of 3 means four requests.
        QCOMPARE(site.searches(), Searches({{query, 0}, {query, 1}, {query, 2}, {query, 3}}));
        // Percent of the depth, rounded down: 1 of 3 gives 33, 2 of 3 gives 66. Page 0 does not
        // move the bar.
        QCOMPARE(progress, QList<int>({33, 66, 100}));
        QCOMPARE(scriptsDuring, QList<bool>(3, false));
        QCOMPARE(inputsDuring, QList<bool>(3, false));
        QStringList expected;
        for (int n = 0; n <= 3; ++n)
            expected << QStringLiteral("http://site%1-a.test/").arg(n)
                     << QStringLiteral("http://www.site%1-b.test/x?y=1").arg(n);
        QCOMPARE(results()->texts(), expected);
        QVERIFY(!Form8->isVisible());
        QCOMPARE(child<QProgressBar>(Form8, "ProgressBar2")->value(), 1);
        QCOMPARE(child<QProgressBar>(Form8, "ProgressBar2")->maximum(), 1);
        QVERIFY(inputsEnabled());

        // Scripts run again in the window's page.
        Browser *page = Form8->WebBrowser1();
        QVERIFY(page->scriptsEnabled());
        QVERIFY(page->loadAndWait(site.url("/scripted.html"), 30000));
        QVERIFY(addresses(*page).contains("http://scripted.test/"));
    }

    // A start page without a part of the search form, or one that never completes, ends the run
    // with a message that says so; the page stays loaded, scripts are on, the window is usable.
    void brokenStartPage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("no form") << "/noform/"
                                 << "нет кнопки \"Найти\" в первой форме";
        QTest::newRow("no box") << "/nobox/"
                                << "нет поля запроса";
        QTest::newRow("no button") << "/nobutton/"
                                   << "нет кнопки \"Найти\" в первой форме";
        QTest::newRow("captcha: a form without the box") << "/captcha/"
                                                         << "нет поля запроса";
        // The 3 s in this text is the timeout that brokenStartPage sets, so the two must change
        // together.
        QTest::newRow("never completes") << "/hang/"
                                         << "Не удалось загрузить страницу поисковика " + site.url("/hang/")
                + ": страница не загрузилась за 3 с";
        QTest::newRow("404") << "/missing/"
                             << "Не удалось загрузить страницу поисковика " + site.url("/missing/")
                + ": сервер ответил кодом HTTP 404";
    }
    void brokenStartPage()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        startAt(path);
        Form8->searchDriver().setWaitTimeout(3000);
        search("запрос", 1);
        QCOMPARE(dialogs.messages.size(), 1);
        const QString text = dialogs.messages.first().text;
        QVERIFY2(text.contains(message) && text.contains(site.url(path)), qPrintable(text));
        QVERIFY(site.searches().empty());
        QVERIFY(inputsEnabled());
        QCOMPARE(child<QProgressBar>(Form8, "ProgressBar2")->value(), 0);
        QVERIFY(Form8->WebBrowser1()->scriptsEnabled());
        QCOMPARE(Form8->WebBrowser1()->locationUrl(), site.url(path));
    }

    // What the result pages hold reaches the list as the filter and the reductions leave it.
    void resultPages_data()
    {
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no links") << QStringList() << QStringList();
        QStringList many;
        for (int i = 0; i < 10000; ++i)
            many << QStringLiteral("http://s%1.test/").arg(i);
        QTest::newRow("10,000 links") << many << many;
        // The filter looks at the whole address: a text in the query drops the first link and one
        // inside the host drops the second, while the bare ya.ru stays.
        QTest::newRow("engine texts in a query and inside a host")
            << QStringList{"http://a.test/?r=yandex.ru", "http://mc.ya.ru/", "http://ya.ru/"}
            << QStringList{"http://ya.ru/"};
        // The three spellings count as one site; the first link wins and its host is listed in
        // lower case.
        QTest::newRow("hosts differing only in letter case")
            << QStringList{"http://Case.test/", "http://case.test/", "http://CASE.test/x"}
            << QStringList{"http://case.test/"};
        // Two https addresses of one host both stay, unlike the http ones in the row above.
        QTest::newRow("secure addresses") << QStringList{"https://s.test/a", "https://s.test/b"}
                                          << QStringList{"https://s.test/a", "https://s.test/b"};
        // SCRIPT is no address but a marker that makes resultPages put a script into the page. Its
        // link must be missing from the list, because scripts are off during the run.
        QTest::newRow("script-added links") << QStringList{"http://a.test/", "SCRIPT"} << QStringList{"http://a.test/"};
    }
    void resultPages()
    {
        QFETCH(QStringList, links);
        QFETCH(QStringList, expected);
        std::vector<std::string> body;
        bool scripted = false;
        for (const QString &link : std::as_const(links)) {
            if (link == "SCRIPT")
                scripted = true;
            else
                body.push_back(link.toStdString());
        }
        // A depth of 1 asks for pages 0 and 1, so page 1 is left without links. The captures are
        // copies because the site keeps this function after the test has returned.
        site.setResults([body, scripted](const std::string &, int page) {
            if (page != 0)
                return SearchEngineSite::linksPage({});
            std::string html = SearchEngineSite::linksPage(body);
            // The page must contain a closing body tag, since insert() throws when rfind() finds
            // nothing.
            if (scripted)
                html.insert(html.rfind("</body>"), SearchEngineSite::scriptedLink);
            return html;
        });
        search("q", 1);
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(results()->texts(), expected);
        QVERIFY(inputsEnabled());
    }
};

QTEST_MAIN(TestThematicSearch)
#include "tst_thematicsearch.moc"
