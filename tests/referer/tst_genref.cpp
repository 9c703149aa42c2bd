/*
 * Drives the window that generates search referers as a user would, through its named controls,
 * and checks the files, log, status panels and messages that result. Dialogs are scripted: a test
 * queues file names, folders or answers first and reads the recorded messages and captions
 * afterwards. The clock is fixed and settings live in a temporary folder, so file names and log
 * stamps can be predicted. A test that needs stored settings must write them before it creates the
 * form. Pointer and keyboard behaviour is tested at exact pixels and with real focus, so changes
 * of layout affect those tests.
 */
#include "base/clock.h"
#include "base/inifile.h"
#include "base/programfolder.h"
#include "referer/folderclearing.h"
#include "referer/keywordtext.h"
#include "referer/refererrun.h"
#include "referer/ui/genref.h"
#include "scripteddialogs.h"
#include "testfiles.h"
#include "testwidgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests pass this same time to GetDateSaveFile() and logStamp() to build the names and stamps they
// expect.
const QDateTime FixedTime(QDate(2012, 12, 14), QTime(14, 5, 33));
// The order matters: controls() matches these names with its captions by index, and
// selectAllStates() clicks through them from the first.
const char *const EngineBoxes[]
    = {"CheckBox1", "CheckBox2", "CheckBox5", "CheckBox6", "CheckBox7", "CheckBox10", "CheckBox11", "CheckBox12"};

template <class T> T *child(QWidget &form, const char *name)
{
    return TestWidgets::child<T>(&form, name);
}

using TestFiles::bytes;
using TestWidgets::moveOver;

QPlainTextEdit *memo1(QWidget &form)
{
    return child<QPlainTextEdit>(form, "Memo1");
}
QPushButton *button(QWidget &form, const char *name)
{
    return child<QPushButton>(form, name);
}
QCheckBox *box(QWidget &form, const char *name)
{
    return child<QCheckBox>(form, name);
}
// Each panel is a label of its own, with its number, from 1, at the end of its name.
QString status(QWidget &form, int panel)
{
    return child<QLabel>(form, QStringLiteral("StatusBar1Panel%1").arg(panel).toLatin1().constData())->text();
}

QStringList pages(const QString &text)
{
    QStringList result;
    // Takes all that follows the first semicolon. "K;5;7" gives "5;7", which is no number, so
    // setPages() notices an old page that was left in place. A line without a semicolon gives an
    // empty string and is noticed as well.
    for (const QString &line : text.split(u'\n'))
        result << line.section(u';', 1);
    return result;
}

} // namespace

class TestGenRef : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls();
    void settingsRoundTrip();
    void runEndToEnd();
    void runRefused_data();
    void runRefused();
    void runStoppedByBadPage();
    void runStoppedKeepsEarlierFiles();
    void runIntoUnusableFolder();
    void setPages_data();
    void setPages();
    void setPagesRefused();
    void selectAllStates();
    void keywordListButtonVisibility();
    void clearFolderButtonVisibility();
    void loadKeywords_data();
    void loadKeywords();
    void loadTooLargeFile();
    void chooseFolder();
    void clearFolder();
    void keyboardActions();
    void tabLeavesKeywordList();
    void statusPanelsSideBySide();

private:
    QTemporaryDir m_dir;
    // A new path for each test. init() does not create the folder, so a test can check whether the
    // program did.
    QString m_output;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestGenRef::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Done before the first form exists, so that neither the settings nor the folder listing touch
    // the user's own files.
    ProgramFolder::setSettingsFile(m_dir.filePath("Settings.ini"));
    Referer::setListingFile(m_dir.filePath("f.txt"));
}

void TestGenRef::init()
{
    // Settings saved by an earlier test's form would otherwise replace the defaults that the next
    // test relies on.
    QFile::remove(m_dir.filePath("Settings.ini"));
    // The temporary folder is shared by all tests, and the random number keeps their output apart.
    m_output = m_dir.filePath(QStringLiteral("out%1").arg(QRandomGenerator::global()->generate()));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    Clock::setFixed(FixedTime);
}

void TestGenRef::cleanup()
{
    m_dialogs.reset();
    Clock::setFixed({});
}

