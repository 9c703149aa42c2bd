// The program's start: the start-up window's steps, the update check on start and from the menu,
// the support and greeting windows shown once, and the advertised links on the main window.
#include "base/clock.h"
#include "base/convert.h"
#include "frame/kosh.h"
#include "frame/loading.h"
#include "frame/newyear.h"
#include "localserver.h"
#include "net/httpclient.h"
#include "scripteddialogs.h"
#include "standinrecord.h"
#include "testprogram.h"
#include "testwidgets.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>
#include <atomic>

using TestWidgets::child;

namespace {

// The day that init() puts on the clock. It lies outside the greeting's dates; otherwise the
// greeting would keep Form1 disabled in tests that expect it enabled.
const QDate today(2024, 3, 15);
const QString absent;

// Makes a new object for each question, so a check does not lean on one that was created before
// the program wrote its settings.
IniFile settingsIn(const QString &folder)
{
    return IniFile(QDir(folder).filePath(QStringLiteral("Settings.ini")));
}

// Has to run before the TestProgram that shall read the file. A short write ends the whole run,
// since a start with half a file would test something else.
void writeSettings(const QString &folder, const QByteArray &text)
{
    QFile file(QDir(folder).filePath(QStringLiteral("Settings.ini")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write the settings file");
}

// Takes only direct children of Panel1 whose names begin with the prefix. They come in the order
// in which they were added to the panel, which is why the tests can address them as labels[0] and
// labels[1].
QList<QLabel *> rekLabels()
{
    QList<QLabel *> labels;
    for (QLabel *label :
         child<QWidget>(Form1, "Panel1")->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->objectName().startsWith(QLatin1String("RekLabels")))
            labels << label;
    }
    return labels;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, so counting does not stop the window from
        // painting.
        return false;
    }
};

} // namespace

// Each test builds its own TestProgram, because the start itself is what is examined. The updater
// started by these programs reports through the record file and is steered by environment
// variables. Form1, Form4, Form7 and Form11 refer to the windows of the program now alive.
class TestStartup : public QObject
{
    Q_OBJECT

    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    QString recordFile() const { return dir.filePath(QStringLiteral("record.txt")); }
    // Reads the record again on each call, one map for each start. Within a test the starts add
    // up, as only init() removes the file.
    QList<QMap<QString, QString>> updaterStarts() const { return standInStarts(recordFile()); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        qputenv("SITELARK_STANDIN_RECORD", recordFile().toUtf8());
    }

    // Freezes the clock at noon of the chosen day and forgets earlier updater starts. A test that
    // needs another date sets it after this.
    void init()
    {
        dialogs.messages.clear();
        QFile::remove(recordFile());
        qunsetenv("SITELARK_SITE_URL");
        Clock::setFixed(QDateTime(today, QTime(12, 0)));
    }

    void cleanupTestCase() { Clock::setFixed({}); }

