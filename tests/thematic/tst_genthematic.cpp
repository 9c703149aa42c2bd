// The thematic search window over a fake search engine: its controls, Start's checks, the run's
// progress and inputs, recovery after an error, the result list's operations and the saved file.
#include "fakesearchengine.h"
#include "scripteddialogs.h"
#include "testfiles.h"
#include "testwidgets.h"

#include "thematic/searchdriver.h"
#include "thematic/ui/genthematic.h"
#include "widgets/linklistwidget.h"
#include "widgets/shell.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using TestWidgets::child;

// Drives the search window as a user would, through named child widgets and simulated clicks,
// while a fake engine stands in for the web page. Before each test init builds a new window whose
// browser factory records its product in engine, so engine is null until a run or WebBrowser1
// first needs the page. Message boxes and file dialogs go through dialogs, and addresses sent to
// the system land in opened. Both keep their records across tests unless init or cleanup clears
// them.
class TestGenThematic : public QObject
{
    Q_OBJECT

    ScriptedDialogs dialogs;
    // Shared by the whole class and removed with the test object. The save test counts the files
    // in it, so another test that wrote here would break that count.
    QTemporaryDir dir;
    std::unique_ptr<TForm8> form;
    // Not owned: the factory hands ownership over with the returned pointer. It dangles from
    // cleanup's form.reset() until init sets it to null again.
    FakeSearchEngine *engine = nullptr;
    // Counts factory calls, which is how the tests tell that the page is made late and then
    // reused.
    int browsersMade = 0;
    QList<QUrl> opened;

