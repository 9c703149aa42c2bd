// The hand-over to the updater: when a check is due, how the updater is started and waited for,
// what a failed start leaves, the forced check, and the greeting's dates.
#include "base/clock.h"
#include "base/convert.h"
#include "base/programfolder.h"
#include "standinrecord.h"
#include "update/greeting.h"
#include "update/handover.h"
#include "update/updater.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// The clock is fixed to this day before each test, so "3/15/2024" in the tables and checks means
// today and has to change along with it.
const QDate today(2024, 3, 15);
const QString absent; // a null text: no "UpdDate" line at all
} // namespace

class TestHandover : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString settingsFile() const { return dir.filePath(QStringLiteral("Settings.ini")); }
    QString recordFile() const { return dir.filePath(QStringLiteral("record.txt")); }

    // Replaces the whole settings file. A null text leaves the file empty, while an empty text
    // writes "UpdDate=" with no value, so the two cases stay apart. A failing QVERIFY returns from
    // this helper alone; the test is marked as failed but goes on.
    void store(const QString &updDate)
    {
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (!updDate.isNull())
            file.write("[Updater]\r\nUpdDate=" + updDate.toUtf8() + "\r\n");
    }
    // Reads through the program's own settings rather than from the file directly.
    QString stored() const
    {
        return ProgramFolder::settings().readString(QStringLiteral("Updater"), QStringLiteral("UpdDate"), absent);
    }
    QList<QMap<QString, QString>> starts() const { return standInStarts(recordFile()); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Dates in one known format, whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ProgramFolder::setSettingsFile(settingsFile());
        qputenv("SITELARK_STANDIN_RECORD", recordFile().toUtf8());
        qputenv("SITELARK_STANDIN_SETTINGS", settingsFile().toUtf8());
    }

    void init()
    {
        QFile::remove(recordFile());
        QFile::remove(settingsFile());
        Clock::setFixed(QDateTime(today, QTime(12, 0)));
    }

    void cleanupTestCase() { Clock::setFixed({}); }

    // The path set here is kept by Updater beyond this test, so an empty text puts the default,
    // the program's own folder, back in force at the end.
    void updaterAndItsArgument()
    {
        QCOMPARE(Updater::argument(), QStringLiteral("/u120.1"));
#ifdef Q_OS_WIN
        QCOMPARE(Updater::fileName(), QStringLiteral("Relayn.exe"));
#else
        QCOMPARE(Updater::fileName(), QStringLiteral("Relayn"));
#endif
        QCOMPARE(Updater::path(), ProgramFolder::path() + Updater::fileName());
        Updater::setPath(QStringLiteral("/elsewhere/stand-in"));
        QCOMPARE(Updater::path(), QStringLiteral("/elsewhere/stand-in"));
        Updater::setPath({});
        QCOMPARE(Updater::path(), ProgramFolder::path() + Updater::fileName());
    }

    // A start is due unless the stored date can be read and is today or later. A missing, empty or
    // unreadable date counts as never checked.
    void dateRules_data()
    {
        QTest::addColumn<QString>("updDate");
        QTest::addColumn<bool>("runs");
        QTest::newRow("absent: first start") << absent << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("today") << "3/15/2024" << false;
        QTest::newRow("yesterday") << "3/14/2024" << true;
        QTest::newRow("last year") << "12/31/2023" << true;
        QTest::newRow("tomorrow: clock set back") << "3/16/2024" << false;
        QTest::newRow("garbage") << "soon" << true;
        // Names today, but cannot be read in the US format set in initTestCase, so the updater
        // runs.
        QTest::newRow("another locale's format") << "15.03.2024" << true;
    }

    void dateRules()
    {
        QFETCH(QString, updDate);
        QFETCH(bool, runs);
        store(updDate);
        // The result tells whether the updater ran, and the record has to agree with it.
        QCOMPARE(Handover::ShellExecute_AndWait(QStringLiteral(STANDIN_UPDATER)), runs);
        QCOMPARE(starts().size(), runs ? 1 : 0);
        // A run stores today's date; a skipped check leaves the stored text untouched, tomorrow's
        // date included.
        QCOMPARE(stored(), runs ? QStringLiteral("3/15/2024") : updDate);
    }

    void startsTheUpdaterWithItsChannelInItsFolderWritingNowhere()
    {
        // init has removed the settings file, so this is a first start and the check is due.
        QVERIFY(Handover::ShellExecute_AndWait(QStringLiteral(STANDIN_UPDATER)));
        const auto seen = starts();
        // Must come before seen[0]: QCOMPARE returns on failure, so an empty list is never
        // indexed.
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0]["args"], QStringLiteral("/u120.1"));
        QCOMPARE(seen[0]["cwd"], QFileInfo(QStringLiteral(STANDIN_UPDATER)).absolutePath());
