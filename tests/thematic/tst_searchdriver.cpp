// The search run over a fake search engine: the order of its steps, waits and pauses, the pages
// it asks for, its progress, and how a changed or silent engine ends it.
#include "fakesearchengine.h"

#include "base/error.h"
#include "thematic/searchdriver.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestSearchDriver : public QObject
{
    Q_OBJECT

    FakeSearchEngine *engine = nullptr;
    std::unique_ptr<SearchDriver> driver;

    // Runs and returns the error text, empty when the run ended well.
    QString run(int depth, const QString &query = QStringLiteral("сайты о саде"))
    {
        try {
            driver->Work(SearchRequest::checked(query, depth));
        } catch (const Error &e) {
            return e.text();
        }
        return QString();
    }

private slots:
    void initTestCase() { qputenv("SITELARK_SEARCH_START_URL", FakeSearchEngine::StartUrl.toUtf8()); }

    void init()
    {
        qputenv("SITELARK_SITE_URL", "http://maker.test/");
        driver = std::make_unique<SearchDriver>([this] {
            auto browser = std::make_unique<FakeSearchEngine>();
            engine = browser.get();
            return browser;
        });
        driver->browser();
        // Pauses pass at once and show in the log.
        driver->setPause([this](int ms) { engine->log << QStringLiteral("pause %1").arg(ms); });
        driver->setWaitTimeout(2000);
    }

    // The steps in their order: scripts off, start page, every box with id "text" typed, pause,
    // the search button (and only it) clicked, pause, harvest, further pages with their pauses,
    // scripts on. The result page completes before the click has answered: the flag is cleared
    // before the click, or this run would wait for its time-out.
    void stepsInOrder()
    {
        engine->startInputs = {{"header", ""}, {"text", ""}, {"other", ""}, {"text", ""}};
        engine->startForm = {{"INPUT", "text", ""},        {"INPUT", "submit", "Поиск"}, {"BUTTON", "submit", "Найти"},
                             {"INPUT", "button", "Найти"}, {"INPUT", "submit", "найти"}, {"INPUT", "submit", "Найти"}};
        QCOMPARE(run(2), QString());
        const QString results = FakeSearchEngine::ResultsUrl + "сайты о саде";
        const QStringList expected{
            "scripts off",
            "navigate http://search.test/",
            "type 1 сайты о саде",
            "type 3 сайты о саде",
            "pause 2000",
            "click 5",
            "pause 2000",
            "links " + results,
            "navigate " + results + "&p=1",
            "pause 1500",
            "links " + results + "&p=1",
            "navigate " + results + "&p=2", // the base address read once: no "&p=1" left in it
            "pause 1500",
            "links " + results + "&p=2",
            "scripts on",
        };
        QCOMPARE(engine->log, expected);
    }

    // Only the pages and progress of the depth; a depth below 1 harvests the first page alone.
    void pagesAndProgress_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<QList<int>>("progress");
        QTest::newRow("1") << 1 << QList<int>{100};
        QTest::newRow("3") << 3 << QList<int>{33, 66, 100};
        QTest::newRow("7") << 7 << QList<int>{14, 28, 42, 56, 70, 84, 100};
        QList<int> twoHundred(199, 0);
        twoHundred << 100;
        QTest::newRow("200: a step of 0") << 200 << twoHundred;
        QTest::newRow("negative") << -2 << QList<int>{};
    }
    void pagesAndProgress()
    {
        QFETCH(int, depth);
        QFETCH(QList<int>, progress);
        QSignalSpy progressSpy(driver.get(), &SearchDriver::pageProgress);
        QSignalSpy harvested(driver.get(), &SearchDriver::harvested);
        QCOMPARE(run(depth), QString());
        QList<int> shown;
        for (const QList<QVariant> &signal : std::as_const(progressSpy))
            shown << signal.at(0).toInt();
        QCOMPARE(shown, progress);

        const QString results = FakeSearchEngine::ResultsUrl + "сайты о саде";
        QStringList pages{FakeSearchEngine::StartUrl};
        QStringList sites{"http://site0.test/"};
        for (int k = 1; k <= depth; ++k) {
            pages << results + "&p=" + QString::number(k);
            sites << "http://site" + QString::number(k) + ".test/";
        }
        QCOMPARE(engine->navigated, pages);
        QCOMPARE(harvested.count(), 1);
        QCOMPARE(harvested.first().at(0).toStringList(), sites);
        QCOMPARE(driver->workingList(), sites);
    }

    // A depth of 0 is refused before any page is asked for.
    void depthZeroRefused()
    {
        QCOMPARE(run(0),
                 QString::fromUtf8("Глубина поиска не может быть равна 0: укажите, сколько страниц результатов "
                                   "просмотреть после первой."));
        QCOMPARE(engine->navigated, QStringList());
    }

    // The filter, then the repeats, then one address per site, over every page together.
    void harvestKeepsOneAddressPerSite()
    {
        engine->results = [](int page) -> QList<LinkRecord> {
            if (page == 0)
                return {{"http://www.k.test/", ""},
                        {"https://yandex.ru/clck/jsredir?from=yandex.ru", ""},
                        {"http://site.test/?ref=yandex.ru", ""},
                        {"http://Upper.test/", ""},
                        {"http://mc.ya.ru/", ""},
                        {"http://maker.test/progs/links.html", ""},
                        {"https://secure.test/a", ""}};
            return {{"http://k.test/", ""},
                    {"http://upper.test/", ""},
                    {"http://ya.ru/", ""},
                    {"https://secure.test/b", ""},
                    {"http://www.Upper.test/x", ""}};
        };
        QCOMPARE(run(1), QString());
        // upper.test goes as a repeat of Upper.test, www.Upper.test by Upper.test's key, www.k.test by
        // the later k.test's key; secure addresses have no key.
        QCOMPARE(driver->workingList(),
                 QStringList({"http://Upper.test/", "https://secure.test/a", "http://k.test/", "http://ya.ru/",
                              "https://secure.test/b"}));
    }

    void noLinksGiveAnEmptyList()
    {
        engine->results = [](int) { return QList<LinkRecord>(); };
        QSignalSpy harvested(driver.get(), &SearchDriver::harvested);
        QCOMPARE(run(2), QString());
        QCOMPARE(harvested.count(), 1);
        QVERIFY(harvested.first().at(0).toStringList().isEmpty());
    }

    // wait-ready reads the state until the page is ready, and nothing is typed before.
    void waitsUntilTheStartPageIsReady()
    {
        engine->startCompletes = false;
        QTimer::singleShot(150, engine, [this] {
            engine->log << "ready";
            engine->state = Browser::Complete;
        });
        QCOMPARE(run(1), QString());
        QCOMPARE(engine->log.mid(1, 3), QStringList({"navigate http://search.test/", "ready", "type 1 сайты о саде"}));
    }

    // A changed, blocked or silent engine ends the run at once with a message that says what is
    // missing, and page scripts are on again.
    void brokenEngineEndsTheRun_data()
    {
        using Inputs = QList<Browser::InputElement>;
        using Form = QList<Browser::FormElement>;
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<Form>("form");
        QTest::addColumn<int>("never");
        QTest::addColumn<int>("failure"); // a LoadFailure::Kind every page load ends with
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("pauses");
        const int loads = LoadFailure::None;
        const Inputs box{{"text", ""}};
        const Form button{{"INPUT", "submit", "Найти"}};
        const QString results = FakeSearchEngine::ResultsUrl + "сайты о саде";
        QTest::newRow("no box") << Inputs{{"q", ""}} << button << 0 << loads
                                << "На странице поисковика http://search.test/ нет поля запроса" << 0;
        QTest::newRow("captcha: a form without the box")
            << Inputs{{"rep", ""}} << button << 0 << loads << "нет поля запроса" << 0;
        QTest::newRow("no button") << box << Form{{"INPUT", "submit", "Search"}} << 0 << loads
                                   << "На странице поисковика http://search.test/ нет кнопки \"Найти\"" << 1;
        QTest::newRow("no form") << box << Form{} << 0 << loads << "нет кнопки \"Найти\"" << 1;
        QTest::newRow("start page fails to load")
            << box << button << 0 << int(LoadFailure::ConnectionRefused)
            << "Не удалось загрузить страницу поисковика http://search.test/: сервер отклонил соединение" << 0;
        QTest::newRow("start page never ready")
            << box << button << 1 << loads
            << "Не удалось загрузить страницу поисковика http://search.test/: страница не загрузилась за 0.3 с" << 0;
        QTest::newRow("result page never completes")
            << box << button << 2 << loads
            << "Не удалось загрузить страницу поисковика (результаты запроса со страницы http://search.test/): "
               "страница не загрузилась за 0.3 с"
            << 1;
        QTest::newRow("further page never completes")
            << box << button << 3 << loads
            << "Не удалось загрузить страницу поисковика " + results + "&p=1: страница не загрузилась за 0.3 с" << 2;
    }
    void brokenEngineEndsTheRun()
    {
        QFETCH(QList<Browser::InputElement>, inputs);
        QFETCH(QList<Browser::FormElement>, form);
        QFETCH(int, never);
        QFETCH(int, failure);
        QFETCH(QString, message);
        QFETCH(int, pauses);
        engine->pageFailure = {LoadFailure::Kind(failure)};
        engine->startInputs = inputs;
        engine->startForm = form;
        engine->startCompletes = never != 1;
        engine->resultsComplete = never == 0;
        if (never == 3) // the first result page completes, the further one does not
            engine->results = [this](int page) {
                engine->resultsComplete = page == 0;
                return QList<LinkRecord>{};
            };
        driver->setWaitTimeout(300);
        QSignalSpy harvested(driver.get(), &SearchDriver::harvested);

        const QString error = run(1);
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(engine->log.filter("pause").size(), pauses);
        QCOMPARE(engine->log.constLast(), "scripts on");
        QVERIFY(engine->scriptsEnabled());
        QCOMPARE(harvested.count(), 0);
        if (never == 0)
            QVERIFY(engine->clicks.isEmpty());
        else
            QCOMPARE(engine->stops, 1); // the page that does not come is stopped
    }

    void documentErrorEndsTheRunWithItsText()
    {
        engine->results = [this](int) {
            engine->failure = "Загруженный документ не является HTML-страницей";
            return QList<LinkRecord>{};
        };
        QCOMPARE(run(1), engine->failure);
        QCOMPARE(engine->log.constLast(), "scripts on");
    }

    // Scripts are off from before the start page until the end of the harvest.
    void scriptsOffDuringTheRun()
    {
        QList<bool> during;
        driver->setPause([&](int) { during << engine->scriptsEnabled(); });
        QCOMPARE(run(2), QString());
        QCOMPARE(during, QList<bool>({false, false, false, false}));
        QVERIFY(engine->scriptsEnabled());
    }

    // The real pause lets the event loop run and keeps its length.
    void realPauseKeepsItsLength()
    {
        driver->setPause({});
        QElapsedTimer timer;
        timer.start();
        bool ran = false;
        QTimer::singleShot(100, driver.get(), [&] { ran = true; });
        QCOMPARE(run(-1), QString());
        QVERIFY(ran);
        QVERIFY2(timer.elapsed() >= SearchDriver::PauseAfterQuery + SearchDriver::PauseAfterFirstPage,
                 qPrintable(QString::number(timer.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestSearchDriver)
#include "tst_searchdriver.moc"