void TestGenRef::controls()
{
    TForm6 form;
    QCOMPARE(form.objectName(), "Form6");
    QCOMPARE(form.windowTitle(), QString::fromUtf8("Генератор поисковых HTTP-Referer'ов"));
    QCOMPARE(form.size(), QSize(403, 675));
    const QStringList captions
        = {"google.", "yandex.", "mail.ru", "rambler.ru", "ru.yahoo.com", "bing.com", "nigma.ru", "aport.ru"};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(box(form, EngineBoxes[i])->text(), captions[i]);
        QVERIFY(!box(form, EngineBoxes[i])->isChecked());
    }
    // Checks the mapping from engine to box, which the loop over names above does not touch.
    for (Referer::Engine engine : Referer::AllEngines)
        QCOMPARE(form.engineBox(engine)->text(), Referer::checkBoxCaption(engine));
    // Collects a box's items, then its current text, then whether it can be edited. Three items
    // thus give a list of five strings, with the chosen one repeated in fourth place.
    const auto items = [&](const char *name) {
        QComboBox *combo = child<QComboBox>(form, name);
        QStringList list;
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
        return list << combo->currentText() << (combo->isEditable() ? "editable" : "fixed");
    };
    QCOMPARE(items("ComboBox1"), QStringList({"ru", "com.ua", "com", "ru", "fixed"}));
    QCOMPARE(items("ComboBox2"), QStringList({"ru", "ua", "com", "ru", "fixed"}));
    QCOMPARE(box(form, "CheckBox8")->text(), QString::fromUtf8("Выделить все"));
    QVERIFY(box(form, "CheckBox9")->isChecked() && !box(form, "CheckBox9")->isEnabled());
    QCOMPARE(box(form, "CheckBox13")->text(),
             QString::fromUtf8("Не сохранять рефереры, длина которых более 250 символов"));
    QCOMPARE(box(form, "CheckBox4")->text(), QString::fromUtf8("Сохранять без \"http://\""));
    QCOMPARE(button(form, "Button1")->text(), QString::fromUtf8("Старт"));
    QCOMPARE(button(form, "Button2")->text(), QString::fromUtf8("Выбрать"));
    QCOMPARE(button(form, "Button3")->text(), QString::fromUtf8("Установить"));
    QCOMPARE(button(form, "Button4")->text(), QString::fromUtf8("Загрузить из файла"));
    QCOMPARE(button(form, "Button5")->text(), QString::fromUtf8("Убрать указанные страницы"));
    QCOMPARE(button(form, "Button6")->text(), QString::fromUtf8("Очистить папку"));
    // isVisibleTo() tells whether the button would be seen if the form were shown. The form is not
    // shown here, so isVisible() would be false for every control.
    QVERIFY(!button(form, "Button6")->isVisibleTo(&form));
    QCOMPARE(child<QLabel>(form, "Label9")->text(), QString::fromUtf8("Страницы:"));
    QCOMPARE(child<QLabel>(form, "Label7")->text(), QString::fromUtf8("от"));
    QCOMPARE(child<QLabel>(form, "Label8")->text(), QString::fromUtf8("до"));
    QCOMPARE(child<QLabel>(form, "Label1")->text(),
             QString::fromUtf8("Ключевые слова (Ключевое слово(-а) - одна строка):"));
    QCOMPARE(child<QLabel>(form, "Label2")->text(), QString::fromUtf8("Сохранять HTTP-Referer'ы в папку:"));
    QVERIFY(child<QLineEdit>(form, "Edit1")->isReadOnly());
    QVERIFY(child<QPlainTextEdit>(form, "Memo4")->isReadOnly());
    QCOMPARE(child<QProgressBar>(form, "Gauge1")->value(), 0);
    QCOMPARE(child<QProgressBar>(form, "Gauge2")->maximum(), 100);
    // Three panels in one comparison: the waiting text, then "0" and "0".
    QCOMPARE(status(form, 1) + status(form, 2) + status(form, 3), QString::fromUtf8("Ждем-с...00"));
    QCOMPARE(child<QAction>(form, "Action1")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F1));
    QCOMPARE(child<QAction>(form, "Action2")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    // The base class covers the check boxes as well as the push buttons.
    for (QAbstractButton *b : form.findChildren<QAbstractButton *>())
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);

    // Without stored settings: pages 1 to 101, filter off, the default folder.
    QCOMPARE(child<QSpinBox>(form, "SpinEdit2")->value(), 1);
    QCOMPARE(child<QSpinBox>(form, "SpinEdit3")->value(), 101);
    QVERIFY(!box(form, "CheckBox13")->isChecked());
    // Just the end is compared, because the folder above it depends on where the program runs.
    QVERIFY(child<QLineEdit>(form, "Edit1")->text().endsWith("Referer"));
}