#ifdef Q_OS_LINUX
        // The updater outlives us: it must write into no pipe of ours.
        QCOMPARE(seen[0]["stdout"], QStringLiteral("/dev/null"));
        QCOMPARE(seen[0]["stderr"], QStringLiteral("/dev/null"));
#endif
    }

    // The names are looked up in the temporary folder. Settings.ini is the file that store has
    // just written, so it exists but is no program, and "." is the folder itself.
    void failedStartsChangeNothing_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("missing") << "no-such-updater";
        QTest::newRow("not a program") << "Settings.ini";
        QTest::newRow("a folder") << ".";
    }

    void failedStartsChangeNothing()
    {
        QFETCH(QString, program);
        // An earlier date, so the check is due and nothing but the failed start can explain the
        // result. The date has to stay, or the failure would count as a check done today.
        store(QStringLiteral("3/1/2024"));
        QVERIFY(!Handover::ShellExecute_AndWait(dir.filePath(program)));
        QVERIFY(starts().isEmpty());
        QCOMPARE(stored(), QStringLiteral("3/1/2024"));
    }

    void windowsAnswerDuringTheWait()
    {
        const QString release = dir.filePath(QStringLiteral("release"));
        qputenv("SITELARK_STANDIN_RELEASE", release.toUtf8());
        const auto cleanup = qScopeGuard([&] {
            qunsetenv("SITELARK_STANDIN_RELEASE");
            QFile::remove(release);
        });
        // Stands for the windows: a timer of the program keeps firing while the updater runs,
        // and ends the updater only after several ticks.
        int ticks = 0;
        bool released = false;
        QTimer program;
        connect(&program, &QTimer::timeout, this, [&] {
            ++ticks;
            if (ticks >= 5 && !released && !starts().isEmpty()) {
                QFile file(release);
                released = file.open(QIODevice::WriteOnly);
            }
        });
        program.start(20);
        QVERIFY(Handover::ShellExecute_AndWait(QStringLiteral(STANDIN_UPDATER)));
        QVERIFY(released); // the wait lasted until the updater had ended
        QVERIFY(ticks >= 5);
        QCOMPARE(stored(), QStringLiteral("3/15/2024"));
    }

    // Two of these dates would hold back an ordinary check, and the forced one has to run all the
    // same.
    void forcedCheckAlwaysRuns_data()
    {
        QTest::addColumn<QString>("updDate");
        QTest::newRow("checked today") << "3/15/2024";
        QTest::newRow("date in the future") << "1/1/2030";
        QTest::newRow("absent") << absent;
    }

    void forcedCheckAlwaysRuns()
    {
        QFETCH(QString, updDate);
        store(updDate);
        QVERIFY(Handover::forcedCheck(QStringLiteral(STANDIN_UPDATER)));
        const auto seen = starts();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0]["UpdDate"], QStringLiteral("1/1/1999")); // written before the start
        QCOMPARE(stored(), QStringLiteral("3/15/2024"));
    }

    void forcedCheckWithoutUpdater()
    {
        store(QStringLiteral("3/15/2024"));
        QVERIFY(!Handover::forcedCheck(dir.filePath(QStringLiteral("no-such-updater"))));
        QCOMPARE(stored(), QStringLiteral("1/1/1999")); // the next start checks
    }

    // The greeting is due from the first minute of 1 January 2012 to the last of 10 January, in
    // that year alone. Within those days just the flag "0" holds it back; a missing or unreadable
    // flag does not.
    void greetingDates_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("due");
        const QTime noon(12, 0);
        QTest::newRow("day before") << QDateTime(QDate(2011, 12, 31), QTime(23, 59)) << absent << false;
        QTest::newRow("first day") << QDateTime(QDate(2012, 1, 1), QTime(0, 0)) << absent << true;
        QTest::newRow("last day") << QDateTime(QDate(2012, 1, 10), QTime(23, 59)) << absent << true;
        QTest::newRow("day after") << QDateTime(QDate(2012, 1, 11), QTime(0, 0)) << absent << false;
        QTest::newRow("next year") << QDateTime(QDate(2013, 1, 5), noon) << absent << false;
        QTest::newRow("shown before") << QDateTime(QDate(2012, 1, 5), noon) << "0" << false;
        QTest::newRow("flag true") << QDateTime(QDate(2012, 1, 5), noon) << "1" << true;
        QTest::newRow("flag garbage") << QDateTime(QDate(2012, 1, 5), noon) << "yes" << true;
    }

    void greetingDates()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, flag);
        QFETCH(bool, due);
        // With a null flag no file is written, and init has removed the old one, so the flag is
        // truly missing.
        if (!flag.isNull()) {
            QFile file(settingsFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\r\nN=" + flag.toUtf8() + "\r\n");
        }
        // Replaces the noon of 15 March 2024 that init has set.
        Clock::setFixed(now);
        QCOMPARE(Greeting::due(), due);
    }
};

QTEST_GUILESS_MAIN(TestHandover)
#include "tst_handover.moc"
