// The site crawl window against a small site on 127.0.0.1, and its table, filter and files.
#include "base/programfolder.h"
#include "crawl/render/enginepagerenderer.h"
#include "crawl/ui/crawlfilter.h"
#include "crawl/ui/crawlresultsmodel.h"
#include "crawl/ui/crawltablefiles.h"
#include "crawl/ui/sitecrawl.h"
#include "htmlpage.h"
#include "localserver.h"
#include "scripteddialogs.h"
#include "testfiles.h"
#include "testwidgets.h"
#include "widgets/shell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

using Crawl::Kind;
using Crawl::Row;

namespace {

// Five pages, a missing one, a redirect, a mail link and a link to another site; a page whose script
// adds a link; and under /g/ a site without end, each page a little slow.
class TestSite
{
public:
    // The members are built before this body runs, so both servers exist when their addresses are
    // put into the pages. The second server has its own port, which is what makes its page an
    // external link.
    TestSite()
    {
        other.serve("/ext", page(""));
        site.serve("/",
                   page("<a href='/a'>A</a> <a href='/missing'>нет</a> <a href='/redirect'>r</a>"
                        "<a href='mailto:me@site.ru'>m</a> <a href='"
                        + other.url(QStringLiteral("/ext")).toStdString() + "'>ext</a>"));
        // /, /a, /b and /c form a chain, which gives depths 0 to 3. The link texts here and on /b
        // hold a semicolon, quotes and a leading "=", which saves() looks for in the CSV file.
        site.serve("/a", page("<a href='/b'>B; \"quoted\"</a>"));
        site.serve("/b", page("<a href='/c'>=1+2</a>"));
        site.serve("/c", page(""));
        // /c is linked in the HTML and /scripted comes only from the script, so the rows tell
        // whether scripts were run.
        site.serve("/js",
                   page("<a href='/c'>c</a><script>document.body.insertAdjacentHTML('beforeend', "
                        "\"<a href='/scripted'>s</a>\");</script>"));
        site.serve("/scripted", page(""));
        site.server().Get("/missing", [](const httplib::Request &, httplib::Response &res) { res.status = 404; });
        site.server().Get("/redirect",
                          [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/c", 301); });
        // Page n links to 5n+1 up to 5n+5: page 0 to 1-5, page 1 to 6-10. No two pages share a
        // link, so each page loaded brings five new addresses and the queue keeps growing.
        site.server().Get(R"(/g/(\d+))", [this](const httplib::Request &req, httplib::Response &res) {
            ++generated;
            // The delay keeps the crawl from running far ahead before the test gets to stop it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const long long n = std::stoll(req.matches[1]);
            std::string links;
            for (int k = 1; k <= 5; ++k)
                links += "<a href='/g/" + std::to_string(n * 5 + k) + "'>" + std::to_string(k) + "</a>";
            // The handler can be called on several server threads at once, so the links are built
            // in a local string.
            res.set_content(page(links), "text/html");
        });
    }

    QString url(const char *path) const { return site.url(QString::fromLatin1(path)); }

    LocalServer site;
    LocalServer other;
    std::atomic<int> generated{0};
};

// Finds a control by its object name and type. The tests reach the form's controls through this,
// so renaming a control in the form breaks them at run time and not when they are built.
template <class T> T *child(QWidget &form, const char *name)
{
    return TestWidgets::child<T>(&form, name);
}

// The text of this button also tells the state: "Старт" when idle, "Стоп" while a crawl runs.
// crawl() and stop() wait on it.
QPushButton *startButton(QWidget &form)
{
    return child<QPushButton>(form, "Button1");
}

QTableView *table(QWidget &form)
{
    return child<QTableView>(form, "ListView1");
}

// A column of the table as it shows it, top to bottom.
QStringList columnTexts(QWidget &form, int column)
{
    // The model is the one set on the view, so the rows come filtered and sorted as the user sees
    // them.
    const QAbstractItemModel *model = table(form)->model();
    QStringList texts;
    for (int i = 0; i < model->rowCount(); ++i)
        texts << model->index(i, column).data().toString();
    return texts;
}

// Gives -1 when the address is not in the table, which includes rows hidden by the filter. Callers
// that read cells have to check it or know that the row is there.
int shownRow(QWidget &form, const QString &address)
{
    return int(columnTexts(form, CrawlResultsModel::Address).indexOf(address));
}

// Starts a crawl of the address and waits for its end.
bool crawl(TFormSiteCrawl &form, const QString &address)
{
    child<QLineEdit>(form, "Edit1")->setText(address);
    QTest::mouseClick(startButton(form), Qt::LeftButton);
    // The button must change during the click. If the start was refused it still says "Старт", and
    // the wait below would take that for a finished crawl.
    if (startButton(form)->text() != QStringLiteral("Стоп"))
        return false;
    // Waiting runs the event loop, which the crawl needs to go on. After 30 seconds the result is
    // false.
    return QTest::qWaitFor([&] { return startButton(form)->text() == QStringLiteral("Старт"); }, 30000);
}

// A row for tests of the model without a crawl; the fields not given keep their defaults.
Row row(const QString &address, int status, Kind kind, int depth, qint64 ms)
{
    Row r;
    r.address = address;
    r.status = status;
    r.kind = kind;
    r.depth = depth;
    r.ms = ms;
    return r;
}

} // namespace

// The tests work through the form's controls and read the results from its table. The settings
// file, the dialogs and the opening of addresses are replaced, so nothing waits for a user or
// reaches the user's own files.
class TestSiteCrawl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The settings and saved files of all the tests go into this folder, so without it the
        // rest makes no sense.
        QVERIFY(m_dir.isValid());
        // Has to come before any form is made, otherwise the form would read and write the
        // program's real settings.
        ProgramFolder::setSettingsFile(m_dir.filePath(QStringLiteral("Settings.ini")));
        // Addresses that would be opened are collected in a list, which openAndCopy() compares.
        Shell::setOpener([this](const QUrl &url) { m_opened << url; });
    }