void TestGenRef::settingsRoundTrip()
{
    IniFile settings = ProgramFolder::settings();
    settings.writeString("GenRef", "GenHTTPPt", "/some/folder");
    // Three values lie outside their ranges on purpose: 500 has to come back as 99, a first page
    // of 0 as 1, and a last page of 50000 as 30000.
    settings.writeInteger("GenRef", "Poisk", 500);
    settings.writeInteger("GenRef", "Ot", 0);
    settings.writeInteger("GenRef", "Do", 50000);
    settings.writeBool("GenRef", "Ov250Cs", true);
    {
        TForm6 form;
        QCOMPARE(child<QLineEdit>(form, "Edit1")->text(), "/some/folder");
        QCOMPARE(form.searchDepth(), 99);
        QCOMPARE(child<QSpinBox>(form, "SpinEdit2")->value(), 1);
        QCOMPARE(child<QSpinBox>(form, "SpinEdit3")->value(), 30000);
        QVERIFY(box(form, "CheckBox13")->isChecked());
        // A change made in the form, to show that closing saves the current state and not just
        // what was loaded.
        child<QSpinBox>(form, "SpinEdit3")->setValue(77);
        form.show();
        QVERIFY(form.close());
    }
    QCOMPARE(settings.readString("GenRef", "GenHTTPPt", {}), "/some/folder");
    // The corrected value has replaced the 500 in the file, so the bad number does not survive a
    // round trip.
    QCOMPARE(settings.readInteger("GenRef", "Poisk", 0), 99);
    QCOMPARE(settings.readInteger("GenRef", "Ot", 0), 1);
    QCOMPARE(settings.readInteger("GenRef", "Do", 0), 77);
    QCOMPARE(settings.readBool("GenRef", "Ov250Cs", false), true);
    TForm6 again;
    QCOMPARE(child<QSpinBox>(again, "SpinEdit3")->value(), 77);
}

void TestGenRef::runEndToEnd()
{
    TForm6 form;
    child<QLineEdit>(form, "Edit1")->setText(m_output);
    // The first line asks for page 3 and the second names no page. The line break at the end adds
    // no keyword.
    memo1(form)->setPlainText(QString::fromUtf8("seo tools;3\nокна\n"));
    box(form, "CheckBox1")->setChecked(true);
    box(form, "CheckBox10")->setChecked(true);
    child<QComboBox>(form, "ComboBox1")->setCurrentText("com.ua");
    box(form, "CheckBox4")->setChecked(true);
    button(form, "Button1")->click();

    QCOMPARE(m_dialogs->texts(), QStringList({QString::fromUtf8("Генерация прошла успешно!")}));
    const QString stamp = Referer::GetDateSaveFile(FixedTime, QLocale());
    const QDir out(m_output);
    // Hidden files are listed too, so a leftover temporary file would be noticed.
    QCOMPARE(out.entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({"bing.com" + stamp + ".txt", "google.com.ua" + stamp + ".txt"}));
    QCOMPARE(bytes(out.filePath("bing.com" + stamp + ".txt")),
             QByteArray("www.bing.com/search?q=seo+tools&go=&filt=all&first=21&FORM=PORE\r\n"
                        "www.bing.com/search?q=%D0%BE%D0%BA%D0%BD%D0%B0&go=&form=QBLH&filt=all\r\n"));
    QVERIFY(bytes(out.filePath("google.com.ua" + stamp + ".txt"))
                .startsWith("www.google.com.ua/search?hl=ru&cp=10&gs_id=11&xhr=t&q=seo+tools&pf=p&"));

    const QStringList log = child<QPlainTextEdit>(form, "Memo4")->toPlainText().split('\n');
    // Two engines times two keywords make four lines. All of one engine's lines come before the
    // next engine's, so the first is Google's and the last is Bing's.
    QCOMPARE(log.size(), 4);
    const QString logStamp = Referer::logStamp(FixedTime, QLocale());
    QCOMPARE(log[0], logStamp + QString::fromUtf8("Google: Реферер для ключевого слова \"seo tools\" сгенерирован."));
    QCOMPARE(log[3], logStamp + QString::fromUtf8("Bing: Реферер для ключевого слова \"окна\" сгенерирован."));
    QCOMPARE(status(form, 1), QString::fromUtf8("Рефереры сгенерированы."));
    QCOMPARE(child<QProgressBar>(form, "Gauge1")->value(), 100);
    QCOMPARE(child<QProgressBar>(form, "Gauge2")->value(), 100);
    // The controls have to be usable again after a run; a sample of them stands for the rest.
    QVERIFY(memo1(form)->isEnabled() && box(form, "CheckBox1")->isEnabled() && button(form, "Button3")->isEnabled());
}