    // Follows one first start from the progress bar to the support window. A timer watches while
    // the updater runs, and the release file is created only after the start-up window has painted
    // once more; this shows that waiting for the updater does not freeze the window.
    void stepsOfAFirstStart()
    {
        QTemporaryDir folder;
        const QString release = dir.filePath(QStringLiteral("release"));
        qputenv("SITELARK_STANDIN_RELEASE", release.toUtf8());
        qputenv("SITELARK_STANDIN_SETTINGS", folder.filePath(QStringLiteral("Settings.ini")).toUtf8());
        // Declared before the program and so run after its destruction: the variables remain set
        // as long as the program lives.
        const auto cleanup = qScopeGuard([&] {
            qunsetenv("SITELARK_STANDIN_RELEASE");
            qunsetenv("SITELARK_STANDIN_SETTINGS");
            QFile::remove(release);
        });

        QList<QPair<int, QString>> steps;
        QString labelDuringCheck;
        bool released = false;
        PaintCounter painted;
        // Minus one means that the updater has not yet been seen running. A paint count cannot be
        // negative, so the two cases do not mix.
        int paintsBefore = -1;
        QTimer watcher; // while the updater runs: the start-up window is up and repaints
        TestStart start;
        start.asFirstStart = true;
        start.folder = folder.path();
        start.updater = QStringLiteral(STANDIN_UPDATER);
        // Called when Form7 exists but before it is shown, so the first step of the bar and the
        // first paint are not missed.
        start.beforeShow = [&] {
            auto *label = child<QLabel>(Form7, "Label1");
            // valueChanged comes only when the value really changes. Each entry pairs the new
            // value with the caption shown at that moment.
            connect(child<QProgressBar>(Form7, "ProgressBar1"), &QProgressBar::valueChanged, this,
                    [&steps, label](int value) {
                        steps.append({value, label->text()});
                    });
            Form7->installEventFilter(&painted);
            connect(&watcher, &QTimer::timeout, this, [&, label] {
                if (released || updaterStarts().isEmpty())
                    return;
                // The first tick after the updater's start notes the caption and the paint count,
                // then asks for a repaint. If the count was 3, a later tick must find at least 4
                // before it creates the release file.
                if (paintsBefore < 0) {
                    labelDuringCheck = label->text();
                    paintsBefore = painted.paints;
                    Form7->update();
                } else if (painted.paints > paintsBefore && Form7->isVisible()) {
                    // Opening the file for writing creates it. If that fails, released stays false
                    // and the next tick tries again.
                    QFile file(release);
                    released = file.open(QIODevice::WriteOnly);
                }
            });
            watcher.start(10);
        };
        TestProgram program(start);

        // The caption of the running check is missing from this list because the bar does not move
        // while it is shown. The watcher catches it in labelDuringCheck instead.
        const QList<QPair<int, QString>> expected
            = {{19, "Загрузка..."}, {38, "Загрузка..."}, {100, "Обновлений не найдено!"}};
        QCOMPARE(steps, expected);
        QVERIFY(released);
        QCOMPARE(labelDuringCheck, QStringLiteral("Проверка обновлений..."));
        QCOMPARE(updaterStarts().size(), 1);
        QCOMPARE(updaterStarts()[0]["args"], QStringLiteral("/u120.1"));
        QCOMPARE(settingsIn(folder.path()).readDate("Updater", "UpdDate", {}), today);

        QVERIFY(!Form7->isVisible());
        QVERIFY(Form4->isVisible()); // the first start shows the support window with its countdown
        QVERIFY(child<QTimer>(Form4, "Timer1")->isActive());
        QVERIFY(!Form1->isEnabled());
        // The default passed is true, so false can only come from a value the program has stored.
        QVERIFY(!settingsIn(folder.path()).readBool("General", "ShowKosh", true));
        Form4->close();
        QVERIFY(Form1->isEnabled());
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A value that is no boolean counts like a missing one: the window is shown.
    void supportWindowOnlyOnce_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("absent") << absent << true;
        QTest::newRow("false") << "0" << false;
        QTest::newRow("true") << "1" << true;
        QTest::newRow("garbage") << "maybe" << true;
    }

