// The link finder through its windows and the real engine: a fixture site on 127.0.0.1, the
// settings window, the list's key and mouse operations and the saved file.
#include "fixturesite.h"
#include "scripteddialogs.h"
#include "testfiles.h"
#include "testprogram.h"
#include "testwidgets.h"

#include "frame/glavnaya.h"
#include "linkfinder/pageharvest.h"
#include "linkfinder/ui/searchset.h"
#include "widgets/colorbox.h"
#include "widgets/linklistwidget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using Entries = QList<LinkEntry>;

namespace {
// The lowest byte holds red and the third byte blue, so 0x00FF0000 is blue, as clBlue is read in
// storedOptionsAreRead, while 255 or $000000FF is red.
constexpr ColorValue Blue = 0x00FF0000;
constexpr ColorValue Lime = 0x0000FF00;
} // namespace

namespace {

using TestWidgets::child;

LinkListWidget *list()
{
    return child<LinkListWidget>(Form1, "ListBox1");
}
QLineEdit *address()
{
    return child<QLineEdit>(Form1, "Edit1");
}
// True only when both the search button and the address field accept input. A search disables them
// at its start and enables them at its end, so this tells whether one is running.
bool controlsEnabled()
{
    return child<QPushButton>(Form1, "Button1")->isEnabled() && address()->isEnabled();
}

} // namespace

// Drives one running program through all its tests. initTestCase builds it and makes the first
// search, which creates Form5; init then puts shared state back before each test and each data
// row. The tests act on the global windows and look at three places: the list, the dialog texts
// recorded in dialogs, and the addresses recorded in program->opened. A test that changes
// something init does not reset has to put it back itself.
class TestLinkFinder : public QObject
{
    Q_OBJECT

    FixtureSite site;
    // Answers message boxes and file dialogs in place of a user and records them. Only messages is
    // cleared between tests; the file dialog records have to be cleared by the test that reads
    // them.
    ScriptedDialogs dialogs;
    // A pointer, so that the program is built in initTestCase and destroyed in cleanupTestCase
    // instead of living exactly as long as the test object.
    std::unique_ptr<TestProgram> program;

    // Types the address and presses Enter; returns when the harvest or its failure has ended.
    void search(const QString &path) { searchAt(site.url(path)); }
    // Runs one whole search from the key press to the finished signal. A failed QVERIFY here marks
    // the test as failed but returns only from this helper, so the calling test still runs its
    // next lines.
    void searchAt(const QString &url)
    {
        address()->setText(url);
        // The spy is connected before the key press so that no finished signal can be missed.
        QSignalSpy finished(Form1->pageHarvest(), &PageHarvest::finished);
        QTest::keyClick(address(), Qt::Key_Return);
        // Checked before any event is processed: the key press itself has to disable the controls,
        // and the harvest then has to end later, from the event loop, or wait() below would see no
        // new signal.
        QVERIFY(!controlsEnabled());
        QVERIFY(finished.wait(90000));
        QVERIFY(controlsEnabled());
    }

    // The links of the fixture's home page; red links are left out when they are deleted.
    Entries fixtureEntries(bool redDeleted = false)
    {
        // The base has no trailing slash, hence the slash at the start of each path below.
        const QString base = site.url("");
        // The order counts, since tests compare whole lists: by text without regard to case, with
        // a.html before A.html. The fixture's own address begins with a digit and so stands before
        // other.test, and http: stands before https:.
        Entries entries{{base + "/a.html", Colors::Black, LinkClass::Internal},
                        {base + "/A.html", Colors::Black, LinkClass::Internal},
                        {base + "/area.html", Colors::Black, LinkClass::Internal},
                        {base + "/file.zip", Colors::Red, LinkClass::Red},
                        {base + "/n.html", Colors::Fuchsia, LinkClass::InternalNofollow},
                        {base + "/page.html#top", Colors::Red, LinkClass::Red},
                        {base + "/scripted.html", Colors::Black, LinkClass::Internal},
                        {"http://other.test/", Colors::MenuHighlight, LinkClass::External},
                        {"http://other.test/n", Colors::MoneyGreen, LinkClass::ExternalNofollow},
                        {"https://secure.test/", Colors::MenuHighlight, LinkClass::External}};
        if (redDeleted)
            entries.removeIf([](const LinkEntry &e) { return e.color == Colors::Red; });
        return entries;
    }