void TestGenRef::runRefused_data()
{
    QTest::addColumn<bool>("engine");
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<QString>("message");
    QTest::newRow("no engine") << false << "seo" << QString::fromUtf8("Выберите поисковик!");
    QTest::newRow("no keywords") << true << "" << QString::fromUtf8("Укажите ключевые слова!");
    // An empty first line counts as no keywords at all, even though a keyword follows.
    QTest::newRow("empty first line") << true << "\nseo" << QString::fromUtf8("Укажите ключевые слова!");
    // One line more than allowed. The text ends in a line break, and the message still says
    // 200001, so the empty rest after the break is not counted.
    QTest::newRow("too many lines")
        << true << QString("k\n").repeated(Referer::MaxRunLines + 1)
        << QString::fromUtf8("Слишком много ключевых слов: 200001. За один запуск генерируется не более 200000 строк.");
}

void TestGenRef::runRefused()
{
    QFETCH(bool, engine);
    QFETCH(QString, keywords);
    QFETCH(QString, message);
    TForm6 form;
    child<QLineEdit>(form, "Edit1")->setText(m_output);
    box(form, "CheckBox12")->setChecked(engine);
    memo1(form)->setPlainText(keywords);
    button(form, "Button1")->click();
    QCOMPARE(m_dialogs->texts(), QStringList({message}));
    QVERIFY(memo1(form)->isEnabled() && box(form, "CheckBox8")->isEnabled() && button(form, "Button2")->isEnabled());
    // The refusal comes before the folder is created, so a refused run leaves no trace on the
    // disk.
    QVERIFY(!QFileInfo::exists(m_output));
    QCOMPARE(status(form, 1), QString::fromUtf8("Ждем-с..."));
}

void TestGenRef::runStoppedByBadPage()
{
    TForm6 form;
    child<QLineEdit>(form, "Edit1")->setText(m_output);
    // The page of the second line is not a number. The good line before it shows what becomes of
    // work already done, and the one after it must not be reached.
    memo1(form)->setPlainText("good;2\nK;abc\nlater");
    box(form, "CheckBox8")->click();
    button(form, "Button1")->click();

    QCOMPARE(m_dialogs->messages.size(), 1);
    const QString message = m_dialogs->messages[0].text;
    // The message has to name the bad page, quote the line it stands in and say that the run was
    // broken off.
    QVERIFY2(message.contains("abc") && message.contains("K;abc") && message.contains(QString::fromUtf8("прервана")),
             qPrintable(message));
    // Not even the good line leaves a file behind: an engine that fails midway keeps nothing.
    QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(child<QPlainTextEdit>(form, "Memo4")->toPlainText().count('\n'), 0); // the good line's log
    QVERIFY(memo1(form)->isEnabled() && box(form, "CheckBox1")->isEnabled() && button(form, "Button4")->isEnabled());
    QCOMPARE(status(form, 1), QString::fromUtf8("Ждем-с..."));
    QCOMPARE(child<QProgressBar>(form, "Gauge1")->value(), 0);
}

void TestGenRef::runStoppedKeepsEarlierFiles()
{
    // Folders under every name Yandex's file may take make the second engine fail.
    const QString stamp = Referer::GetDateSaveFile(FixedTime, QLocale());
    // A folder that bears the name of the file makes it impossible to create the file. The inner
    // folder also keeps it from being empty.
    QVERIFY(QDir().mkpath(m_output + "/yandex.ru" + stamp + ".txt/inside"));
    // The plain name is taken above, so the numbered alternatives start at 2 and go up to the last
    // one the program tries.
    for (int n = 2; n <= Referer::MaxSameNames; ++n)
        QVERIFY(QDir().mkpath(m_output + "/yandex.ru" + stamp + QStringLiteral(" (%1).txt").arg(n)));
    TForm6 form;
    child<QLineEdit>(form, "Edit1")->setText(m_output);
    memo1(form)->setPlainText("seo");
    box(form, "CheckBox1")->setChecked(true);
    box(form, "CheckBox2")->setChecked(true);
    // A third engine after the failing one: the checks below find neither a file nor a log line of
    // it, so the run ends at the failure.
    box(form, "CheckBox5")->setChecked(true);
    button(form, "Button1")->click();

    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages[0].text.contains("yandex.ru"), qPrintable(m_dialogs->messages[0].text));
    // The filter lists files alone, so the folders made above do not appear.
    QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList({"google.ru" + stamp + ".txt"}));
    QCOMPARE(child<QPlainTextEdit>(form, "Memo4")->toPlainText().count('\n'), 1); // Google's and Yandex's lines
    QVERIFY(memo1(form)->isEnabled());
}

