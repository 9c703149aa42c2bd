// The backlink check window against a local donor site, the pages read as the server sends them:
// its rows and their colours, Старт/Стоп, the verdict filter, the CSV save and the settings.
#include "backlinks/ui/backlinkcheck.h"
#include "base/inifile.h"
#include "base/programfolder.h"
#include "localserver.h"
#include "scripteddialogs.h"
#include "testfiles.h"
#include "testwidgets.h"
#include "widgets/shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <condition_variable>
#include <mutex>

using TestWidgets::child;

namespace {

// Each verdict has one fixed colour: green for ok, orange for nofollow and noindex, red for
// missing and page-error. rows() compares them exactly with the model's foreground colours, so a
// new shade in the window needs the same change here.
const QColor Green(0x00, 0x80, 0x00);
const QColor Red(0xD0, 0x00, 0x00);
const QColor Orange(0xE0, 0x70, 0x00);

// The rest begins right after the quote that closes href, so it must bring its own ">": "
// rel='ugc'>b" adds an attribute and the anchor b, while ">m" gives the anchor m alone.
std::string linkTo(const std::string &address, const std::string &rest)
{
    return "<a href='" + address + "'" + rest + "</a>";
}

// A donor page for each kind of row, and one that answers only when released.
class DonorSite
{
public:
    DonorSite()
    {
        const std::string home = "http://mysite.ru/";
        server.serve("/plain", linkTo(home, ">Мой сайт"));
        server.serve("/nofollow", linkTo(home, " rel='nofollow'>n"));
        server.serve("/meta", "<meta name='robots' content='noindex'>" + linkTo(home, ">m"));
        server.serve("/none", linkTo("http://other.ru/", ">other"));
        // Two links to the same site give this page two rows, one ok and one nofollow. The first
        // anchor holds a semicolon and quotes so that saveCsv() can check the quoting of fields.
        server.serve("/two", linkTo("https://www.mysite.ru/a", ">Сайт; \"лучший\"") + linkTo(home, " rel='ugc'>b"));
        server.server().Get("/gone", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
        // The handler waits on a server thread until release() sets the flag. The flag starts out
        // false, so the page is held from the beginning, and the 30 seconds bound the wait should
        // no release come.
        server.server().Get("/slow", [this](const httplib::Request &, httplib::Response &res) {
            std::unique_lock lock(m_mutex);
            m_released.wait_for(lock, std::chrono::seconds(30), [this] { return m_free; });
            res.set_content("<p>late</p>", "text/html");
        });
    }
    // Wakes a request still waiting in the slow page, which could otherwise hold on for up to 30
    // seconds.
    ~DonorSite() { release(); }
    // The slow page answers no more until released.
    void hold()
    {
        const std::lock_guard lock(m_mutex);
        m_free = false;
    }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex, so a handler that has just found the flag false cannot miss the
        // notification before it goes to sleep.
        m_free = true;
        m_released.notify_all();
    }
    QString url(const QString &path) const { return server.url(path); }

    LocalServer server;

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_free = false;
};

// The form on screen, with its widgets looked up by object name: renaming a widget in the form
// breaks the accessors here, not the build. Each Window is a form of its own, but the forms share
// one settings file.
struct Window
{
    // Without a factory the window has no reader, and its check box is ticked and disabled, as
    // settingsRoundTrip() shows.
    explicit Window(TFormBacklinks::ReaderFactory factory = {}) : form(std::move(factory))
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("the window was not shown");
    }
    QLineEdit *site() const { return child<QLineEdit>(&form, "Edit1"); }
    QPlainTextEdit *donors() const { return child<QPlainTextEdit>(&form, "Memo1"); }
    QSpinBox *enginePages() const { return child<QSpinBox>(&form, "SpinEdit1"); }
    QCheckBox *noScripts() const { return child<QCheckBox>(&form, "CheckBox1"); }
    QPushButton *start() const { return child<QPushButton>(&form, "Button1"); }
    QComboBox *filter() const { return child<QComboBox>(&form, "ComboBox1"); }
    QString progress() const { return child<QLabel>(&form, "Label4")->text(); }
    QAbstractItemModel *table() const { return child<QTableView>(&form, "ListView1")->model(); }
    QString cell(int row, int column) const { return table()->index(row, column).data().toString(); }