    void supportWindowOnlyOnce()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        QTemporaryDir folder;
        // Only a null string means "no settings file"; the other rows write one, even for the
        // value 0.
        if (!stored.isNull())
            writeSettings(folder.path(), "[General]\r\nShowKosh=" + stored.toUtf8() + "\r\n");
        TestStart start;
        start.asFirstStart = true;
        start.folder = folder.path();
        {
            TestProgram first(start);
            // Form4 is not created when it is not needed, so the pointer is tested before it is
            // used.
            QCOMPARE(Form4 && Form4->isVisible(), shown);
            QCOMPARE(Form1->isEnabled(), !shown);
            // Holds in all four rows: a stored 0 stays, and the other cases are set to false by
            // the start that showed the window.
            QVERIFY(!settingsIn(folder.path()).readBool("General", "ShowKosh", true));
        }
        TestProgram second(start);
        QVERIFY(!Form4); // not even created
        QVERIFY(Form1->isEnabled());
    }

    void greetingAndSupportOnANewYearStart_data()
    {
        QTest::addColumn<bool>("greetingClosedFirst");
        QTest::newRow("greeting closed first") << true;
        QTest::newRow("support closed first") << false;
    }

    // Two windows hold the main one disabled at the same time. Closing the first must not free it,
    // whichever goes first; only the second may.
    void greetingAndSupportOnANewYearStart()
    {
        QFETCH(bool, greetingClosedFirst);
        Clock::setFixed(QDateTime(QDate(2012, 1, 5), QTime(10, 0)));
        QTemporaryDir folder;
        TestStart start;
        start.asFirstStart = true;
        start.folder = folder.path();
        {
            TestProgram first(start);
            QVERIFY(Form11->isVisible());
            QVERIFY(Form4->isVisible());
            QVERIFY(!Form1->isEnabled());
            QVERIFY(!settingsIn(folder.path()).readBool("General", "N", true));

            // Without a close button in the title bar, Button1 is the way to close the greeting,
            // and the test uses it too.
            QVERIFY(!(Form11->windowFlags() & Qt::WindowCloseButtonHint));
            QVERIFY(Form11->windowFlags() & Qt::WindowStaysOnTopHint);
            QCOMPARE(child<QLabel>(Form11, "Image1")->pixmap().size(), QSize(230, 491));
            QCOMPARE(child<QLabel>(Form11, "Label1")->text(), QStringLiteral("С Новым годом!"));
            QCOMPARE(child<QPlainTextEdit>(Form11, "Memo1")->toPlainText().split(u'\n').size(), 16);
            QVERIFY(child<QPlainTextEdit>(Form11, "Memo1")->isReadOnly());

            if (greetingClosedFirst)
                QTest::mouseClick(child<QPushButton>(Form11, "Button1"), Qt::LeftButton);
            else
                Form4->close();
            QVERIFY(!Form1->isEnabled()); // the other window is still up
            if (greetingClosedFirst)
                Form4->close();
            else
                QTest::mouseClick(child<QPushButton>(Form11, "Button1"), Qt::LeftButton);
            QVERIFY(!Form11->isVisible());
            QVERIFY(!Form4->isVisible());
            QVERIFY(Form1->isEnabled());
        }
        TestProgram second(start); // the same dates: the greeting has been shown
        QVERIFY(!Form11);          // not even created
        QVERIFY(Form1->isEnabled());
    }

    // A record reads Left;Top;caption;address and ends with a backslash. Only its first three
    // semicolons separate, so the address keeps "x=1;y=2" whole. The caption is percent-decoded,
    // with + as a space, and then escaped for HTML. Records after the line break are ignored,
    // which leaves two labels out of three.
    void advertisedLinksOnTheMainWindow()
    {
        LocalServer server;
        // Atomic because the server's handler runs on another thread than the test.
        std::atomic<int> requests = 0;
        std::string charset;
        server.server().Get("/progs/links.html", [&](const httplib::Request &req, httplib::Response &res) {
            ++requests;
            charset = req.get_header_value("Accept-Charset");
            res.set_content("10;5;%D0%A1%D0%B0%D0%B9%D1%82+1;http://a.test/?x=1;y=2\\"
                            "-5;20;<b>Two</b>;javascript:alert(1)\\\r\n"
                            "30;5;Ignored;http://c.test/\\",
                            "text/html; charset=utf-8");
        });
        qputenv("SITELARK_SITE_URL", server.url(QString()).toUtf8());
        TestProgram program;

        QCOMPARE(requests.load(), 1);
        QCOMPARE(charset, std::string("UTF-8"));
        QCOMPARE(child<HttpClient>(Form1, "IdHTTP1")->options().acceptCharset,
                 QByteArray("UTF-8")); // kept for later requests
        QVERIFY(dialogs.messages.isEmpty());
        const QList<QLabel *> labels = rekLabels();
        QCOMPARE(labels.size(), 2);
        // Form7 hands out the same label objects in the same order, not copies.
        QCOMPARE(Form7->RekLabels(), labels);
        QCOMPARE(labels[0]->objectName(), QStringLiteral("RekLabels0"));
        QCOMPARE(labels[1]->objectName(), QStringLiteral("RekLabels1"));
        QCOMPARE(labels[0]->text(), QStringLiteral("<a href=\"http://a.test/?x=1;y=2\">Сайт 1</a>"));
        QCOMPARE(labels[1]->text(), QStringLiteral("<a href=\"javascript:alert(1)\">&lt;b&gt;Two&lt;/b&gt;</a>"));
        QCOMPARE(labels[0]->pos(), QPoint(10, 5));
        // The record says -5, and the position wraps round as an unsigned 16-bit number: 65536 - 5
        // = 65531.
        QCOMPARE(labels[1]->pos(), QPoint(65531, 20));
        QVERIFY(labels[0]->font().bold());

        // The click goes straight to the widget, so even the label placed far outside the window
        // can be clicked below.
        QTest::mouseClick(labels[0], Qt::LeftButton, {}, labels[0]->rect().center());
        QCOMPARE(program.opened, QList<QUrl>{QUrl(QStringLiteral("http://a.test/?x=1;y=2"))});
        QTest::mouseClick(labels[1], Qt::LeftButton, {}, labels[1]->rect().center());
        QCOMPARE(program.opened.size(), 1); // only web addresses are opened
    }

    // The last two rows fail after one good record: its label stays, and the error message
    // follows. Without the final backslash, the reader looks for another record and finds no
    // number in it.
    void advertisedLinkFailures_data()
    {
        QTest::addColumn<QString>("page"); // null: no such page
        QTest::addColumn<bool>("site");
        QTest::addColumn<int>("labels");
        QTest::addColumn<QString>("message");
        QTest::newRow("no maker site") << "1;2;A;http://a.test/\\" << false << 0 << "";
        QTest::newRow("404") << absent << true << 0 << "Not Found";
        QTest::newRow("empty page") << "" << true << 0 << "";
        QTest::newRow("empty first line") << "\r\n1;2;A;http://a.test/\\" << true << 0 << "";
        QTest::newRow("bad Left after a record")
            << "1;2;A;http://a.test/\\x;2;B;http://b.test/\\" << true << 1 << "'x' is not a valid integer value";
        QTest::newRow("no final backslash") << "1;2;A;http://a.test/" << true << 1 << "'' is not a valid integer value";
    }

    void advertisedLinkFailures()
    {
        QFETCH(QString, page);
        QFETCH(bool, site);
        QFETCH(int, labels);
        QFETCH(QString, message);
        LocalServer server;
        std::atomic<int> requests = 0;
        // For a null page no handler is registered, so the server answers 404 and its "Not Found"
        // must turn up in the message.
        if (!page.isNull()) {
            server.server().Get("/progs/links.html",
                                [&, body = page.toStdString()](const httplib::Request &, httplib::Response &res) {
                                    ++requests;
                                    res.set_content(body, "text/html");
                                });
        }
        if (site)
            qputenv("SITELARK_SITE_URL", server.url(QString()).toUtf8());
        TestProgram program;

        QCOMPARE(rekLabels().size(), labels);
        // A row without a message expects silence, and any recorded dialog fails it.
        if (message.isEmpty()) {
            QVERIFY(dialogs.messages.isEmpty());
        } else {
            QCOMPARE(dialogs.messages.size(), 1);
            QVERIFY2(dialogs.messages[0].text.contains(message), qPrintable(dialogs.messages[0].text));
        }
        if (!site)
            QCOMPARE(requests.load(), 0);
        // Whatever went wrong with the links, the start has to finish: the start-up window is gone
        // and the main window can be used.
        QVERIFY(!Form7->isVisible());
        QVERIFY(Form1->isEnabled());
    }

    // The record grows through the whole test: 1 after the first start, still 1 after another on
    // the same day, 2 after the menu command and 3 on the next day. The blocks end one program
    // before the next one begins.
    void updateChecksOnStartAndFromTheMenu()
    {
        QTemporaryDir folder;
        qputenv("SITELARK_STANDIN_SETTINGS", folder.filePath(QStringLiteral("Settings.ini")).toUtf8());
        const auto cleanup = qScopeGuard([] { qunsetenv("SITELARK_STANDIN_SETTINGS"); });
        TestStart start;
        start.folder = folder.path();
        start.updater = QStringLiteral(STANDIN_UPDATER);
        {
            TestProgram first(start);
            QCOMPARE(updaterStarts().size(), 1);
            QCOMPARE(settingsIn(folder.path()).readDate("Updater", "UpdDate", {}), today);
        }
        {
            TestProgram sameDay(start);
            QCOMPARE(updaterStarts().size(), 1); // checked today already
            // Without a maker site there is nothing to ask: the command says so.
            Form1->findChild<QAction *>("N20")->trigger();
            QCOMPARE(updaterStarts().size(), 1);
            QCOMPARE(dialogs.texts(), QStringList{"Сайт разработчика не задан: проверять обновления негде."});
            dialogs.messages.clear();
            // The menu command only needs an address to be set here; the updater that it starts is
            // the test's own.
            qputenv("SITELARK_SITE_URL", "http://127.0.0.1:9");
            Form1->findChild<QAction *>("N20")->trigger();
            const auto starts = updaterStarts();
            QCOMPARE(starts.size(), 2);
            QCOMPARE(starts[1]["args"], QStringLiteral("/u120.1"));
            // The updater notes the UpdDate it finds when it starts. The old date must be there at
            // that moment, and today's date once the command is done.
            QCOMPARE(stringToDate(starts[1]["UpdDate"]), QDate(1999, 1, 1)); // written before the start
            QCOMPARE(settingsIn(folder.path()).readDate("Updater", "UpdDate", {}), today);
            QVERIFY(dialogs.messages.isEmpty());
            qunsetenv("SITELARK_SITE_URL");
        }
        // Only 20 hours after the first check, from noon to eight in the morning. The check runs
        // again because the date differs, not because a full day has passed.
        Clock::setFixed(QDateTime(today.addDays(1), QTime(8, 0)));
        TestProgram nextDay(start);
        QCOMPARE(updaterStarts().size(), 3);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