void TestGenRef::runIntoUnusableFolder()
{
    QVERIFY(TestFiles::write(m_dir.filePath("regular"), "x"));
    // Two ways to fail: a path that leads through a regular file, and a place in the kernel's own
    // file system where folders cannot be made, whatever the user's rights.
    for (const QString &folder : {m_dir.filePath("regular/below"), QStringLiteral("/proc/sys/sitelark")}) {
        TForm6 form;
        child<QLineEdit>(form, "Edit1")->setText(folder);
        memo1(form)->setPlainText("seo");
        box(form, "CheckBox6")->setChecked(true);
        // The recorder serves both rounds of the loop, and without this the second would count the
        // first one's message too.
        m_dialogs->messages.clear();
        button(form, "Button1")->click();
        QCOMPARE(m_dialogs->messages.size(), 1);
        QVERIFY2(m_dialogs->messages[0].text.contains(folder), qPrintable(m_dialogs->messages[0].text));
        QVERIFY(memo1(form)->isEnabled() && button(form, "Button1")->isEnabled());
    }
}

void TestGenRef::setPages_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("3 to 3") << 3 << 3 << 3 << 3;
    QTest::newRow("1 to 4") << 1 << 4 << 1 << 4;
    // All rows fit a draw between `from` and `to` + 1, with the smaller included and the larger
    // left out. 1 and 4 give 1 up to but not including 5. 10 and 5 give 6 up to but not including
    // 10, hence 6 to 9. For 6 and 5 both ends are 6, and that number itself is the result.
    QTest::newRow("10 to 5") << 10 << 5 << 6 << 9;
    QTest::newRow("6 to 5") << 6 << 5 << 6 << 6;
}

void TestGenRef::setPages()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, low);
    QFETCH(int, high);
    TForm6 form;
    child<QSpinBox>(form, "SpinEdit2")->setValue(from);
    child<QSpinBox>(form, "SpinEdit3")->setValue(to);
    // A line that already has pages, an empty one and a plain one: the first must lose its old
    // pages, and the empty one gets a page as well.
    QStringList keywords = {"K;5;7", "", "seo"};
    // With the three above this makes 203 draws from at most four numbers, so the chance that one
    // of them never comes up is negligible.
    for (int i = 0; i < 200; ++i)
        keywords << QStringLiteral("w%1").arg(i);
    memo1(form)->setPlainText(keywords.join('\n') + '\n');
    button(form, "Button3")->click();

    const QString text = memo1(form)->toPlainText();
    QVERIFY(text.startsWith("K;") && text.contains("\n;") && text.endsWith('\n'));
    QSet<int> seen;
    // The last line break is cut off first; otherwise splitting would yield an empty last piece
    // that is no number.
    for (const QString &page : pages(text.chopped(1))) {
        bool ok = false;
        const int n = page.toInt(&ok);
        QVERIFY2(ok && n >= low && n <= high, qPrintable(page));
        seen.insert(n);
    }
    QCOMPARE(seen.size(), high - low + 1); // every page of the range is drawn

    button(form, "Button5")->click();
    // Removing pages cuts everything from the semicolon on. The first line ends as "K", and its
    // original 5;7 does not come back.
    QCOMPARE(memo1(form)->toPlainText(), "K\n\nseo\n" + keywords.mid(3).join('\n') + '\n');
    QVERIFY(m_dialogs->messages.isEmpty());
}

void TestGenRef::setPagesRefused()
{
    TForm6 form;
    memo1(form)->setPlainText("\nseo");
    button(form, "Button3")->click();
    QCOMPARE(m_dialogs->texts(), QStringList({QString::fromUtf8("Не указаны ключевые слова!")}));
    // The refusal leaves the text exactly as it was, though the second line has a keyword.
    QCOMPARE(memo1(form)->toPlainText(), "\nseo");
}

void TestGenRef::selectAllStates()
{
    TForm6 form;
    QCheckBox *all = box(form, "CheckBox8");
    for (const char *name : EngineBoxes) {
        // Comparing the pointers is enough, as `name` is taken from this very array. It is true in
        // the first round alone, before any box is clicked; after that some boxes are checked and
        // others not.
        QCOMPARE(all->checkState(), name == EngineBoxes[0] ? Qt::Unchecked : Qt::PartiallyChecked);
        box(form, name)->click();
    }
    QCOMPARE(all->checkState(), Qt::Checked);
    box(form, "CheckBox7")->click();
    QCOMPARE(all->checkState(), Qt::PartiallyChecked);
    all->click(); // grayed: checks all eight
    QCOMPARE(all->checkState(), Qt::Checked);
    for (const char *name : EngineBoxes)
        QVERIFY(box(form, name)->isChecked());
    all->click();
    QCOMPARE(all->checkState(), Qt::Unchecked);
    for (const char *name : EngineBoxes)
        QVERIFY(!box(form, name)->isChecked());
    all->click();
    QCOMPARE(all->checkState(), Qt::Checked); // a click never makes it grayed
    // Here the eight are unchecked one by one, and the common box has to follow them down to
    // unchecked.
    for (const char *name : EngineBoxes)
        box(form, name)->click();
    QCOMPARE(all->checkState(), Qt::Unchecked);
}