    // Replaces the list with the given addresses without a harvest. They go in through the main
    // window's own AddLinkColor, all in red, so a test can also see that the colour stays with an
    // entry.
    void fill(const QStringList &texts)
    {
        list()->setEntries({});
        for (const QString &t : texts)
            Form1->AddLinkColor(t, Colors::Red);
    }

    // The point is in the coordinates of the list's viewport, so clicks that use it must be sent
    // to viewport() and not to the list itself.
    QPoint rowCentre(int row) { return list()->visualItemRect(list()->item(row)).center(); }

private slots:
    void initTestCase()
    {
        program = std::make_unique<TestProgram>();
        // The first search creates the settings window to read its options, and leaves it hidden.
        QVERIFY(!Form5);
        // Has to come before any other test: init reaches into Form5 for every test, and Form5 is
        // null until a search has been made.
        search("");
        QVERIFY(Form5 && !Form5->isVisible());
        QCOMPARE(list()->entries(), fixtureEntries());
    }

    void cleanupTestCase() { program.reset(); }

    // Runs before each test function and again before each data row. CheckBox5, ColorBox2 and the
    // two mask fields are not reset here, so what a test leaves in them is seen by the next.
    void init()
    {
        dialogs.messages.clear();
        program->opened.clear();
        child<QCheckBox>(Form5, "CheckBox1")->setChecked(false);
        child<QCheckBox>(Form5, "CheckBox2")->setChecked(false);
        child<QCheckBox>(Form5, "CheckBox3")->setChecked(false);
        child<QCheckBox>(Form5, "CheckBox4")->setChecked(false);
        child<ColorBox>(Form5, "ColorBox1")->setSelected(Colors::MenuHighlight);
        // Undoes the short limit that the "never completes" row of badInput sets; otherwise it
        // would stay for every later search.
        Form1->pageHarvest()->setLoadTimeout(PageHarvest::DefaultLoadTimeout);
    }

    void harvestOfTheFixtureSite()
    {
        search("");
        // The address was typed without a trailing slash; the field shows it with one after the
        // search.
        QCOMPARE(address()->text(), site.url("/"));
        QCOMPARE(list()->entries(), fixtureEntries());
        QVERIFY(dialogs.messages.isEmpty());
    }

    void optionsOfTheSettingsWindow()
    {
        child<QCheckBox>(Form5, "CheckBox4")->setChecked(true); // red links are not listed
        child<ColorBox>(Form5, "ColorBox1")->setSelected(Blue);
        search("");
        Entries expected = fixtureEntries(true);
        expected[5].color = expected[7].color = Blue;
        QCOMPARE(list()->entries(), expected);

        child<QCheckBox>(Form5, "CheckBox1")->setChecked(true); // internal only
        search("");
        // The first five are the internal links, the nofollow one among them. CheckBox4 is still
        // checked, so the red internal links stay out as well.
        QCOMPARE(list()->entries(), expected.mid(0, 5));

        // A colour chosen now leaves the listed links as they are.
        child<ColorBox>(Form5, "ColorBox1")->setSelected(Lime);
        QCOMPARE(list()->entries(), expected.mid(0, 5));
    }