    // Starts a check of the lines and waits for its end.
    bool check(const QString &site, const QStringList &lines)
    {
        this->site()->setText(site);
        donors()->setPlainText(lines.join(u'\n'));
        start()->click();
        // The click must turn the button to "Стоп" before it returns, or this wait would end at
        // once. For the same reason refused input also gives true, as the button then keeps its
        // text. False means that the check did not end within 30 seconds.
        return QTest::qWaitFor([this] { return start()->text() == QStringLiteral("Старт"); }, 30000);
    }

    TFormBacklinks form;
};

// Columns of the table.
constexpr int PageColumn = 0;
// The numbers are model columns counted from 0. The CSV has its fields in the same order, so
// column 3, the verdict, is the fourth field there.
constexpr int StatusColumn = 1;
constexpr int VerdictColumn = 3;
constexpr int LinkColumn = 4;
constexpr int RobotsTxtColumn = 11;
constexpr int ErrorColumn = 12;

// An address where nothing listens: the system picks a free port for the listening socket, and
// closing it leaves a port that refuses connections. It holds as long as no other process takes
// that port during the test.
QString refusedAddress()
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

} // namespace

// One check, run in initTestCase(), fills the window that the tests of rows, filter, CSV and
// double click read. They must therefore leave its rows and its filter as they found them. Tests
// that type other input or start a check of their own open a separate Window.
class TestBacklinkWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Must come before the first Window is made, so that no form reads or writes the settings
        // of the user who runs the tests.
        ProgramFolder::setSettingsFile(m_dir.filePath("Settings.ini"));
        m_window = std::make_unique<Window>();
        // Ten lines make seven pages: the comment, the bad address and the second "/plain" drop
        // out. "/two" has two links to the site, so seven pages make eight rows.
        const QStringList lines
            = {site.url("/plain"), "# a comment",      site.url("/nofollow"), "not an address", site.url("/meta"),
               site.url("/none"),  site.url("/plain"), site.url("/gone"),     site.url("/two"), refusedAddress()};
        QVERIFY(m_window->check("www.mysite.ru", lines));
        // Kept aside because init() clears the messages before the first test function gets to see
        // them.
        m_startMessages = m_dialogs.texts();
    }
    void init() { m_dialogs.messages.clear(); }

    // One row a page and acceptor link, in the list's order, each verdict in its colour.
    void rows()
    {
        const struct
        {
            const char *page; // its path; "/" the refused address
            const char *status;
            const char *verdict;
            QColor colour;
            // Empty for the two pages that gave an error, 404 and a refused connection.
            const char *robotsTxt;
        } rows[]
            = {{"/plain", "200", "ok", Green, "разрешена"},      {"/nofollow", "200", "nofollow", Orange, "разрешена"},
               {"/meta", "200", "noindex", Orange, "разрешена"}, {"/none", "200", "missing", Red, "разрешена"},
               {"/gone", "404", "page-error", Red, ""},          {"/two", "200", "ok", Green, "разрешена"},
               {"/two", "200", "nofollow", Orange, "разрешена"}, {"/", "ошибка", "page-error", Red, ""}};
        QAbstractItemModel *table = m_window->table();
        // Comes before the loop, since a table with more rows than expected would read past the
        // end of the array.
        QCOMPARE(table->rowCount(), int(std::size(rows)));
        for (int i = 0; i < table->rowCount(); ++i) {
            // Only the path is compared, as the local server's port is not known in advance.
            QCOMPARE(QUrl(m_window->cell(i, PageColumn)).path(), QString::fromLatin1(rows[i].page));
            QCOMPARE(m_window->cell(i, StatusColumn), QString::fromUtf8(rows[i].status));
            QCOMPARE(m_window->cell(i, VerdictColumn), QString::fromLatin1(rows[i].verdict));
            QCOMPARE(table->index(i, VerdictColumn).data(Qt::ForegroundRole).value<QColor>(), rows[i].colour);
            QCOMPARE(m_window->cell(i, RobotsTxtColumn), QString::fromUtf8(rows[i].robotsTxt));
        }
        QCOMPARE(m_window->cell(5, LinkColumn), QStringLiteral("https://www.mysite.ru/a"));
        QVERIFY(!m_window->cell(7, ErrorColumn).isEmpty());
        // Progress counts pages and not rows: 7, though the table has 8 rows. The refused page and
        // the 404 count as checked too.
        QCOMPARE(m_window->progress(), QStringLiteral("Проверено страниц: 7 из 7"));
        QCOMPARE(child<QProgressBar>(&m_window->form, "ProgressBar1")->value(), 7);
        QCOMPARE(table->headerData(VerdictColumn, Qt::Horizontal).toString(), QStringLiteral("Итог"));
    }

    void skippedLineWasNamed()
    {
        QCOMPARE(m_startMessages,
                 QStringList{"Эти строки списка доноров пропущены:\nСтрока 4: не адрес страницы: "
                             "not an address"});
    }

    void filter_data()
    {
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("all") << "все"
                             << QStringList{"/plain", "/nofollow", "/meta", "/none", "/gone", "/two", "/two", "/"};
        QTest::newRow("ok") << "ok" << QStringList{"/plain", "/two"};
        QTest::newRow("nofollow") << "nofollow" << QStringList{"/nofollow", "/two"};
        QTest::newRow("page-error") << "page-error" << QStringList{"/gone", "/"};
        // A verdict the list offers but no row has: the table must come out empty, and not fall
        // back to all rows.
        QTest::newRow("none hidden") << "hidden" << QStringList{};
    }

    void filter()
    {
        QFETCH(QString, verdict);
        QFETCH(QStringList, pages);
        QComboBox *filter = m_window->filter();
        QCOMPARE(filter->count(), 8);
        // findText() gives -1 for a text that is not in the list, so the verdicts in the data must
        // be spelled just as the combo box has them.
        filter->setCurrentIndex(filter->findText(verdict));
        QStringList shown;
        for (int i = 0; i < m_window->table()->rowCount(); ++i)
            shown << QUrl(m_window->cell(i, PageColumn)).path();
        // Set back before the comparison, because a failed QCOMPARE leaves the function at once
        // and the next tests would then see a filtered table.
        filter->setCurrentIndex(0);
        QCOMPARE(shown, pages);
    }

    // The rows shown, as a spreadsheet opens them: a byte-order mark, ";", CR LF, quotes doubled.
    void saveCsv()
    {
        m_window->filter()->setCurrentIndex(m_window->filter()->findText("ok"));
        // Given without an extension, to check that the window adds ".csv" to the name chosen.
        const QString fileName = m_dir.filePath("links");
        m_dialogs.fileNames = {fileName};
        child<QPushButton>(&m_window->form, "Button2")->click();
        m_window->filter()->setCurrentIndex(0);
        QVERIFY2(m_dialogs.messages.isEmpty(), qPrintable(m_dialogs.texts().join(u'\n')));
        const QByteArray bytes = TestFiles::bytes(fileName + ".csv");
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // The first three bytes are the byte-order mark. Each line ends in CR LF, so splitting at
        // LF leaves the CR on every line and an empty piece after the last one.
        const QList<QByteArray> lines = bytes.mid(3).split('\n');
        QCOMPARE(lines.size(), 4); // the header, two rows, nothing after the last line end
        QVERIFY(lines.last().isEmpty());
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            QVERIFY2(lines[i].endsWith('\r'), lines[i].constData());
        QVERIFY(lines[0].startsWith(
            QStringLiteral("Страница донора;Код ответа;Конечный адрес;Итог;Ссылка;Анкор;").toUtf8()));
        // Twelve separators make thirteen fields, columns 0 to 12, the last being the error.
        QCOMPARE(lines[0].count(';'), 12);
        // The field after 200 is empty: this page was not redirected, so it has no final address
        // to show.
        QVERIFY(lines[1].startsWith((site.url("/plain") + ";200;;ok;http://mysite.ru/;Мой сайт;").toUtf8()));
        QVERIFY2(lines[2].contains(QStringLiteral(";ok;https://www.mysite.ru/a;\"Сайт; \"\"лучший\"\"\";").toUtf8()),
                 lines[2].constData());
    }

    // A double click on any cell of a row opens its donor page.
    void openDonorPage()
    {
        QList<QUrl> opened;
        // The opener keeps a reference to a local list, so it must be taken off before this
        // function returns. That is done before the comparison, which may return early.
        Shell::setOpener([&opened](const QUrl &url) { opened << url; });
        auto *view = child<QTableView>(&m_window->form, "ListView1");
        // Row 7 is the page that refused the connection: a page that could not be read must still
        // open.
        for (const int row : {1, 7}) {
            const QPoint cell = view->visualRect(view->model()->index(row, VerdictColumn)).center();
            // A double click counts on the row its first press chose.
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        }
        Shell::setOpener({});
        QCOMPARE(opened, (QList<QUrl>{QUrl(site.url("/nofollow")), QUrl(m_window->cell(7, PageColumn))}));
    }

    void saveCsvFails()
    {
        // The folder does not exist, so the file cannot be created. The window must report this
        // once and must not make the folder.
        const QString fileName = m_dir.filePath("no folder/links.csv");
        m_dialogs.fileNames = {fileName};
        child<QPushButton>(&m_window->form, "Button2")->click();
        QCOMPARE(m_dialogs.messages.size(), 1);
        QVERIFY2(m_dialogs.messages[0].text.startsWith(QStringLiteral("Не удалось записать файл")),
                 qPrintable(m_dialogs.messages[0].text));
        QVERIFY(!QFileInfo::exists(fileName));
    }

    void refusedInput_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("donors");
        QTest::addColumn<QString>("message");
        QTest::newRow("no site") << "" << site.url("/plain") << "Введите адрес вашего сайта, например mysite.ru";
        QTest::newRow("no donors") << "mysite.ru"
                                   << "\n# only a comment\n"
                                   << "Не указаны страницы доноров!";
        // When no line is usable, the list of skipped lines follows the message in the same
        // dialog. In the row above, a list of blanks and comments alone adds no such list.
        QTest::newRow("bad donors") << "mysite.ru"
                                    << "ftp://donor.ru/\n"
                                    << "Не указаны страницы доноров!\nЭти строки списка доноров пропущены:\n"
                                       "Строка 1: не адрес страницы: ftp://donor.ru/";
    }

    // Nothing starts, and the last results stay.
    void refusedInput()
    {
        QFETCH(QString, site);
        QFETCH(QString, donors);
        QFETCH(QString, message);
        Window window;
        window.site()->setText(site);
        window.donors()->setPlainText(donors);
        window.start()->click();
        QCOMPARE(m_dialogs.texts(), QStringList{message});
        // A check that had started would show "Стоп" here, right after the click.
        QCOMPARE(window.start()->text(), QStringLiteral("Старт"));
        QCOMPARE(window.progress(), QStringLiteral("Проверено страниц: 0 из 0"));
    }

    void stop_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("Стоп") << false;
        QTest::newRow("closing the window") << true;
    }

    void stop()
    {
        QFETCH(bool, byClosing);
        // Needed for the second data row, as the first one ends with the slow page released.
        site.hold();
        Window window;
        window.site()->setText("mysite.ru");
        window.donors()->setPlainText(site.url("/plain") + u'\n' + site.url("/slow"));
        window.start()->click();
        QCOMPARE(window.start()->text(), QStringLiteral("Стоп"));
        QVERIFY(!window.site()->isEnabled() && !window.donors()->isEnabled());
        // Waits until the first page is done, so that the stop falls while the slow page is still
        // pending and the count is surely 1 of 2.
        QTRY_COMPARE(window.table()->rowCount(), 1);
        // Closing only hides the form, which is a member of Window, so its state can still be read
        // and the form shown again below.
        if (byClosing)
            window.form.close();
        else
            window.start()->click();
        QTRY_COMPARE(window.start()->text(), QStringLiteral("Старт"));
        QVERIFY(window.site()->isEnabled() && window.donors()->isEnabled());
        QCOMPARE(window.progress(), QStringLiteral("Проверено страниц: 1 из 2 (проверка остановлена)"));
        QCOMPARE(window.table()->rowCount(), 1);
        // A new check runs after the stopped one.
        site.release();
        window.form.show();
        // The slow page comes first in the list and now answers without a link, so row 0 must be
        // "missing", whichever page is finished first.
        QVERIFY(window.check("mysite.ru", {site.url("/slow"), site.url("/plain")}));
        QCOMPARE(window.progress(), QStringLiteral("Проверено страниц: 2 из 2"));
        QCOMPARE(window.cell(0, VerdictColumn), QStringLiteral("missing"));
    }

    void settingsRoundTrip()
    {
        // Earlier windows may have saved their values, and the defaults checked below, 4 pages and
        // no tick, need a missing file.
        QFile::remove(m_dir.filePath("Settings.ini"));
        // Makes no reader, but having a factory at all is enough to enable the check box. No check
        // is started in this test.
        const auto noReader = [](int, int) { return std::unique_ptr<DonorReader>(); };
        {
            Window window(noReader);
            QVERIFY(window.noScripts()->isEnabled() && !window.noScripts()->isChecked());
            QVERIFY(window.enginePages()->isEnabled());
            QCOMPARE(window.enginePages()->value(), 4);
            window.site()->setText("mysite.ru");
            window.enginePages()->setValue(7);
            window.noScripts()->setChecked(true);
            // Ticking the box turns off the number of pages, yet the 7 set before must still be
            // saved.
            QVERIFY(!window.enginePages()->isEnabled());
            window.form.close();
        }
        const IniFile settings = ProgramFolder::settings();
        QCOMPARE(settings.readString("Backlinks", "Site", {}), QStringLiteral("mysite.ru"));
        QCOMPARE(settings.readInteger("Backlinks", "EnginePages", 0), 7);
        QCOMPARE(settings.readBool("Backlinks", "NoScripts", false), true);
        Window again(noReader);
        QCOMPARE(again.site()->text(), QStringLiteral("mysite.ru"));
        QCOMPARE(again.enginePages()->value(), 7);
        QVERIFY(again.noScripts()->isChecked());
        // Without a reader the pages are always read as sent, and the choice kept stays.
        Window withoutReader;
        // The tick is now forced by the lack of a reader. Closing this window must not change the
        // stored choice, which is read again below.
        QVERIFY(withoutReader.noScripts()->isChecked() && !withoutReader.noScripts()->isEnabled());
        withoutReader.form.close();
        QCOMPARE(ProgramFolder::settings().readBool("Backlinks", "NoScripts", false), true);
    }

    void loadDonors()
    {
        Window window;
        const QString fileName = m_dir.filePath("donors.txt");
        // Windows-1251 without a byte-order mark, as the keyword files may be.
        QVERIFY(TestFiles::write(fileName, QByteArray("http://donor.ru/\xEF\xF0\xE8\xEC\xE5\xF0\r\n")));
        m_dialogs.fileNames = {fileName};
        child<QPushButton>(&window.form, "Button4")->click();
        // The bytes EF F0 E8 EC E5 F0 are "пример" in Windows-1251 and not valid UTF-8, although
        // EF also begins a UTF-8 byte-order mark. The CR LF becomes one line break in the editor.
        QCOMPARE(window.donors()->toPlainText(), QStringLiteral("http://donor.ru/пример\n"));
    }

private:
    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    DonorSite site;
    // Declared after the folder, the dialogs and the donor site, so it is destroyed before them
    // and the window never outlives what it uses.
    std::unique_ptr<Window> m_window;
    QStringList m_startMessages;
};

QTEST_MAIN(TestBacklinkWindow)
#include "tst_backlinkwindow.moc"