void TestGenRef::keywordListButtonVisibility()
{
    TForm6 form;
    QPushButton *remove = button(form, "Button5");
    QWidget *viewport = memo1(form)->viewport();
    QVERIFY(remove->isVisibleTo(&form));
    // The limit is on lines of text: 19 lines keep the button in view, and 20 hide it, with the
    // line break at the end adding none.
    memo1(form)->setPlainText(QString("k\n").repeated(19));
    QVERIFY(remove->isVisibleTo(&form));
    moveOver(viewport, {50, 50}); // fewer than 20 lines: a move elsewhere changes nothing
    QVERIFY(remove->isVisibleTo(&form));
    memo1(form)->setPlainText(QString("k\n").repeated(20));
    QVERIFY(!remove->isVisibleTo(&form));
    // The four moves that follow mark the borders of the active corner: it reaches to x = 171 and
    // starts at y = 263, so 172 and 262 are each one pixel outside.
    moveOver(viewport, {0, 263});
    QVERIFY(remove->isVisibleTo(&form));
    moveOver(viewport, {171, 279});
    QVERIFY(remove->isVisibleTo(&form));
    moveOver(viewport, {172, 279});
    QVERIFY(!remove->isVisibleTo(&form));
    moveOver(viewport, {10, 262});
    QVERIFY(!remove->isVisibleTo(&form));
    // It lies where the pointer makes it visible.
    const QPoint corner = remove->geometry().topLeft() - memo1(form)->geometry().topLeft() - viewport->pos();
    QVERIFY2(corner.x() <= 0 && corner.y() <= 263, qPrintable(QString("%1,%2").arg(corner.x()).arg(corner.y())));
}

void TestGenRef::clearFolderButtonVisibility()
{
    TForm6 form;
    QPushButton *clear = button(form, "Button6");
    QLineEdit *edit = child<QLineEdit>(form, "Edit1");
    moveOver(edit, {315, 15});
    QVERIFY(clear->isVisibleTo(&form));
    // One pixel to the right of the last position that shows the button.
    moveOver(edit, {316, 5});
    QVERIFY(!clear->isVisibleTo(&form));
    moveOver(edit, {0, 0});
    QVERIFY(clear->isVisibleTo(&form));
    // Leaving the field for the window has to hide the button too, not just moving along the
    // field.
    moveOver(&form, {2, 2}); // the window's own surface
    QVERIFY(!clear->isVisibleTo(&form));
}

void TestGenRef::loadKeywords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    const QString cyrillic = QString::fromUtf8("окна;2\r\nseo");
    const auto utf16 = [&](QStringConverter::Encoding encoding) {
        // The encoder writes the byte order mark itself, which is what tells the two UTF-16 forms
        // apart on loading.
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(cyrillic));
    };
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + cyrillic.toUtf8()
                                     << QString::fromUtf8("окна;2\nseo");
    QTest::newRow("UTF-16 LE") << utf16(QStringConverter::Utf16LE) << QString::fromUtf8("окна;2\nseo");
    QTest::newRow("UTF-16 BE") << utf16(QStringConverter::Utf16BE) << QString::fromUtf8("окна;2\nseo");
    QTest::newRow("UTF-8 without mark") << cyrillic.toUtf8() << QString::fromUtf8("окна;2\nseo");
    // These bytes have no mark and are not valid UTF-8, so the loader has to fall back to the
    // Windows code page.
    QTest::newRow("Windows-1251") << QByteArray("\xEE\xEA\xED\xE0;2\r\n\xB8\xEB\xEA\xE0")
                                  << QString::fromUtf8("окна;2\nёлка");
    QTest::newRow("empty") << QByteArray() << QString();
    // The mark settles the encoding: the broken byte becomes a replacement character, and the file
    // is not read again in another encoding.
    QTest::newRow("invalid UTF-8 mark") << QByteArray("\xEF\xBB\xBF\xD0x") << QString::fromUtf8("\uFFFDx");
}