    // Runs before each test and each data row. A form leaves its settings in the file, so the file
    // is removed to let the next form start from its defaults.
    void init()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("Settings.ini")));
        // New for each test, so messages and file names left from one are not counted in the next.
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_opened.clear();
    }

    // Takes the scripted dialogs away after a failed test as well, since cleanup() runs either
    // way.
    void cleanup() { m_dialogs.reset(); }

    void controls()
    {
        // Made without a function for renderers, in contrast to renderedOrAsSent(), so the choice
        // of scripts has nothing to switch.
        TFormSiteCrawl form;
        form.showWindow();
        QCOMPARE(form.objectName(), QStringLiteral("FormSiteCrawl"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Проверка ссылок сайта"));
        // These are the defaults with no settings file, as init() has removed it.
        QCOMPARE(child<QSpinBox>(form, "SpinEdit1")->value(), 3);
        QCOMPARE(child<QSpinBox>(form, "SpinEdit2")->value(), 10000);
        QCOMPARE(child<QSpinBox>(form, "SpinEdit3")->value(), 4);
        QVERIFY(!child<QCheckBox>(form, "CheckBox2")->isChecked());
        QVERIFY(child<QCheckBox>(form, "CheckBox3")->isChecked());
        // No renderer: pages are read as sent, and the choice is fixed.
        QVERIFY(child<QCheckBox>(form, "CheckBox1")->isChecked());
        QVERIFY(!child<QCheckBox>(form, "CheckBox1")->isEnabled());
        QCOMPARE(startButton(form)->text(), QStringLiteral("Старт"));
        // The order matters beyond the look: other tests choose a filter by its index, such as 1
        // for "битые" and 4 for "страницы".
        QStringList filters;
        for (int i = 0; i < child<QComboBox>(form, "ComboBox1")->count(); ++i)
            filters << child<QComboBox>(form, "ComboBox1")->itemText(i);
        QCOMPARE(filters, (QStringList{"все", "битые", "перенаправления", "внешние", "страницы"}));
        QStringList captions;
        // The captions come in the order of the column numbers, and the header line of the CSV
        // file in saves() repeats them.
        for (int column = 0; column < CrawlResultsModel::ColumnCount; ++column)
            captions << table(form)->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(captions,
                 (QStringList{"Адрес", "Статус", "Тип", "Глубина", "Найден на странице", "Текст ссылки", "nofollow",
                              "Перенаправление", "Ошибка", "Время, мс"}));
    }

    // Crawls with the default limits and checks each row, then the rows that are special: the mail
    // link, the redirect and the link to the other site.
    void crawlFillsTheTable()
    {
        TestSite site;
        TFormSiteCrawl form;
        form.showWindow();
        QVERIFY(crawl(form, site.url("/")));
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->texts().join(u'\n')));

        struct Expected
        {
            const char *path;
            const char *status;
            const char *kind;
            const char *depth;
            const char *foundOn;
        };
        // Depth counts links from the start. /redirect leads to /c after one link, yet /c is
        // listed at depth 3 as found on /b: being the target of a redirect does not count as being
        // found.
        const Expected expected[] = {
            {"/", "200", "страница", "0", nullptr},    {"/a", "200", "страница", "1", "/"},
            {"/missing", "404", "страница", "1", "/"}, {"/redirect", "200", "страница", "1", "/"},
            {"/b", "200", "страница", "2", "/a"},      {"/c", "200", "страница", "3", "/b"},
        };
        // The six pages and one more row for the mail link.
        QCOMPARE(table(form)->model()->rowCount(), int(std::size(expected)) + 1);
        for (const Expected &e : expected) {
            // Rows are looked up by address, because their order in the table depends on which
            // answers come first.
            const int r = shownRow(form, site.url(e.path));
            QVERIFY2(r >= 0, e.path);
            const auto cell = [&](int column) { return table(form)->model()->index(r, column).data().toString(); };
            QCOMPARE(cell(CrawlResultsModel::Status), QString::fromLatin1(e.status));
            QCOMPARE(cell(CrawlResultsModel::Kind), QString::fromUtf8(e.kind));
            QCOMPARE(cell(CrawlResultsModel::Depth), QString::fromLatin1(e.depth));
            // The start page was found nowhere, so its cell is empty; the null pointer in the
            // table stands for that.
            QCOMPARE(cell(CrawlResultsModel::FoundOn), e.foundOn ? site.url(e.foundOn) : QString());
        }
        const int mail = shownRow(form, QStringLiteral("mailto:me@site.ru"));
        QVERIFY(mail >= 0);
        // A mail link is listed but not requested, so it has no status to show.
        QCOMPARE(table(form)->model()->index(mail, CrawlResultsModel::Status).data().toString(), QString());
        QCOMPARE(table(form)
                     ->model()
                     ->index(shownRow(form, site.url("/redirect")), CrawlResultsModel::Redirect)
                     .data()
                     .toString(),
                 site.url("/c"));
        // Without "Проверять внешние ссылки" the other site is not listed.
        QCOMPARE(shownRow(form, site.other.url(QStringLiteral("/ext"))), -1);
        // Seven is the six pages and the mail link, the queue is empty, and the one broken link is
        // /missing.
        QCOMPARE(child<QLabel>(form, "Label5")->text(), QStringLiteral("Готово: 7, в очереди: 0, битых: 1"));
        QVERIFY(child<QLineEdit>(form, "Edit1")->isEnabled());
    }

    void renderedOrAsSent_data()
    {
        QTest::addColumn<bool>("asSent");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("scripts run") << false << QStringList{"/c", "/js", "/scripted"};
        QTest::newRow("Без выполнения скриптов") << true << QStringList{"/c", "/js"};
    }

    void renderedOrAsSent()
    {
        QFETCH(bool, asSent);
        QFETCH(QStringList, paths);
        TestSite site;
        // Declared before the form, because the function given to the form writes to it by
        // reference.
        QList<int> made; // the engine pages of each renderer made
        // The form calls this when it needs a renderer and passes the number of pages chosen.
        // Recording that number shows both whether a renderer was made and with what setting.
        TFormSiteCrawl form([&made](int pages, QObject *parent) {
            made << pages;
            return std::make_unique<EnginePageRenderer>(pages, 20000, parent);
        });
        form.showWindow();
        // With a renderer to be had, the box starts unticked and scripts are run.
        QVERIFY(!child<QCheckBox>(form, "CheckBox1")->isChecked());
        child<QCheckBox>(form, "CheckBox1")->setChecked(asSent);
        // The number of engine pages matters only when the engine is used, so its control is
        // locked while pages are read as sent.
        QCOMPARE(child<QSpinBox>(form, "SpinEdit3")->isEnabled(), !asSent);
        child<QSpinBox>(form, "SpinEdit3")->setValue(2);
        QVERIFY(crawl(form, site.url("/js")));
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->texts().join(u'\n')));
        QStringList expected;
        for (const QString &path : std::as_const(paths))
            expected << site.url(path.toLatin1().constData());
        // Only the shown rows need sorting: the expected paths are already in alphabetical order
        // and share one origin.
        QStringList shown = columnTexts(form, CrawlResultsModel::Address);
        shown.sort();
        QCOMPARE(shown, expected);
        // Read as sent, no renderer is made at all; otherwise there is exactly one, with the 2 set
        // above.
        QCOMPARE(made, asSent ? QList<int>() : QList<int>{2});
    }

    void filter_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("paths");
        // "mailto" and "ext" stand for addresses that filter() puts in, as the port of the other
        // site is known only when it runs.
        QTest::newRow("все") << 0 << QStringList{"/", "/a", "/missing", "/redirect", "/b", "/c", "mailto", "ext"};
        // /missing is both a broken link and a page, so it is listed here and under "страницы";
        // the external page answered and is not broken.
        QTest::newRow("битые") << 1 << QStringList{"/missing"};
        QTest::newRow("перенаправления") << 2 << QStringList{"/redirect"};
        QTest::newRow("внешние") << 3 << QStringList{"ext"};
        QTest::newRow("страницы") << 4 << QStringList{"/", "/a", "/missing", "/redirect", "/b", "/c"};
    }

    void filter()
    {
        QFETCH(int, choice);
        QFETCH(QStringList, paths);
        TestSite site;
        TFormSiteCrawl form;
        form.showWindow();
        // Without this box the external link is not listed at all, and the rows for "все" and
        // "внешние" could not match.
        child<QCheckBox>(form, "CheckBox2")->setChecked(true);
        QVERIFY(crawl(form, site.url("/")));
        // Chosen after the crawl, so the filter has to work on rows that are already in the table.
        child<QComboBox>(form, "ComboBox1")->setCurrentIndex(choice);
        QStringList expected;
        for (const QString &path : paths) {
            expected << (path == u"mailto"    ? QStringLiteral("mailto:me@site.ru")
                             : path == u"ext" ? site.other.url(QStringLiteral("/ext"))
                                              : site.url(path.toLatin1().constData()));
        }
        QStringList shown = columnTexts(form, CrawlResultsModel::Address);
        shown.sort();
        // The data lists the paths in the order of the links, so both sides are sorted before they
        // are compared.
        expected.sort();
        QCOMPARE(shown, expected);
    }

    void sortsNumbersAsNumbers_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        // The empty text and "ошибка" both come from a row with no status. The kind decides: the
        // mail link was not requested, while the external page was and gave no answer.
        QTest::newRow("status: not requested, no answer, then by number")
            << int(CrawlResultsModel::Status) << QStringList{"", "ошибка", "200", "404", "500"};
        // Sorted as text, "10" would come between "1" and "2". Two rows have depth 2, and as the
        // cells are equal their order does not show.
        QTest::newRow("depth") << int(CrawlResultsModel::Depth) << QStringList{"0", "1", "2", "2", "10"};
        // The mail link has time 0, which shows as an empty cell and sorts below 9.
        QTest::newRow("time") << int(CrawlResultsModel::Ms) << QStringList{"", "9", "10", "100", "1000"};
        QTest::newRow("address as text") << int(CrawlResultsModel::Address)
                                         << QStringList{"http://s/10", "http://s/100", "http://s/9", "http://s/A",
                                                        "mailto:x"};
    }

    void sortsNumbersAsNumbers()
    {
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        // Declared before the filter model, which holds a pointer to it, so that it is destroyed
        // after it.
        CrawlResultsModel results;
        CrawlFilterModel shown(&results);
        // The rows are added in an order that is sorted in none of the tested columns, so an
        // unsorted table would fail each case.
        results.append(row(QStringLiteral("http://s/100"), 500, Kind::Page, 2, 100));
        results.append(row(QStringLiteral("mailto:x"), Crawl::NoStatus, Kind::Other, 2, 0));
        results.append(row(QStringLiteral("http://s/9"), 200, Kind::Page, 10, 9));
        results.append(row(QStringLiteral("http://s/A"), Crawl::NoStatus, Kind::External, 0, 1000));
        results.append(row(QStringLiteral("http://s/10"), 404, Kind::Resource, 1, 10));
        QCOMPARE(shown.rowCount(), 0); // they come with the batch
        // Appended rows are held back and inserted together later, so the event loop has to run
        // before they can be seen; this check runs it while waiting.
        QTRY_COMPARE(shown.rowCount(), 5);
        shown.sort(column, Qt::AscendingOrder);
        QStringList texts;
        for (int i = 0; i < shown.rowCount(); ++i)
            texts << shown.index(i, column).data().toString();
        QCOMPARE(texts, ascending);
        shown.sort(column, Qt::DescendingOrder);
        texts.clear();
        // Read from the bottom up, the descending order must give the same list as the ascending
        // one.
        for (int i = shown.rowCount() - 1; i >= 0; --i)
            texts << shown.index(i, column).data().toString();
        QCOMPARE(texts, ascending);
    }

    void sortByHeaderKeepsTheFilter()
    {
        TestSite site;
        TFormSiteCrawl form;
        form.showWindow();
        QVERIFY(crawl(form, site.url("/")));
        // Among the seven rows 404 is the highest status, and the mail link without one is below
        // all the numbers, so these two mark the ends.
        table(form)->sortByColumn(CrawlResultsModel::Status, Qt::DescendingOrder);
        QCOMPARE(columnTexts(form, CrawlResultsModel::Status).first(), QStringLiteral("404"));
        QCOMPARE(columnTexts(form, CrawlResultsModel::Status).last(), QString()); // the mail link
        // Changing the filter after sorting must not bring back the order of discovery: the 404
        // stays on top and the mail link, which is no page, drops out.
        child<QComboBox>(form, "ComboBox1")->setCurrentIndex(4);
        QStringList statuses = columnTexts(form, CrawlResultsModel::Status);
        QCOMPARE(statuses, (QStringList{"404", "200", "200", "200", "200", "200"}));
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
        TestSite site;
        TFormSiteCrawl form;
        form.showWindow();
        // The limits are set far above what the test can reach, so the crawl of the endless site
        // can end only by being stopped.
        child<QSpinBox>(form, "SpinEdit1")->setValue(1000);
        child<QSpinBox>(form, "SpinEdit2")->setValue(10000000);
        child<QLineEdit>(form, "Edit1")->setText(site.url("/g/0"));
        QTest::mouseClick(startButton(form), Qt::LeftButton);
        QCOMPARE(startButton(form)->text(), QStringLiteral("Стоп"));
        // The address is locked while the crawl runs.
        QVERIFY(!child<QLineEdit>(form, "Edit1")->isEnabled());
        // Waits until the crawl is well under way: twenty rows mean the start page and several
        // others have been read and more are queued.
        QTRY_VERIFY(table(form)->model()->rowCount() >= 20);
        if (byClosing)
            form.close();
        else
            QTest::mouseClick(startButton(form), Qt::LeftButton);
        // The stop may take a moment, so the test waits for the button to return to "Старт".
        QTRY_COMPARE(startButton(form)->text(), QStringLiteral("Старт"));
        QVERIFY(child<QLineEdit>(form, "Edit1")->isEnabled());
        // Stopping is no error, so no message is shown in either case.
        QVERIFY(m_dialogs->messages.isEmpty());
        // It stopped with pages left to load.
        QVERIFY2(!child<QLabel>(form, "Label5")->text().endsWith(QStringLiteral("в очереди: 0, битых: 0")),
                 qPrintable(child<QLabel>(form, "Label5")->text()));
        // Closing hides the window; the button leaves it open.
        QCOMPARE(form.isVisible(), !byClosing);
    }

    void badStart_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a web address") << "ftp://site.ru/"
                                           << "Введите адрес сайта, начиная с http:// или https://";
        // The scheme is right but there is no host, so the same message is expected as for a wrong
        // scheme.
        QTest::newRow("empty") << "http://"
                               << "Введите адрес сайта, начиная с http:// или https://";
        // A leading slash marks a path on the test site. Here the crawl does start, and the
        // message comes after the 404.
        QTest::newRow("start page missing") << "/missing"
                                            << "не загрузилась";
    }

    void badStart()
    {
        QFETCH(QString, address);
        QFETCH(QString, message);
        TestSite site;
        TFormSiteCrawl form;
        form.showWindow();
        const QString start = address.startsWith(u'/') ? site.url(address.toLatin1().constData()) : address;
        child<QLineEdit>(form, "Edit1")->setText(start);
        QTest::mouseClick(startButton(form), Qt::LeftButton);
        // A wrong address can be refused at once, but a missing start page is known only when the
        // answer arrives, so the message is waited for. There must be exactly one.
        QTRY_COMPARE(m_dialogs->messages.size(), 1);
        QVERIFY2(m_dialogs->messages.first().text.contains(message), qPrintable(m_dialogs->messages.first().text));
        // After a failed start the form is idle again and the address can be corrected.
        QCOMPARE(startButton(form)->text(), QStringLiteral("Старт"));
        QVERIFY(child<QLineEdit>(form, "Edit1")->isEnabled());
    }

    void saves()
    {
        TestSite site;
        TFormSiteCrawl form;
        form.showWindow();
        QVERIFY(crawl(form, site.url("/")));
        // A filter and a sort are set first, so that the files can show whether they follow the
        // table as shown or the whole crawl.
        child<QComboBox>(form, "ComboBox1")->setCurrentIndex(4); // pages
        // With the depth ascending the start page is the first row, which the check of lines[1]
        // relies on.
        table(form)->sortByColumn(CrawlResultsModel::Depth, Qt::AscendingOrder);

        const QString csv = m_dir.filePath(QStringLiteral("table"));
        // The next file dialog is answered with this name. It has no extension, and the file is
        // then read as "table.csv", so the form has to add it.
        m_dialogs->fileNames << csv;
        QTest::mouseClick(child<QPushButton>(form, "Button2"), Qt::LeftButton);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->texts().join(u'\n')));
        const QByteArray bytes = TestFiles::bytes(csv + QStringLiteral(".csv"));
        // The file starts with the UTF-8 byte order mark. It is three bytes long, which is why
        // mid(3) skips it before the text is split.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\r\n"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 6 + 2); // the header, six pages, and nothing after the last line end
        QCOMPARE(lines[0],
                 QStringLiteral("Адрес;Статус;Тип;Глубина;Найден на странице;Текст ссылки;nofollow;"
                                "Перенаправление;Ошибка;Время, мс"));
        // The page where it was found and the link text are empty, nofollow is "нет", and the
        // redirect and the error are empty. The comparison stops before the time, which differs
        // from run to run.
        QVERIFY2(lines[1].startsWith(site.url("/") + QStringLiteral(";200;страница;0;;;нет;;;")), qPrintable(lines[1]));
        // The semicolon after the address makes the match exact: without it the line for "/" would
        // fit any page of the site. When nothing is found the text is empty and the checks below
        // fail.
        const auto lineOf = [&](const char *path) {
            for (const QString &line : lines) {
                if (line.startsWith(site.url(path) + u';'))
                    return line;
            }
            return QString();
        };
        // A field with ";" or a quote is quoted, its quotes doubled; a formula is kept as text.
        QVERIFY2(lineOf("/b").contains(QStringLiteral(";\"B; \"\"quoted\"\"\";нет;")), qPrintable(lineOf("/b")));
        QVERIFY2(lineOf("/c").contains(QStringLiteral(";'=1+2;нет;")), qPrintable(lineOf("/c")));

        m_dialogs->fileNames << m_dir.filePath(QStringLiteral("pages"));
        QTest::mouseClick(child<QPushButton>(form, "Button3"), Qt::LeftButton);
        QCOMPARE(m_dialogs->fileDialogCaptions.last(), QStringLiteral("Сохранение ссылок"));
        // The list holds only addresses, one on a line, in the order and with the filter of the
        // table.
        QStringList addresses = columnTexts(form, CrawlResultsModel::Address);
        QCOMPARE(TestFiles::bytes(m_dir.filePath(QStringLiteral("pages.txt"))),
                 (addresses.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());

        // A file that cannot be written is said so, and nothing is left of it.
        const QString unwritable = m_dir.filePath(QStringLiteral("no-such-folder/t.csv"));
        // The folder in this name does not exist, so the file cannot be created.
        m_dialogs->fileNames << unwritable;
        QTest::mouseClick(child<QPushButton>(form, "Button2"), Qt::LeftButton);
        // The two saves before gave no message, so this one is the first and must name the file's
        // place.
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY2(m_dialogs->messages.first().text.contains(QStringLiteral("no-such-folder")),
                 qPrintable(m_dialogs->messages.first().text));
        QVERIFY(!QFile::exists(unwritable));
    }

    void saveOfAnEmptyTable()
    {
        TFormSiteCrawl form;
        form.showWindow();
        // No file name is prepared for either button: an empty table has to be noticed before a
        // file is asked for.
        for (const char *button : {"Button2", "Button3"})
            QTest::mouseClick(child<QPushButton>(form, button), Qt::LeftButton);
        QCOMPARE(m_dialogs->texts(), (QStringList{"Таблица пуста!", "Список ссылок пуст!"}));
        // Shows that the message came instead of the file dialog and not after it.
        QVERIFY(m_dialogs->fileDialogCaptions.isEmpty());
    }

    void openAndCopy()
    {
        TestSite site;
        TFormSiteCrawl form;
        form.showWindow();
        QVERIFY(crawl(form, site.url("/")));
        QTableView *view = table(form);
        const auto doubleClick = [&](const QString &address) {
            // The click lands in the column of the kind, so a double click opens the row's address
            // from a cell other than the address.
            const QModelIndex index = view->model()->index(shownRow(form, address), CrawlResultsModel::Kind);
            // The row has to be in view, because the position of the click is taken from its
            // visible rectangle.
            view->scrollTo(index);
            // A double click counts on the row its first press chose.
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        };
        doubleClick(site.url("/b"));
        doubleClick(QStringLiteral("mailto:me@site.ru")); // not a web address: not opened
        // Both rows were clicked and one address was opened, so the mail link was passed over.
        QCOMPARE(m_opened, (QList<QUrl>{QUrl(site.url("/b"))}));

        // The two actions work on the current row, so it is set first. N1 copies its address and
        // N2 the page where it was found, which for /b is /a.
        view->setCurrentIndex(view->model()->index(shownRow(form, site.url("/b")), 0));
        child<QAction>(form, "N1")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), site.url("/b"));
        child<QAction>(form, "N2")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), site.url("/a"));
    }

    void settingsRoundTrip()
    {
        {
            // The inner block destroys this form before the file is read, so whatever it saves on
            // closing is written by then.
            TFormSiteCrawl form;
            form.showWindow();
            child<QLineEdit>(form, "Edit1")->setText(QStringLiteral("https://site.ru/start"));
            // The values all differ from the defaults that controls() checks, so a value that was
            // not saved shows up as a default.
            child<QSpinBox>(form, "SpinEdit1")->setValue(7);
            child<QSpinBox>(form, "SpinEdit2")->setValue(250);
            child<QSpinBox>(form, "SpinEdit3")->setValue(2);
            child<QCheckBox>(form, "CheckBox2")->setChecked(true);
            child<QCheckBox>(form, "CheckBox3")->setChecked(false);
            form.close();
        }
        IniFile settings = ProgramFolder::settings();
        QCOMPARE(settings.readString(QStringLiteral("Crawl"), QStringLiteral("Address"), {}),
                 QStringLiteral("https://site.ru/start"));
        // The second spin box is stored as the limit of pages; the 0 would be returned if the key
        // were absent.
        QCOMPARE(settings.readInteger(QStringLiteral("Crawl"), QStringLiteral("MaxPages"), 0), 250);
        // Without a renderer the fixed box writes nothing.
        QCOMPARE(settings.readString(QStringLiteral("Crawl"), QStringLiteral("NoScripts"), QStringLiteral("unset")),
                 QStringLiteral("unset"));
        // Replaces the saved 2 with a number above the range of the control. The new form shows 16
        // for it, the upper end.
        settings.writeString(QStringLiteral("Crawl"), QStringLiteral("EnginePages"), QStringLiteral("500"));

        // A second form stands for the next run of the program and reads what the first one left.
        TFormSiteCrawl form;
        QCOMPARE(child<QSpinBox>(form, "SpinEdit1")->value(), 3); // read when first shown
        form.showWindow();
        QCOMPARE(child<QLineEdit>(form, "Edit1")->text(), QStringLiteral("https://site.ru/start"));
        QCOMPARE(child<QSpinBox>(form, "SpinEdit1")->value(), 7);
        QCOMPARE(child<QSpinBox>(form, "SpinEdit2")->value(), 250);
        QCOMPARE(child<QSpinBox>(form, "SpinEdit3")->value(), 16); // kept within its range
        QVERIFY(child<QCheckBox>(form, "CheckBox2")->isChecked());
        QVERIFY(!child<QCheckBox>(form, "CheckBox3")->isChecked());
        // The box stays ticked, as in controls(): without a renderer it does not depend on the
        // settings.
        QVERIFY(child<QCheckBox>(form, "CheckBox1")->isChecked());
    }

private:
    // Lives as long as the test object, so the files in it last from one test to the next unless
    // init() removes them.
    QTemporaryDir m_dir;
    // Present only between init() and cleanup(). The tests put file names in and read back the
    // messages and captions.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // The addresses given to the opener since the current test began; init() empties it.
    QList<QUrl> m_opened;
};

// The forms are widgets, so the tests need the full application object and not just the core one.
QTEST_MAIN(TestSiteCrawl)
#include "tst_sitecrawl.moc"