    // A page address with a path and a query loads as typed; links of its host over http and
    // https are internal, and letter case tells links apart.
    void pageAddressSchemesAndCase_data()
    {
        QTest::addColumn<bool>("internalOnly");
        QTest::addColumn<QStringList>("expected"); // paths of the page's host, or full addresses
        // The placeholder {own} stands for the fixture's host and port, filled in by the test. The
        // expected order ignores case: p1.html precedes Page1.html because "1" sorts before "a".
        QTest::newRow("all links") << false << QStringList{"http://{own}/http.html",   "http://{own}/p1.html",
                                                           "http://{own}/Page1.html",  "http://other.test/x",
                                                           "https://{own}/https.html", "https://other.test/y"};
        QTest::newRow("internal only") << true
                                       << QStringList{"http://{own}/http.html", "http://{own}/p1.html",
                                                      "http://{own}/Page1.html", "https://{own}/https.html"};
    }
    void pageAddressSchemesAndCase()
    {
        QFETCH(bool, internalOnly);
        QFETCH(QStringList, expected);
        child<QCheckBox>(Form5, "CheckBox1")->setChecked(internalOnly);
        search("/mixed/?id=5");
        QCOMPARE(address()->text(), site.url("/mixed/?id=5"));
        // authority() keeps the port, so the https link expected as internal carries the same port
        // as the http page.
        expected.replaceInStrings("{own}", QUrl(site.url()).authority());
        QCOMPARE(list()->texts(), expected);
        // An https link to the page's own host has to be black like the http ones; only other.test
        // gets the external colour.
        for (const LinkEntry &entry : list()->entries())
            QCOMPARE(entry.color, entry.text.contains("other.test") ? Colors::MenuHighlight : Colors::Black);
    }