void TestGenRef::loadKeywords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath("keywords.txt");
    QVERIFY(TestFiles::write(path, bytes));
    TForm6 form;
    // Old text shows that loading replaces the list and does not add to it; with the empty file it
    // has to vanish.
    memo1(form)->setPlainText("old");
    m_dialogs->fileNames << path;
    button(form, "Button4")->click();
    QCOMPARE(memo1(form)->toPlainText(), expected);
    QCOMPARE(m_dialogs->fileDialogCaptions, QStringList({QString::fromUtf8("Выбор ключевых слов")}));
    QVERIFY(m_dialogs->messages.isEmpty());

    // Cancelled: nothing changes; a missing file: a message, nothing changes.
    button(form, "Button4")->click();
    m_dialogs->fileNames << m_dir.filePath("missing.txt");
    button(form, "Button4")->click();
    QCOMPARE(memo1(form)->toPlainText(), expected);
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY(m_dialogs->messages[0].text.contains("missing.txt"));
}

void TestGenRef::loadTooLargeFile()
{
    const QString path = m_dir.filePath("huge.txt");
    QFile file(path);
    // Growing the file to one byte over the limit avoids writing all that content.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(Referer::MaxKeywordFileSize + 1));
    file.close();
    TForm6 form;
    memo1(form)->setPlainText("old");
    m_dialogs->fileNames << path;
    button(form, "Button4")->click();
    QCOMPARE(memo1(form)->toPlainText(), "old");
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages[0].text.contains(QString::fromUtf8("слишком велик")),
             qPrintable(m_dialogs->messages[0].text));
    QFile::remove(path);
}

void TestGenRef::chooseFolder()
{
    TForm6 form;
    QLineEdit *edit = child<QLineEdit>(form, "Edit1");
    const QString before = edit->text();
    button(form, "Button2")->click(); // cancelled
    QCOMPARE(edit->text(), before);
    m_dialogs->folders << m_output;
    button(form, "Button2")->click();
    // The field shows the folder with the separators of the platform, whatever form the dialog
    // returned.
    QCOMPARE(edit->text(), QDir::toNativeSeparators(m_output));
    // The cancelled dialog was recorded as well, hence the same caption twice.
    QCOMPARE(m_dialogs->fileDialogCaptions, QStringList(2, QString::fromUtf8("Выберите каталог")));
}

void TestGenRef::clearFolder()
{
    QVERIFY(QDir().mkpath(m_output + "/sub"));
    QVERIFY(TestFiles::write(m_output + "/a.txt", "a"));
    QVERIFY(TestFiles::write(m_output + "/.hidden", "h"));
    TForm6 form;
    child<QLineEdit>(form, "Edit1")->setText(m_output);

    m_dialogs->answers << QMessageBox::No;
    button(form, "Button6")->click();
    QCOMPARE(m_dialogs->messages.size(), 1);
    // The question gives the number of files: a.txt and the hidden one make 2, and the subfolder
    // is not counted.
    QVERIFY2(m_dialogs->messages[0].text.contains(m_output) && m_dialogs->messages[0].text.contains("(2)"),
             qPrintable(m_dialogs->messages[0].text));
    QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden).size(), 2);
    QCOMPARE(status(form, 1), QString::fromUtf8("Ждем-с..."));

    const QString listing = Referer::listingFile();
    // Removed so that what is read below can only have been written by the clearing that follows.
    QFile::remove(listing);
    m_dialogs->answers << QMessageBox::Yes;
    button(form, "Button6")->click();
    QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(QFileInfo(m_output + "/sub").isDir());
    QCOMPARE(status(form, 1), QString::fromUtf8("Папка \"%1\" очищенна.").arg(m_output));
    QStringList names = QString::fromUtf8(bytes(listing)).split("\r\n");
    // Each name is followed by CR LF, so the split leaves an empty piece at the end, which is
    // taken off and checked here.
    QCOMPARE(names.takeLast(), QString());
    names.sort();
    // The listing holds whatever the folder contained, with "." and ".." and the subfolder,
    // although just the files were deleted. It is sorted first because the order on disk is not
    // fixed.
    QCOMPARE(names, QStringList({".", "..", ".hidden", "a.txt", "sub"}));
    QFile::remove(listing);

    // An empty or relative folder names no folder: nothing is asked, nothing deleted.
    QVERIFY(TestFiles::write(m_output + "/b.txt", "b"));
    // The old directory is captured before the change and put back on leaving the function, even
    // when a failing check returns early.
    const auto restore = qScopeGuard([previous = QDir::currentPath()] { QDir::setCurrent(previous); });
    // From inside this folder "." and "sub" lead to folders that exist, so they are refused for
    // being relative and not for being absent.
    QVERIFY(QDir::setCurrent(m_output));
    for (const QString &folder : {QString(), QStringLiteral("."), QStringLiteral("sub")}) {
        m_dialogs->messages.clear();
        child<QLineEdit>(form, "Edit1")->setText(folder);
        button(form, "Button6")->click();
        QCOMPARE(m_dialogs->texts(), QStringList{QString::fromUtf8("Папка не выбрана!")});
        QCOMPARE(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList{"b.txt"});
    }
}

