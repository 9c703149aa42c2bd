/*
 * Runs one whole program for the life of the test object and drives its windows by object name:
 * actions are triggered, buttons and labels clicked, and the effect read back from visibility,
 * captions and positions. Message boxes and opened addresses do not reach the desktop; they
 * collect in m_dialogs and in the program's opened list, which init() empties before each test.
 * The windows themselves are not reset, so a test sees what earlier ones left behind and must put
 * back what it changes. Qt Test runs the slots in the order they are declared, and the last test
 * ends the program.
 */
#include "base/error.h"
#include "base/programfolder.h"
#include "frame/glavnaya.h"
#include "frame/kosh.h"
#include "scripteddialogs.h"
#include "testfiles.h"
#include "testprogram.h"
#include "testwidgets.h"
#include "widgets/dialogs.h"
#include "widgets/formbase.h"
#include "widgets/guard.h"
#include "widgets/shell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using TestWidgets::topLevel;

// The named control of the named window, or none.
template <class T> T *in(const QString &windowName, const QString &name)
{
    // Only the window lookup is guarded. A caller that uses the result without a check relies on
    // the window and the control both being there.
    QWidget *w = topLevel(windowName);
    return w ? w->findChild<T *>(name) : nullptr;
}

} // namespace

// One TestProgram serves the whole class, so the order of the slots is part of the test. A test
// that needs a live main window has to stand before closingTheMainWindowEndsTheProgram(), which
// closes it for good.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // The names are taken between the start and the request for the tools. Taken after
    // askForTools(), m_atStart would hold all twelve windows instead of the three that
    // windowsAreCreatedOnce() expects.
    void initTestCase()
    {
        TestStart start;
        start.withGreeting = true;
        m_program = std::make_unique<TestProgram>(start);
        m_atStart = formNames();
        TestProgram::askForTools();
    }

    // Qt Test calls this before each data row too, so a test may count messages and opened
    // addresses from zero. Removing the site variable undoes what sitePages() sets.
    void init()
    {
        m_dialogs.messages.clear();
        m_program->opened.clear();
        qunsetenv("SITELARK_SITE_URL");
    }

    // The main and the start-up window are created at start; every other one when first asked for
    // (the greeting by a start within its dates, the others by their entries), and only once.
    void windowsAreCreatedOnce()
    {
        QStringList created;
        for (const QWidget *w : std::as_const(m_program->windows))
            created << w->objectName();
        QCOMPARE(created, (QStringList{"Form1", "Form7"}));
        QCOMPARE(m_atStart, (QStringList{"Form1", "Form11", "Form7"}));

        TestProgram::askForTools(); // asked again: the same windows
        // The names stand in string order, which puts Form11 before Form2. formNames() does not
        // sort, so the order must already come from existingWindows().
        const QStringList expected = {"Form1", "Form11", "Form2", "Form3", "Form4",         "Form5",
                                      "Form6", "Form7",  "Form8", "Form9", "FormBacklinks", "FormSiteCrawl"};
        QCOMPARE(formNames(), expected);
        for (const QWidget *w : TestProgram::existingWindows()) {
            // The class name must be the object name with a T in front: the window named Form1 has
            // to be a TForm1.
            QCOMPARE(QString::fromLatin1(w->metaObject()->className()), u'T' + w->objectName());
            // Asking for the tools creates their windows but must not show them; Form1 alone may
            // be visible here.
            QVERIFY2(w == Form1 || !w->isVisible(), qPrintable(w->objectName()));
        }
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Sitelark v1.2"));
    }

    void captions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("main") << "Form1"
                              << "Sitelark v1.2";
        QTest::newRow("mask") << "Form2"
                              << "Определение маски";
        QTest::newRow("sitemap") << "Form3"
                                 << "Парсер ссылок карты сайта (xml)";
        QTest::newRow("support") << "Form4"
                                 << ":)";
        QTest::newRow("settings") << "Form5"
                                  << "Настройки поиска";
        QTest::newRow("referer") << "Form6"
                                 << "Генератор поисковых HTTP-Referer'ов";
        QTest::newRow("thematic") << "Form8"
                                  << "Поиск тематических сайтов";
        QTest::newRow("codec") << "Form9"
                               << "Кодирование/декодирование кириллицы";
        QTest::newRow("greeting") << "Form11"
                                  << "С Новым годом - Sitelark";
        QTest::newRow("site crawl") << "FormSiteCrawl"
                                    << "Проверка ссылок сайта";
        QTest::newRow("backlinks") << "FormBacklinks"
                                   << "Проверка обратных ссылок";
    }

    // The window is checked for existence first, since the comparison after it calls windowTitle()
    // on the pointer. QVERIFY returns from the test when it fails, so a missing window ends this
    // row instead of crashing the run.
    void captions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QVERIFY(topLevel(name));
        QCOMPARE(topLevel(name)->windowTitle(), caption);
    }

    void mainWindowControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("Button1") << "Button1"
                                 << "Поиск ссылок";
        QTest::newRow("Button3") << "Button3"
                                 << "Настройки поиска";
        QTest::newRow("Button2") << "Button2"
                                 << "Сохранить страницы в файл";
        QTest::newRow("Button8") << "Button8"
                                 << "Инструменты";
        QTest::newRow("CheckBox1") << "CheckBox1"
                                   << "Сохранять без \"http://\"";
        QTest::newRow("Label1") << "Label1"
                                << "Поддержать разработчика";
    }

    // The rows mix push buttons, a check box and a label, which have no common base class with a
    // text() method. Reading the "text" property lets one body serve them all.
    void mainWindowControls()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QWidget *w = in<QWidget>("Form1", name);
        QVERIFY(w);
        QCOMPARE(w->property("text").toString(), text);
        QVERIFY(w->isVisible());
        QCOMPARE(w->cursor().shape(), Qt::PointingHandCursor);
    }

    // The windows with long lists open at their designed size, which is also the smallest, and
    // the list takes what the window grows by.
    void listGrowsWithItsWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << "Form1";
        QTest::newRow("sitemap parser") << "Form3";
        QTest::newRow("thematic finder") << "Form8";
    }
    // The window grows by 200 by 150 and the list must grow by exactly as much, so no other
    // control may take a share of the new room. A list of 300 by 200, for example, would have to
    // become 500 by 350.
    void listGrowsWithItsWindow()
    {
        QFETCH(QString, window);
        QWidget *w = topLevel(window);
        QVERIFY(w);
        QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Runs on a failed check as well, so the next row does not start with a stretched window.
        // Form1 is shrunk but not closed because the tests that follow still work with it.
        const auto hide = qScopeGuard([&] {
            w->resize(w->minimumSize());
            if (w != Form1)
                w->close();
        });
        QCOMPARE(w->size(), w->minimumSize());
        QWidget *list = in<QWidget>(window, "ListBox1");
        const QSize before = list->size();
        w->resize(w->size() + QSize(200, 150));
        // The layout hands out the new size through events, so the comparison is retried while the
        // event loop runs.
        QTRY_COMPARE(list->size(), before + QSize(200, 150));
    }

    // A child also reports itself invisible when its window is hidden. These checks mean something
    // because Form1 is on show, as mainWindowControls() has found by its visible buttons.
    void mainWindowHasHiddenParts()
    {
        for (const char *name : {"Button4", "Button5", "Button6", "Button9", "LinkLabel1", "Memo1"}) {
            QWidget *w = in<QWidget>("Form1", name);
            QVERIFY2(w && !w->isVisible(), name);
        }
        QVERIFY(in<QWidget>("Form1", "Panel1"));
        QCOMPARE(in<QWidget>("Form1", "Panel1")->height(), 41);
        QVERIFY(Form1->findChild<QObject *>("IdHTTP1"));
        QVERIFY(Form1->findChild<QMenu *>("PopupMenu1"));
        // The timer has to exist yet stand still; merely starting the program must not set it
        // going.
        auto *timer = Form1->findChild<QTimer *>("Timer1");
        QVERIFY(timer && !timer->isActive());
    }

    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("tools") << "N2"
                               << QStringList{"Определение маски",
                                              "Парсер ссылок карты сайта (xml)",
                                              "Генератор поисковых HTTP-Referer'ов",
                                              "Подбор тематических сайтов (Yandex)",
                                              "Кодирование и декодирование кириллицы",
                                              "Проверка ссылок сайта",
                                              "Проверка обратных ссылок"};
        // A separator is a line alone: styles draw a separator's text in it.
        QTest::newRow("help") << "N5"
                              << QStringList{"Сайт",    "Поддержать разработчика", "Заказ программ", "<line>",
                                             "Справка", "Проверка обновлений",     "<line>",         "О программе..."};
        QTest::newRow("list pop-up") << "PopupMenu1"
                                     << QStringList{"Открыть в браузере", "Скопировать адрес страницы", "<line>",
                                                    "Удалить"};
        // Holds the same captions in the same order as the N2 row. A tool added to one of the two
        // menus needs its entry in the other, and both rows need the new caption.
        QTest::newRow("popup") << "PopupMenu2"
                               << QStringList{"Определение маски",
                                              "Парсер ссылок карты сайта (xml)",
                                              "Генератор поисковых HTTP-Referer'ов",
                                              "Подбор тематических сайтов (Yandex)",
                                              "Кодирование и декодирование кириллицы",
                                              "Проверка ссылок сайта",
                                              "Проверка обратных ссылок"};
    }

    // Turns a menu into a list of strings, so that order, captions and separators are compared in
    // one step.
    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, captions);
        auto *m = Form1->findChild<QMenu *>(menu);
        QVERIFY(m);
        QStringList actual;
        // The text of a separator goes inside the marker. One carrying the text "abc" would give
        // "<lineabc>" and fail against "<line>", so a separator that has a caption is noticed.
        for (QAction *a : m->actions())
            actual << (a->isSeparator() ? QStringLiteral("<line%1>").arg(a->text()) : a->text());
        QCOMPARE(actual, captions);
        // The menu bar does not depend on the row; it is simply compared again with each one.
        QStringList top;
        for (QAction *a : Form1->findChild<QMenuBar *>("MainMenu1")->actions())
            top << a->text();
        QCOMPARE(top, (QStringList{"Инструменты", "Помощь", "Выход"}));
    }

    // Apart from N13, the actions come in pairs that lead to the same window, one for each of the
    // two tool menus. The last column tells whether the window blocks the main one: the thematic
    // finder, the site crawl and the backlinks window leave it usable.
    void toolEntriesShowTheirWindow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("disablesMain");
        QTest::newRow("N9 mask") << "N9"
                                 << "Form2" << true;
        QTest::newRow("N7 mask") << "N7"
                                 << "Form2" << true;
        QTest::newRow("xml1") << "xml1"
                              << "Form3" << true;
        QTest::newRow("N8") << "N8"
                            << "Form3" << true;
        QTest::newRow("HTTPReferer2") << "HTTPReferer2"
                                      << "Form6" << true;
        QTest::newRow("HTTPReferer1") << "HTTPReferer1"
                                      << "Form6" << true;
        QTest::newRow("Yandex1") << "Yandex1"
                                 << "Form8" << false;
        QTest::newRow("hematic1") << "hematic1"
                                  << "Form8" << false;
        QTest::newRow("N19") << "N19"
                             << "Form9" << true;
        QTest::newRow("N18") << "N18"
                             << "Form9" << true;
        QTest::newRow("SiteCrawl1") << "SiteCrawl1"
                                    << "FormSiteCrawl" << false;
        QTest::newRow("SiteCrawl2") << "SiteCrawl2"
                                    << "FormSiteCrawl" << false;
        QTest::newRow("Backlinks1") << "Backlinks1"
                                    << "FormBacklinks" << false;
        QTest::newRow("Backlinks2") << "Backlinks2"
                                    << "FormBacklinks" << false;
        QTest::newRow("N13 support") << "N13"
                                     << "Form4" << true;
    }

    // Follows one entry through a full round: show, show again, close. Closing must enable the
    // main window again, or the rows after a blocking window would start with Form1 disabled.
    void toolEntriesShowTheirWindow()
    {
        QFETCH(QString, action);
        QFETCH(QString, window);
        QFETCH(bool, disablesMain);
        auto *a = Form1->findChild<QAction *>(action);
        QVERIFY(a);
        QWidget *w = topLevel(window);
        // Counted before the first trigger, when the tool windows already exist. Neither the first
        // nor the second trigger may therefore add a top-level widget.
        const int windowsBefore = QApplication::topLevelWidgets().size();
        a->trigger();
        QVERIFY(w->isVisible());
        QCOMPARE(Form1->isEnabled(), !disablesMain);
        a->trigger(); // already shown: comes to the front, no second window
        QVERIFY(w->isVisible());
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
        // Closes the window directly and not through a button. That matters for Form4, whose own
        // button is still disabled while its countdown runs.
        w->close();
        QVERIFY(!w->isVisible());
        QVERIFY(Form1->isEnabled());
    }

    // The box has to be usable and unchecked, so a user who touches nothing gets the rendered
    // pages.
    void siteCrawlRendersPagesByDefault()
    {
        auto *asSent = in<QCheckBox>("FormSiteCrawl", "CheckBox1");
        QVERIFY(asSent);
        QVERIFY(asSent->isEnabled());
        QVERIFY(!asSent->isChecked());
    }

    // The box is not shown to anybody: its caption and text are read from the message that
    // m_dialogs recorded.
    void aboutBox()
    {
        Form1->findChild<QAction *>("N6")->trigger();
        QCOMPARE(m_dialogs.messages.size(), 1);
        QCOMPARE(m_dialogs.messages[0].caption, QStringLiteral("О программе..."));
        const QStringList lines = m_dialogs.messages[0].text.split(u'\n');
        // The count is checked before lines[1] and lines[2] are read, because an index past the
        // end of the list would abort the program.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Sitelark v1.2"));
        // The prefix is 7 characters long with its space, so a size above 7 proves that something
        // follows it. The next line does the same with a prefix of 5.
        QVERIFY(lines[1].startsWith(QStringLiteral("Автор: ")) && lines[1].size() > 7);
        QVERIFY(lines[2].startsWith(QStringLiteral("ICQ: ")) && lines[2].size() > 5);
    }

    // The menu opens the support window with a countdown, the label without one. Once the label
    // has made the button usable, opening from the menu must not start the wait again.
    void supportWindowFromMenuThenLabel()
    {
        auto *button = in<QPushButton>("Form4", "Button1");
        QVERIFY(button);
        Form1->findChild<QAction *>("N13")->trigger();
        // Read straight after the trigger, before a tick of the one-second timer can bring the
        // caption down to 4.
        QCOMPARE(button->text(), QStringLiteral("Закрыть (5)"));
        QVERIFY(!button->isEnabled());
        // Form1 is disabled while this window is up, and a disabled window's label takes no mouse
        // click. The window has to go before Label1 can be clicked.
        topLevel("Form4")->close();

        QTest::mouseClick(in<QLabel>("Form1", "Label1"), Qt::LeftButton);
        QVERIFY(topLevel("Form4")->isVisible());
        QVERIFY(!Form1->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("Закрыть"));
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!topLevel("Form4")->isVisible());
        QVERIFY(Form1->isEnabled());

        Form1->findChild<QAction *>("N13")->trigger(); // stays usable for later openings
        QVERIFY(button->isEnabled());
        topLevel("Form4")->close();
    }

    // Drives the countdown by hand. The test before this one leaves the button enabled and without
    // a number, so the starting caption and state are set here first.
    void supportCountdown()
    {
        auto *form = topLevel("Form4");
        auto *button = in<QPushButton>("Form4", "Button1");
        auto *timer = form->findChild<QTimer *>("Timer1");
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 1000);
        button->setText(QStringLiteral("Закрыть (5)"));
        button->setEnabled(false);
        // Each tick's caption, seen after the window's own step (connected before this).
        QStringList seen;
        // Qt calls the slots of a signal in the order of their connection. Were this one called
        // first, it would record the caption before the step, and the list would begin with 5.
        const QMetaObject::Connection ticks = connect(timer, &QTimer::timeout, this, [&] { seen << button->text(); });
        // The connected lambda writes to the local list, and the timer is still running at the end
        // of the test. Without the disconnect, a later tick would use a list that no longer
        // exists.
        const auto cleanup = qScopeGuard([&] {
            disconnect(ticks);
            timer->stop();
            timer->setInterval(1000);
        });
        // Shortens the wait from five seconds to a few milliseconds. The number of ticks stays the
        // same, as the window counts by its caption and not by the clock.
        timer->setInterval(1);
        timer->start();
        // The window stops the timer itself on the tick that removes the number, so an inactive
        // timer marks the end of the countdown.
        QTRY_VERIFY(!timer->isActive());
        QCOMPARE(seen, (QStringList{"Закрыть (4)", "Закрыть (3)", "Закрыть (2)", "Закрыть (1)", "Закрыть"}));
        QVERIFY(button->isEnabled());
        timer->start(); // an unknown caption changes nothing
        // Five captions are there from the countdown, so seven means at least two more ticks with
        // the plain caption.
        QTRY_VERIFY(seen.size() >= 7);
        QVERIFY(timer->isActive());
        // Drops the five countdown captions. If the plain caption is found as often as there are
        // entries left, no later tick has changed it.
        const QStringList later = seen.mid(5);
        QCOMPARE(later.count(QStringLiteral("Закрыть")), later.size());
    }

    // Button3 both shows and hides the settings window. While shown, it keeps its place 375 pixels
    // to the right of the main window's left edge, unless CheckBox5 is checked.
    void settingsWindowFollowsMainWindow()
    {
        auto *settings = topLevel("Form5");
        in<QPushButton>("Form1", "Button3")->click();
        QVERIFY(settings->isVisible());
        QCOMPARE(settings->pos(), Form1->pos() + QPoint(375, 0));
        Form1->move(40, 60);
        // 40 + 375 gives 415, at the same height of 60. The move is noticed through an event,
        // hence the retry.
        QTRY_COMPARE(settings->pos(), QPoint(415, 60));

        in<QCheckBox>("Form5", "CheckBox5")->setChecked(true); // "Не бегать за главным окном"
        Form1->move(80, 90);
        // Waits until the main window has really moved. Only then does an unchanged position of
        // the settings window say that it did not follow.
        QTRY_COMPARE(Form1->pos(), QPoint(80, 90));
        QCOMPARE(settings->pos(), QPoint(415, 60));
        in<QCheckBox>("Form5", "CheckBox5")->setChecked(false);

        // The window is visible, so this click hides it; the next one shows it again.
        in<QPushButton>("Form1", "Button3")->click();
        QVERIFY(!settings->isVisible());
        in<QPushButton>("Form1", "Button3")->click(); // each showing places it beside the main window
        // 80 + 375 gives 455. The window was left at 415, so the showing itself must have placed
        // it anew.
        QCOMPARE(settings->pos(), QPoint(455, 90));
        in<QPushButton>("Form1", "Button3")->click();
    }

    // The https row is written in capitals because the scheme has to be recognised whatever its
    // case.
    void linkLabelOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << "http://example.com/a" << true;
        QTest::newRow("https") << "HTTPS://example.com/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("relative") << "/progs/links.html" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("program") << "C:\\Windows\\system32\\cmd.exe" << false;
    }

    // LinkLabel1 is hidden, so the test emits the signal that a click on its link would send. The
    // target goes in as it stands, and a refused one must leave the opened list empty.
    void linkLabelOpensOnlyWebAddresses()
    {
        QFETCH(QString, target);
        QFETCH(bool, opened);
        emit in<QLabel>("Form1", "LinkLabel1")->linkActivated(target);
        QCOMPARE(m_program->opened.size(), opened ? 1 : 0);
    }

    // Whether the two site entries can be used is decided when the help menu opens. Each change of
    // the variable is therefore followed by an opening before the entries are checked.
    void sitePages()
    {
        QAction *site = Form1->findChild<QAction *>("N3");
        QAction *ordering = Form1->findChild<QAction *>("N17");
        auto *help = Form1->findChild<QMenu *>("N5");
        // The help menu looks at the site each time it opens.
        const auto openHelpMenu = [help] {
            help->popup(QPoint(0, 0));
            help->hide();
        };
        qputenv("SITELARK_SITE_URL", "");
        openHelpMenu();
        QVERIFY(!site->isEnabled());
        QVERIFY(!ordering->isEnabled());
        // Triggering a disabled action does nothing, so both calls must leave the opened list
        // empty.
        site->trigger();
        ordering->trigger();
        QVERIFY(m_program->opened.isEmpty()); // no site: nothing contacted

        qputenv("SITELARK_SITE_URL", "http://127.0.0.1:9/");
        openHelpMenu();
        QVERIFY(site->isEnabled());
        QVERIFY(ordering->isEnabled());
        site->trigger();
        ordering->trigger();
        QCOMPARE(m_program->opened.size(), 2);
        QCOMPARE(m_program->opened[0].toString(), QStringLiteral("http://127.0.0.1:9/"));
        QVERIFY(m_program->opened[1].toString().startsWith(QStringLiteral("http://127.0.0.1:9/")));
    }

    // The second column is the answer the opener will give. It makes no difference in the
    // "missing" row, where the opener must not be asked at all.
    void helpFromTheDataFolder_data()
    {
        QTest::addColumn<QString>("layout"); // "installed", "build" or "missing"
        QTest::addColumn<bool>("openerWorks");
        QTest::newRow("installed") << "installed" << true;
        QTest::newRow("build folder") << "build" << true;
        QTest::newRow("opener fails") << "installed" << false;
        QTest::newRow("no help file") << "missing" << true;
    }
    // The help page is looked for from the executable's folder: beside the program in a build, or
    // in ../share/sitelark when installed. With the program in usr/bin of the temporary tree, the
    // page is expected in usr/share/sitelark.
    void helpFromTheDataFolder()
    {
        QFETCH(QString, layout);
        QFETCH(bool, openerWorks);
        QTemporaryDir tree;
        QString expected;
        if (layout == u"build") {
            // The program as built: its help page beside it.
            ProgramFolder::setExecutableFolder(QStringLiteral(BUILT_PROGRAM_FOLDER));
            expected = QStringLiteral(BUILT_PROGRAM_FOLDER "/SitelarkHelp.html");
        } else {
            QVERIFY(QDir().mkpath(tree.filePath("usr/bin")));
            QVERIFY(QDir().mkpath(tree.filePath("usr/share/sitelark")));
            expected = tree.filePath("usr/share/sitelark/SitelarkHelp.html");
            // The "missing" layout gets the same folders but no page, so the absent file is the
            // one difference from an installed program.
            if (layout == u"installed")
                QVERIFY(QFile::copy(QStringLiteral(HELP_SOURCE), expected));
            ProgramFolder::setExecutableFolder(tree.filePath("usr/bin"));
        }
        // Both settings outlast this test, so they are put back even after a failed check. Being
        // declared after tree, the guard runs before the temporary folder is removed.
        const auto restore = qScopeGuard([this] {
            ProgramFolder::setExecutableFolder({});
            Shell::setOpener([this](const QUrl &url) { m_program->opened << url; });
        });
        QList<QUrl> tried;
        Shell::setOpenerWithResult([&](const QUrl &url) {
            tried << url;
            return openerWorks;
        });
        // No working folder is needed: the test's own is elsewhere.
        QVERIFY(QDir::currentPath() != QFileInfo(expected).absolutePath());

        Form1->findChild<QAction *>("N15")->trigger();
        if (layout == u"missing") {
            QVERIFY(tried.isEmpty());
        } else {
            QCOMPARE(tried, QList<QUrl>{QUrl::fromLocalFile(expected)});
            // For the build layout this proves that the page beside the program has the same
            // content as its source; an outdated copy fails here.
            QCOMPARE(TestFiles::bytes(expected), TestFiles::bytes(QStringLiteral(HELP_SOURCE)));
        }
        if (openerWorks && layout != u"missing") {
            QVERIFY(m_dialogs.messages.isEmpty());
        } else {
            // A missing page and a failing opener are both reported with the full path, so the
            // user can find the place by hand. The path is compared with the platform's own
            // separators.
            QCOMPARE(m_dialogs.messages.size(), 1);
            QVERIFY2(m_dialogs.messages[0].text.contains(QDir::toNativeSeparators(expected)),
                     qPrintable(m_dialogs.messages[0].text));
        }
    }

    // runGuarded() has to catch the program's own Error as well as a standard exception, show the
    // text of each, and return normally. The third call shows that nothing stays blocked after two
    // failures.
    void handlerErrorsAreShownAndTheProgramGoesOn()
    {
        bool after = false;
        runGuarded([] { throw Error(QStringLiteral("Ошибка теста")); });
        runGuarded([] { throw std::runtime_error("plain failure"); });
        runGuarded([&] { after = true; });
        QCOMPARE(m_dialogs.texts(), (QStringList{"Ошибка теста", "plain failure"}));
        QVERIFY(after);
    }

    // Must remain the last test, since Form1 is closed afterwards.
    void closingTheMainWindowEndsTheProgram()
    {
        static_cast<FormBase *>(topLevel("Form9"))->showWindow(); // another window open does not keep the program alive
        // Queued so that it runs inside exec(). A quit requested before the event loop starts
        // would be lost, and the loop would then go on.
        QTimer::singleShot(0, Form1, [] { Form1->findChild<QAction *>("N4")->trigger(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the program does not end by itself, exec() returns 99 after ten seconds and the
        // comparison with 0 fails, where the run would otherwise hang.
        connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        watchdog.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!Form1->isVisible());
    }

    void cleanupTestCase() { m_program.reset(); }

private:
    // Keeps the order that existingWindows() delivers; the expected lists in
    // windowsAreCreatedOnce() depend on it.
    static QStringList formNames()
    {
        QStringList names;
        for (const QWidget *w : TestProgram::existingWindows())
            names << w->objectName();
        return names;
    }

    // Declared before m_program and so destroyed after it: members go in reverse order, and the
    // recorder outlives the program whose messages it takes.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TestProgram> m_program;
    QStringList m_atStart; // the windows that existed once the program had started
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