    void applyButtonsFilterTheFoundLinks()
    {
        search("");
        QLineEdit *mask = child<QLineEdit>(Form5, "Edit1");
        // Setting the text from code does not turn the filter on. The click into the field below
        // checks CheckBox2, and that in turn enables Button1.
        mask->setText("/n");
        QVERIFY(!child<QPushButton>(Form5, "Button1")->isEnabled());
        QTest::mouseClick(mask, Qt::LeftButton);
        QVERIFY(child<QCheckBox>(Form5, "CheckBox2")->isChecked());
        QVERIFY(child<QPushButton>(Form5, "Button1")->isEnabled());
        QTest::mouseClick(child<QPushButton>(Form5, "Button1"), Qt::LeftButton);
        // Button1 keeps the links that contain the mask: of the ten, only these two contain "/n".
        QCOMPARE(list()->texts(), QStringList({site.url("/n.html"), "http://other.test/n"}));

        QTest::mouseClick(child<QLineEdit>(Form5, "Edit2"), Qt::LeftButton);
        QVERIFY(child<QCheckBox>(Form5, "CheckBox3")->isChecked());
        child<QLineEdit>(Form5, "Edit2")->setText("other");
        QTest::mouseClick(child<QPushButton>(Form5, "Button2"), Qt::LeftButton);
        QCOMPARE(list()->entries(), Entries({{site.url("/n.html"), Colors::Fuchsia, LinkClass::InternalNofollow}}));

        // The switches also act in the next harvest; an empty mask leaves nothing.
        mask->clear();
        search("");
        QCOMPARE(list()->count(), 0);

        // Unchecking the switch by a click has to disable its button again.
        QTest::mouseClick(child<QCheckBox>(Form5, "CheckBox2"), Qt::LeftButton);
        QVERIFY(!child<QCheckBox>(Form5, "CheckBox2")->isChecked());
        QVERIFY(!child<QPushButton>(Form5, "Button1")->isEnabled());
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("path");
        // In milliseconds; 0 keeps the default limit that init has set.
        QTest::addColumn<int>("timeout");
        QTest::addColumn<QString>("message"); // empty: no message
        QTest::addColumn<int>("entries");
        QTest::newRow("image") << "/image/" << 0 << "Загруженный документ не является HTML-страницей" << 0;
        QTest::newRow("plain text") << "/text/" << 0 << "Загруженный документ не является HTML-страницей" << 0;
        QTest::newRow("empty body") << "/empty/" << 0 << "" << 0;
        QTest::newRow("404 page") << "/missing/" << 0 << "сервер ответил кодом HTTP 404" << 0;
        // The limit of 1500 ms appears in the message in seconds, as 1.5.
        QTest::newRow("never completes") << "/hang/" << 1500 << "страница не загрузилась за 1.5 с" << 0;
        // The ten entries are those of fixtureEntries.
        QTest::newRow("frames and script links") << "/" << 0 << "" << 10;
        QTest::newRow("200000 links") << "/many/" << 0 << "" << 200000;
        QTest::newRow("hrefs of 100000 characters") << "/long/" << 0 << "" << 30;
    }
    void badInput()
    {
        QFETCH(QString, path);
        QFETCH(int, timeout);
        QFETCH(QString, message);
        QFETCH(int, entries);
        // The two large pages are set up only in the rows that load them: 200000 links for /many/,
        // and 30 links with hrefs of 100000 characters for /long/.
        if (path == u"/many/")
            site.serveManyLinks("/many/", 200000);
        if (path == u"/long/")
            site.serveManyLinks("/long/", 30, 100000);
        if (timeout)
            Form1->pageHarvest()->setLoadTimeout(timeout);
        // Failures are reported by a message box, which dialogs answers, so the search still ends
        // without a user.
        search(path);
        // The data rows hold only the reason; the full text also names the address that was asked
        // for.
        if (!message.isEmpty())
            message = "Не удалось загрузить страницу " + site.url(path) + ": " + message;
        if (message.isEmpty()) {
            QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.texts().join('\n')));
        } else {
            // init emptied the record before this row, so exactly one message means that the
            // failure is reported once.
            QCOMPARE(dialogs.messages.size(), 1);
            QVERIFY2(dialogs.texts().first().contains(message), qPrintable(dialogs.texts().first()));
        }
        QCOMPARE(list()->count(), entries);
    }

    // A site that cannot be reached lists nothing and says why.
    void deadSites_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("reason");
        // Listening without a port number makes the system choose a free one. The server is
        // destroyed when this function returns, before the first row runs, so that port then
        // refuses connections.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort())
                                 << "сервер отклонил соединение";
        // The .invalid domain is reserved and never resolves, so this row does not depend on the
        // network.
        QTest::newRow("unknown host") << "http://nonexistent-host.invalid/"
                                      << "сервер не найден";
        QTest::newRow("TLS to a plain HTTP server") << "https://" + QUrl(site.url()).authority() + "/"
                                                    << "не удалось установить защищённое соединение (TLS)";
    }
    void deadSites()
    {
        QFETCH(QString, url);
        QFETCH(QString, reason);
        // Puts an entry in the list first, so that the empty list at the end shows that a failed
        // search clears the old links.
        fill({"http://left.test/"});
        searchAt(url);
        QCOMPARE(dialogs.texts(), QStringList{"Не удалось загрузить страницу " + url + ": " + reason});
        QCOMPARE(list()->count(), 0);
    }

    void emptyAddressStartsNothing()
    {
        fill({"http://site.test/kept"});
        address()->clear();
        QTest::keyClick(address(), Qt::Key_Return);
        // No waiting is needed: a search disables the controls within the key press, so enabled
        // controls here mean that none has started.
        QVERIFY(controlsEnabled());
        QCOMPARE(list()->count(), 1);
    }

    void addressFieldClick_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::newRow("with http://") << "http://site.test/"
                                      << "site.test/";
        QTest::newRow("http:// further on") << "see http://x"
                                            << "p://x"; // after the 7th character
        QTest::newRow("without http://") << "site.test/"
                                         << "";
    }
    void addressFieldClick()
    {
        QFETCH(QString, text);
        QFETCH(QString, selected);
        address()->setText(text);
        address()->deselect();
        QTest::mouseClick(address(), Qt::LeftButton, {}, QPoint(2, 5));
        // Processes events until the texts match or the time runs out, so a selection made after
        // the click has been handled also counts.
        QTRY_COMPARE(address()->selectedText(), selected);
    }

    // The list draws an address as a browser's address bar does; copy and save give it as it came.
    void readableAddresses()
    {
        // The host is пример.рф in Punycode and the path is the UTF-8 bytes of сад in percent
        // form: D1 81, D0 B0, D0 B4.
        const QString escaped = "http://xn--e1afmkfd.xn--p1ai/%D1%81%D0%B0%D0%B4";
        fill({escaped});
        QCOMPARE(list()->item(0)->text(), QString("http://пример.рф/сад"));
        list()->setCurrentRow(0);
        child<QAction>(Form1, "N12")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), escaped);
        // texts() gives the stored addresses, whereas the item's text() above gives the drawn
        // form.
        QCOMPARE(list()->texts(), QStringList{escaped});
    }

    void rightButtonMakesCurrentAndOpensTheMenu()
    {
        fill({"http://a.test/", "javascript:alert(1)", "http://c.test/", "http://d.test/"});
        list()->setFocus();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(0));
        // Ctrl adds row 3 to the selection, so rows 0 and 3 are selected. The right click on row 2
        // must move only the current row and leave that selection alone; the deletion at the end
        // relies on it.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(3));
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, rowCentre(2));
        QCOMPARE(list()->currentRow(), 2);
        QVERIFY(!list()->item(2)->isSelected());
        QTRY_VERIFY(child<QMenu>(Form1, "PopupMenu1")->isVisible());
        child<QMenu>(Form1, "PopupMenu1")->close();

        // Copying and opening take the current entry, row 2, although it is not selected.
        child<QAction>(Form1, "N12")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("http://c.test/"));
        child<QAction>(Form1, "N10")->trigger();
        QCOMPARE(program->opened, QList<QUrl>{QUrl("http://c.test/")});

        // Only web addresses go to the system.
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, rowCentre(1));
        child<QMenu>(Form1, "PopupMenu1")->close();
        child<QAction>(Form1, "N10")->trigger();
        // The current entry is now the javascript: one. The count stays at 1, the address opened
        // before, so nothing was handed to the system.
        QCOMPARE(program->opened.size(), 1);

        // Below the last entry: the current entry stays.
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, QPoint(5, list()->viewport()->height() - 2));
        child<QMenu>(Form1, "PopupMenu1")->close();
        QCOMPARE(list()->currentRow(), 1);

        // "Удалить" deletes the selected entries, not the clicked one.
        child<QAction>(Form1, "N1")->trigger();
        // Rows 0 and 3, selected at the start, are gone; the current row 1 and the unselected row
        // 2 remain.
        QCOMPARE(list()->texts(), QStringList({"javascript:alert(1)", "http://c.test/"}));
        QCOMPARE(list()->entries().at(0).color, Colors::Red);
    }

    void ctrlBackspaceDeletesTheSelection()
    {
        fill({"http://a.test/", "http://b.test/", "http://c.test/"});
        list()->setFocus();
        list()->item(0)->setSelected(true);
        list()->item(2)->setSelected(true);
        // The Delete key alone must not remove anything; only Ctrl+Backspace does.
        QTest::keyClick(list(), Qt::Key_Delete);
        QCOMPARE(list()->count(), 3);
        QTest::keyClick(list(), Qt::Key_Backspace, Qt::ControlModifier);
        QCOMPARE(list()->texts(), QStringList{"http://b.test/"});
    }

    void saveWritesTheListsBytes()
    {
        fill({"http://a.test/", "https://b.test/", "HTTP://c.test/"});
        QCheckBox *withoutHttp = child<QCheckBox>(Form1, "CheckBox1");
        const QString first = program->filePath("first");
        const QString second = program->filePath("second.txt");
        // One name for each of the first two dialogs. The third save finds no name left and so
        // counts as cancelled.
        dialogs.fileNames = QStringList{first, second};
        dialogs.proposedFileNames.clear();
        dialogs.fileDialogCaptions.clear();
        // The first dialog opens in the home folder, whatever the working folder.
        const QByteArray home = qgetenv("HOME");
        // The guard puts HOME back even when a failed comparison leaves the test early.
        const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
        qputenv("HOME", program->folder().toUtf8());
        withoutHttp->setChecked(false);
        QTest::mouseClick(child<QPushButton>(Form1, "Button2"), Qt::LeftButton);
        withoutHttp->setChecked(true);
        QTest::mouseClick(child<QPushButton>(Form1, "Button2"), Qt::LeftButton);
        withoutHttp->setChecked(false);

        // A name without an extension gets .txt. Each line ends in CR LF, the last one too.
        QCOMPARE(TestFiles::bytes(first + ".txt"),
                 QByteArray("http://a.test/\r\nhttps://b.test/\r\nHTTP://c.test/\r\n"));
        QCOMPARE(TestFiles::bytes(second), QByteArray("a.test/\r\nhttps://b.test/\r\nHTTP://c.test/\r\n"));
        QCOMPARE(dialogs.fileDialogCaptions, QStringList({"Сохранение ссылок", "Сохранение ссылок"}));
        // The first dialog proposes links.txt in the home folder, the second the file saved last,
        // with the extension that was added to it.
        QCOMPARE(dialogs.proposedFileNames, QStringList({program->filePath("links.txt"), first + ".txt"}));
        QCOMPARE(dialogs.fileDialogFilters.last(), QString("TXT-files (*.txt)"));

        // Cancelled: a message and no file.
        dialogs.messages.clear();
        QTest::mouseClick(child<QPushButton>(Form1, "Button2"), Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{"Как бэ Капитан намекает, что не сохранено!"});
        QCOMPARE(QDir(program->folder()).entryList({"*.txt"}).size(), 2);
    }

    void settingsWindowPlacementAndStoredOptions()
    {
        Form1->move(40, 60);
        QPushButton *settingsButton = child<QPushButton>(Form1, "Button3");
        QTest::mouseClick(settingsButton, Qt::LeftButton);
        QVERIFY(Form5->isVisible());
        // The settings window opens 375 pixels to the right of the main window's left edge and
        // level with its top: 40 + 375 = 415, and below 70 + 375 = 445.
        QCOMPARE(Form5->pos(), QPoint(415, 60));
        // Moved away so that the second opening shows that the place is worked out anew from the
        // main window and not remembered.
        Form5->move(5, 5);
        child<QCheckBox>(Form5, "CheckBox5")->setChecked(true);
        child<ColorBox>(Form5, "ColorBox2")->setSelected(Colors::Red);
        child<QCheckBox>(Form5, "CheckBox1")->setChecked(true);
        // The same button closes the window when it is open, and the options are in the settings
        // file after that.
        QTest::mouseClick(settingsButton, Qt::LeftButton);
        QVERIFY(!Form5->isVisible());
        const IniFile settings = ProgramFolder::settings();
        QCOMPARE(settings.readString("Options", "RW", ""), QString("1"));
        QCOMPARE(settings.readString("Options", "Color1", ""), QString("clMenuHighlight"));
        QCOMPARE(settings.readString("Options", "Color2", ""), QString("clRed"));
        QCOMPARE(settings.readString("Options", "Color3", ""), QString("clMoneyGreen"));
        // The default comes back, so the internal-only switch is not stored although it is
        // checked.
        QCOMPARE(settings.readString("Options", "InternalOnly", "none"), QString("none"));

        Form1->move(70, 80);
        QTest::mouseClick(child<QPushButton>(Form5, "Button3"), Qt::LeftButton); // hidden: nothing to close
        Form5->showWindow();
        QCOMPARE(Form5->pos(), QPoint(445, 80));
        QTest::mouseClick(child<QPushButton>(Form5, "Button3"), Qt::LeftButton);
        QVERIFY(!Form5->isVisible());

        // The next start shows the stored colour; the switches start unchecked.
        TForm5 next;
        QCOMPARE(child<ColorBox>(&next, "ColorBox2")->selected(), Colors::Red);
        QVERIFY(child<QCheckBox>(&next, "CheckBox5")->isChecked());
        QVERIFY(!child<QCheckBox>(&next, "CheckBox1")->isChecked());
        // init does not reset these two, so they are put back here for the tests that follow.
        child<QCheckBox>(Form5, "CheckBox5")->setChecked(false);
        child<ColorBox>(Form5, "ColorBox2")->setSelected(Colors::Fuchsia);
    }

    void storedOptionsAreRead_data()
    {
        QTest::addColumn<QString>("rw");
        QTest::addColumn<QString>("color1");
        QTest::addColumn<QString>("color2");
        QTest::addColumn<bool>("follow");
        QTest::addColumn<ColorValue>("expected1");
        QTest::addColumn<ColorValue>("expected2");
        QTest::addColumn<bool>("error");
        // RW counts as set for any number other than zero, written as 2 or 0x1; a word such as yes
        // leaves CheckBox5 unchecked. Follow is the opposite of that box.
        QTest::newRow("names in any case") << "2"
                                           << "clred"
                                           << "clBlue" << false << Colors::Red << Blue << false;
        // A dollar sign marks a hexadecimal number: $000000FF and 255 are the same red.
        QTest::newRow("numbers") << "0x1"
                                 << "$000000FF"
                                 << "255" << false << Colors::Red << Colors::Red << false;
        QTest::newRow("not a boolean") << "yes"
                                       << "clRed"
                                       << "$00123456" << true << Colors::Red << ColorValue(0x00123456) << false;
        // One unreadable colour makes both fall back to their defaults, even though clRed is
        // valid, and gives a single message. RW is still taken from the file.
        QTest::newRow("not a colour") << "1"
                                      << "bogus"
                                      << "clRed" << false << Colors::MenuHighlight << Colors::Fuchsia << true;
    }
    void storedOptionsAreRead()
    {
        QFETCH(QString, rw);
        QFETCH(QString, color1);
        QFETCH(QString, color2);
        QFETCH(bool, follow);
        QFETCH(ColorValue, expected1);
        QFETCH(ColorValue, expected2);
        QFETCH(bool, error);
        IniFile settings = ProgramFolder::settings();
        settings.writeString("Options", "RW", rw);
        settings.writeString("Options", "Color1", color1);
        settings.writeString("Options", "Color2", color2);
        // Built only after the values are written, because the window reads them in its
        // constructor.
        TForm5 window;
        QCOMPARE(child<QCheckBox>(&window, "CheckBox5")->isChecked(), !follow);
        QCOMPARE(child<ColorBox>(&window, "ColorBox1")->selected(), expected1);
        QCOMPARE(child<ColorBox>(&window, "ColorBox2")->selected(), expected2);
        QCOMPARE(dialogs.messages.size(), error ? 1 : 0);
        QCOMPARE(window.searchOptions().externalColor, expected1);
    }

    void colourListsAndRedLinkExplanation()
    {
        ColorBox *box = child<ColorBox>(Form5, "ColorBox3");
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        QStringList expected;
        for (const Colors::NamedColor &c : Colors::table())
            expected << QString::fromLatin1(c.name);
        // The box offers the whole colour table in its order, except these two names.
        expected.removeOne("clNone");
        expected.removeOne("clDefault");
        QCOMPARE(names, expected);
        QVERIFY(!box->itemIcon(0).isNull());

        QTest::mouseClick(child<QLabel>(Form5, "Label1"), Qt::LeftButton);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().caption, QString("Красные ссылки"));
        QCOMPARE(dialogs.messages.first().text,
                 QString("Красными становятся ссылки, в которых имеется \"#\", \".exe\" и т.п."));
    }
};

// Creates the QApplication before the test object, so the members of the test class can already
// rely on it when they are constructed.
QTEST_MAIN(TestLinkFinder)
#include "tst_linkfinder.moc"