void TestGenRef::keyboardActions()
{
    TForm6 form;
    form.show();
    form.activateWindow();
    // Focus and shortcuts work only in an active window, and activation takes place some time
    // after the request.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    memo1(form)->setPlainText("one\ntwo\n");
    // Even from boxes that select their own text on Ctrl+A.
    for (QWidget *focus : {static_cast<QWidget *>(child<QSpinBox>(form, "SpinEdit2")),
                           static_cast<QWidget *>(child<QLineEdit>(form, "Edit1"))}) {
        // Moving the cursor drops the selection of the round before, which would otherwise satisfy
        // the check without a new key press.
        memo1(form)->moveCursor(QTextCursor::Start);
        focus->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // Qt gives line breaks within a selection as U+2029 and not as "\n".
        QCOMPARE(memo1(form)->textCursor().selectedText(), QString("one\u2029two\u2029"));
    }
    QVERIFY(!child<QLineEdit>(form, "Edit1")->hasSelectedText());
    QPlainTextEdit *log = child<QPlainTextEdit>(form, "Memo4");

    // Ctrl+Shift+F1: the taller window, then a run (refused here: no engine).
    QTest::keyClick(log, Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.frameGeometry().height(), 716);
    QCOMPARE(m_dialogs->texts(), QStringList({QString::fromUtf8("Выберите поисковик!")}));
    // After growing, the status bar has to lie at the new lower edge; bottom() is the last row
    // inside it, hence the minus 1.
    QCOMPARE(child<QStatusBar>(form, "StatusBar1")->geometry().bottom(), form.height() - 1);
}

void TestGenRef::tabLeavesKeywordList()
{
    TForm6 form;
    child<QLineEdit>(form, "Edit1")->setText(m_output);
    box(form, "CheckBox1")->setChecked(true);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QPlainTextEdit *keywords = memo1(form);
    keywords->setFocus();
    QTest::keyClicks(keywords, "seo tools");
    QTest::keyClick(keywords, Qt::Key_Tab);
    // Tab has to move on to another control of the form; the list keeps its text without a tab
    // character.
    QVERIFY(QApplication::focusWidget() != keywords);
    QVERIFY(form.isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(keywords->toPlainText(), "seo tools");

    button(form, "Button1")->click();
    QCOMPARE(m_dialogs->texts(), QStringList({QString::fromUtf8("Генерация прошла успешно!")}));
    const QByteArray written
        = bytes(QDir(m_output).filePath("google.ru" + Referer::GetDateSaveFile(FixedTime, QLocale()) + ".txt"));
    // A tab that got into the keyword would appear in the address as %09.
    QVERIFY2(written.contains("q=seo+tools&") && !written.contains("%09"), written.constData());
}

void TestGenRef::statusPanelsSideBySide()
{
    TForm6 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.size(), QSize(403, 675));
    const std::array<QLabel *, 3> statusPanels
        = {child<QLabel>(form, "StatusBar1Panel1"), child<QLabel>(form, "StatusBar1Panel2"),
           child<QLabel>(form, "StatusBar1Panel3")};
    // Two hundred wide letters make the text far longer than the panel, which would push the
    // others aside if it could grow.
    const QString text = QString::fromUtf8("Папка \"%1\" очищенна.").arg(QString(200, u'ж'));
    statusPanels[0]->setText(text);
    // Lets pending layout work take place before anything is measured.
    QCoreApplication::processEvents();

    QList<QRect> panels;
    for (QLabel *panel : statusPanels) {
        // The panel's own coordinates are turned into the form's, so that all three can be
        // compared with each other and with the window.
        const QRect area(panel->mapTo(&form, QPoint(0, 0)), panel->size());
        QVERIFY2(form.rect().contains(area), qPrintable(panel->objectName()));
        for (const QRect &other : std::as_const(panels))
            QVERIFY2(!other.intersects(area), qPrintable(panel->objectName()));
        panels << area;
    }
    // The two small panels keep their fixed widths however long the text in the first one is.
    QCOMPARE(statusPanels[1]->width(), 57);
    QCOMPARE(statusPanels[2]->width(), 50);
    // The first panel shortens what it shows and keeps the whole text.
    QVERIFY(statusPanels[0]->width() < statusPanels[0]->fontMetrics().horizontalAdvance(text));
    QCOMPARE(statusPanels[0]->text(), text);
}

// The tests need widgets, focus and shortcuts, so this main function creates a full application
// object.
QTEST_MAIN(TestGenRef)
#include "tst_genref.moc"