    template <class T> T *get(const char *name) { return child<T>(form.get(), name); }
    LinkListWidget *list() { return get<LinkListWidget>("ListBox1"); }
    QPushButton *start() { return get<QPushButton>("Button1"); }
    QMenu *popupMenu() { return get<QMenu>("PopupMenu1"); }
    // Reads the six inputs in a fixed order. The callers compare with lists of exactly six values,
    // so a name added here needs a change in each of them.
    QList<bool> inputsEnabled()
    {
        QList<bool> result;
        for (const char *name : {"Button1", "Edit1", "SpinEdit1", "CheckBox1", "CheckBox2", "Button2"})
            result << get<QWidget>(name)->isEnabled();
        return result;
    }
    void fill(const QStringList &texts)
    {
        QList<LinkEntry> entries;
        for (const QString &text : texts)
            entries.append({text, Colors::Black});
        list()->setEntries(entries);
    }
    QPoint rowCentre(int row) { return list()->visualItemRect(list()->item(row)).center(); }
    // A failed QTRY_VERIFY returns from this helper only, so the calling test goes on after the
    // failure is recorded. The menu is closed again so that the next click reaches the list; tests
    // then trigger the actions directly.
    void rightClick(QPoint pos)
    {
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, pos);
        QTRY_VERIFY(popupMenu()->isVisible());
        popupMenu()->close();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Set before the first window exists, so that runs start at the page the fake engine
        // knows.
        qputenv("SITELARK_SEARCH_START_URL", FakeSearchEngine::StartUrl.toUtf8());
        qputenv("SITELARK_SITE_URL", "");
        Shell::setOpener([this](const QUrl &url) { opened << url; });
    }
    // The opener captures this, so it must be replaced before the test object goes away.
    void cleanupTestCase() { Shell::setOpener({}); }

    void init()
    {
        browsersMade = 0;
        engine = nullptr;
        opened.clear();
        dialogs.messages.clear();
        // The raw pointer is taken before the browser is returned, because afterwards only the new
        // owner has it.
        form = std::make_unique<TForm8>([this] {
            ++browsersMade;
            auto browser = std::make_unique<FakeSearchEngine>();
            engine = browser.get();
            return browser;
        });
        // Without this each run would sit through the driver's real pauses. Tests that want to
        // look inside a run put their own function here.
        form->searchDriver().setPause([](int) {});
        form->show();
        // The visibility checks and the clicks need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void controlsAndCaptions()
    {
        QCOMPARE(form->objectName(), "Form8");
        QCOMPARE(form->windowTitle(), "Поиск тематических сайтов");
        QCOMPARE(get<QLabel>("Label1")->text(), "Поисковики:");
        QCOMPARE(get<QLabel>("Label2")->text(), "Запрос:");
        QCOMPARE(get<QLabel>("Label3")->text(), "Глубина поиска:");
        QCOMPARE(get<QCheckBox>("CheckBox1")->text(), "Google");
        QVERIFY(!get<QCheckBox>("CheckBox1")->isVisible());
        QVERIFY(!get<QCheckBox>("CheckBox1")->isChecked());
        QCOMPARE(get<QCheckBox>("CheckBox2")->text(), "Yandex");
        QVERIFY(get<QCheckBox>("CheckBox2")->isChecked());
        QSpinBox *depth = get<QSpinBox>("SpinEdit1");
        QCOMPARE(depth->value(), 10);
        // Two separate defaults that have to agree: a change to the spin box alone fails here.
        QCOMPARE(SearchDriver::DefaultDepth, depth->value()); // the command line's depth
        // The spin box must let 0 and negative numbers through: 0 is refused by Start with a
        // message, and a negative depth is a valid request.
        QVERIFY(depth->minimum() <= -1000000 && depth->maximum() >= 1000000);
        QCOMPARE(get<QProgressBar>("ProgressBar1")->maximum(), 100);
        QCOMPARE(start()->text(), "Старт");
        QCOMPARE(get<QPushButton>("Button2")->text(), "Сохранить в файл");
        QVERIFY(!get<QPlainTextEdit>("Memo1")->isVisible());
        QStringList menu;
        // Each action is written as its object name and caption, so the comparison covers order,
        // names and the separator at once.
        for (QAction *action : popupMenu()->actions())
            menu << (action->isSeparator() ? QStringLiteral("-")
                                           : QString(action->objectName() + " " + action->text()));
        QCOMPARE(menu, QStringList({"N1 Открыть в браузере", "N2 Скопировать адрес страницы", "-", "N4 Удалить"}));
        // The page is made when a run first needs it.
        QCOMPARE(browsersMade, 0);
        form->close();
        QVERIFY(!form->isVisible());
    }

    // Start refuses before anything changes.
    void startRefuses_data()
    {
        QTest::addColumn<bool>("yandex");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QString>("message");
        // The depth is valid here, so only the missing engine can cause the message; the next row
        // does the reverse.
        QTest::newRow("no engine chosen") << false << 3 << "Выберите поисковик!";
        QTest::newRow("depth 0") << true << 0 << "Глубина поиска не может быть равна 0";
    }
    void startRefuses()
    {
        QFETCH(bool, yandex);
        QFETCH(int, depth);
        QFETCH(QString, message);
        // The entry, and the progress of 40 below, are marks: had Start cleared the list or reset
        // the bar before its checks, they would be gone.
        fill({"http://kept.test/"});
        get<QCheckBox>("CheckBox2")->setChecked(yandex);
        get<QSpinBox>("SpinEdit1")->setValue(depth);
        get<QProgressBar>("ProgressBar1")->setValue(40);
        QTest::mouseClick(start(), Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), 1);
        // Only the beginning is compared, since the depth message goes on with advice after these
        // words.
        QVERIFY2(dialogs.messages.first().text.startsWith(message), qPrintable(dialogs.messages.first().text));
        QCOMPARE(browsersMade, 0);
        QCOMPARE(list()->texts(), QStringList{"http://kept.test/"});
        QCOMPARE(get<QProgressBar>("ProgressBar1")->value(), 40);
        QCOMPARE(inputsEnabled(), QList<bool>(6, true));
    }

    void runShowsProgressAndResults()
    {
        fill({"http://from-the-last-run.test/"});
        get<QLineEdit>("Edit1")->setText("сад");
        get<QSpinBox>("SpinEdit1")->setValue(3);
        QProgressBar *pages = get<QProgressBar>("ProgressBar1");
        QProgressBar *engines = get<QProgressBar>("ProgressBar2");
        QList<QList<bool>> inputsDuring;
        QList<bool> scriptsDuring;
        // Pauses fall in the middle of a run, which makes them the place to sample its state. The
        // function refers to locals of this test, and init gives the next window a new one.
        form->searchDriver().setPause([&](int) {
            inputsDuring << inputsEnabled();
            scriptsDuring << engine->scriptsEnabled();
        });
        QSignalSpy progress(pages, &QProgressBar::valueChanged);
        QTest::mouseClick(start(), Qt::LeftButton);

        QCOMPARE(dialogs.messages.size(), 0);
        // Depth counts the pages after the first, so 3 gives four pages with one site each, and
        // the old entry is gone.
        QCOMPARE(list()->texts(),
                 QStringList({"http://site0.test/", "http://site1.test/", "http://site2.test/", "http://site3.test/"}));
        QCOMPARE(get<QPlainTextEdit>("Memo1")->toPlainText(), list()->texts().join('\n'));
        QList<int> shown;
        for (const QList<QVariant> &signal : std::as_const(progress))
            shown << signal.at(0).toInt();
        // The step is 100 / 3 = 33 in whole numbers, giving 33 and 66; the last page shows 100
        // rather than 99.
        QCOMPARE(shown, QList<int>({33, 66, 100}));
        QCOMPARE(engines->maximum(), 1);
        QCOMPARE(engines->value(), 1);
        // Five samples: one pause after typing the query, one after the click, and one for each of
        // the three further pages.
        QCOMPARE(inputsDuring, QList<QList<bool>>(5, QList<bool>(6, false)));
        QCOMPARE(scriptsDuring, QList<bool>(5, false));
        QCOMPARE(inputsEnabled(), QList<bool>(6, true));
        QVERIFY(engine->scriptsEnabled());

        // The second run empties the list and shows 1 of 1 again; a negative depth harvests the
        // first result page only.
        get<QSpinBox>("SpinEdit1")->setValue(-5);
        QTest::mouseClick(start(), Qt::LeftButton);
        QCOMPARE(list()->texts(), QStringList{"http://site0.test/"});
        QCOMPARE(engines->maximum(), 1);
        QCOMPARE(engines->value(), 1);
        // The first run left 100 here, so 0 shows that Start resets the bar even when no further
        // page will move it.
        QCOMPARE(pages->value(), 0);
        // Both runs used one page; a second factory call would also have redirected engine to
        // another object.
        QCOMPARE(browsersMade, 1);
    }

    // Ticked from code, the hidden Google choice counts in the engine progress and adds no run.
    void hiddenGoogleAddsNothing()
    {
        get<QCheckBox>("CheckBox1")->setChecked(true);
        get<QSpinBox>("SpinEdit1")->setValue(1);
        QTest::mouseClick(start(), Qt::LeftButton);
        // Two ticked choices make the maximum 2, but only the Yandex run advances the bar, so it
        // stops at 1.
        QCOMPARE(get<QProgressBar>("ProgressBar2")->maximum(), 2);
        QCOMPARE(get<QProgressBar>("ProgressBar2")->value(), 1);
        QCOMPARE(engine->navigated.count(FakeSearchEngine::StartUrl), 1);

        // With Yandex unticked nothing runs at all.
        get<QCheckBox>("CheckBox2")->setChecked(false);
        QTest::mouseClick(start(), Qt::LeftButton);
        // The hidden tick is enough to pass the check for a chosen engine, so there is no message,
        // and the count of 1 comes from the earlier run.
        QCOMPARE(engine->navigated.count(FakeSearchEngine::StartUrl), 1);
        QCOMPARE(dialogs.messages.size(), 0);
        QCOMPARE(inputsEnabled(), QList<bool>(6, true));
    }

    // An error ends the run with its message and leaves the window usable, scripts on.
    void errorLeavesAUsableWindow()
    {
        get<QSpinBox>("SpinEdit1")->setValue(1);
        // Called for its side effect: it makes the page now, so that engine is not null when the
        // next line changes the start page.
        form->WebBrowser1();
        // The driver types into boxes with the id "text", so a page that has only "q" ends the run
        // before anything is typed.
        engine->startInputs = {{"q", ""}};
        QTest::mouseClick(start(), Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().text.contains("нет поля запроса"));
        QCOMPARE(inputsEnabled(), QList<bool>(6, true));
        QVERIFY(engine->scriptsEnabled());
        QCOMPARE(engine->location, FakeSearchEngine::StartUrl); // the start page stays

        engine->startInputs = {{"text", ""}};
        QTest::mouseClick(start(), Qt::LeftButton);
        // Still the one message from the failed run: the same window recovers without being
        // rebuilt. Depth 1 then yields two sites.
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(list()->count(), 2);
    }

    void rightButtonSelectsAndTheMenuActsOnTheSelection()
    {
        fill({"http://a.test/", "javascript:alert(1)", "http://c.test/"});
        // Row 0 is selected first, so the right click has to move the selection and not merely add
        // to it.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(0));
        rightClick(rowCentre(2));
        QCOMPARE(list()->currentRow(), 2);
        QVERIFY(list()->item(2)->isSelected());
        QVERIFY(!list()->item(0)->isSelected());
        get<QAction>("N2")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), "http://c.test/");
        get<QAction>("N1")->trigger();
        QCOMPARE(opened, QList<QUrl>{QUrl("http://c.test/")});

        // Only web addresses go to the system.
        rightClick(rowCentre(1));
        get<QAction>("N1")->trigger();
        // The script address was selected, yet the count stays at the one opening made for c.test.
        QCOMPARE(opened.size(), 1);
        get<QAction>("N4")->trigger();
        QCOMPARE(list()->texts(), QStringList({"http://a.test/", "http://c.test/"}));

        // Below the last entry nothing is selected, and the commands do nothing.
        rightClick(QPoint(5, list()->viewport()->height() - 2));
        QCOMPARE(list()->selectedItems().size(), 0);
        QCOMPARE(list()->currentRow(), -1);
        // A known text, so that a copy without a selection would show as a change.
        QGuiApplication::clipboard()->setText("before");
        get<QAction>("N1")->trigger();
        get<QAction>("N2")->trigger();
        get<QAction>("N4")->trigger();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), "before");
        QCOMPARE(list()->count(), 2);

        // An empty list opens no menu.
        fill({});
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        // The absence of a menu cannot be waited for, so the event loop gets a fixed time in which
        // a wrongly opened one would appear. rightClick does not fit here because it demands a
        // visible menu.
        QTest::qWait(50);
        QVERIFY(!popupMenu()->isVisible());
    }

    void saveWritesTheListsBytes()
    {
        QPushButton *save = get<QPushButton>("Button2");
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{"Список ссылок пуст!"});
        // The empty list is refused before a file dialog is opened.
        QVERIFY(dialogs.fileDialogCaptions.isEmpty());

        fill({"http://a.test/", "http://сайт.рф/", "https://c.test/"});
        // No suffix on purpose: the file is expected as sites.txt.
        const QString first = dir.filePath("sites");
        const QString second = dir.filePath("other.txt");
        // Longer than the new text, so bytes left over from an overwrite without truncation would
        // show.
        QVERIFY(TestFiles::write(second, "old contents that are longer than the new ones\r\n"));
        // Two answers for three clicks: the third dialog finds none left and counts as cancelled.
        dialogs.fileNames = {first, second};
        // The first dialog opens in the home folder, whatever the working folder.
        const QByteArray home = qgetenv("HOME");
        // Set up before HOME changes, so that it is restored even when a comparison below returns
        // early.
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
        qputenv("HOME", dir.path().toUtf8());
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        // Cancelled: nothing happens.
        QTest::mouseClick(save, Qt::LeftButton);

        // UTF-8 without a byte order mark, and a CRLF after every entry including the last.
        const QByteArray expected = "http://a.test/\r\nhttp://сайт.рф/\r\nhttps://c.test/\r\n";
        QCOMPARE(TestFiles::bytes(first + ".txt"), expected);
        QCOMPARE(TestFiles::bytes(second), expected);
        QCOMPARE(dialogs.fileDialogCaptions, QStringList(3, "Сохранение..."));
        QCOMPARE(dialogs.fileDialogFilters, QStringList(3, "txt (*.txt)"));
        // The first proposal is sites.txt in the home folder; each later one is the file saved
        // last, with the suffix that was added.
        QCOMPARE(dialogs.proposedFileNames, QStringList({dir.filePath("sites.txt"), first + ".txt", second}));
        QCOMPARE(dialogs.texts(), QStringList{"Список ссылок пуст!"});
        // Two files in all: the cancelled dialog wrote nothing, and no file named plain "sites"
        // was left beside sites.txt.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    // Qt Test runs this after a failed test too, so unused dialog answers cannot leak into the
    // next one. The messages are cleared in init instead.
    void cleanup()
    {
        form.reset();
        dialogs.fileNames.clear();
        dialogs.fileDialogCaptions.clear();
        dialogs.fileDialogFilters.clear();
        dialogs.proposedFileNames.clear();
    }
};

// The test class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestGenThematic)
#include "tst_genthematic.moc"
