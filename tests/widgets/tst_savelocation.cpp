// Where save dialogs open: the folder last used, else home, never a folder that cannot be written;
// the real dialogs are answered by a scripted port that records what they were offered.
#include "scripteddialogs.h"
#include "widgets/dialogs.h"
#include "widgets/savelocation.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// Builds a throwaway folder tree, points HOME into it, and compares the paths SaveLocation returns
// with the ones expected. SaveLocation is used through static calls and keeps the last folder
// between them, so every test starts from a forgotten state and then sets up its own history with
// remember() or a scripted dialog. HOME is shared by the whole process too: a test that changes it
// must put back the test home, and the value from before the run returns at the end.
class TestSaveLocation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_home;
    QByteArray m_realHome;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("home")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("last")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("other")));
        // Opening for writing creates an empty file, which gives the table an existing path that
        // is not a folder.
        QFile file(path(QStringLiteral("a-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        m_home = path(QStringLiteral("home"));
        // Must be read before the next line overwrites HOME, or cleanupTestCase() would restore
        // the test folder.
        m_realHome = qgetenv("HOME");
        qputenv("HOME", m_home.toUtf8());
    }

    // Qt Test runs this before each data row as well as each test function, so a folder remembered
    // by one row cannot decide the next.
    void init() { SaveLocation::forget(); }
    void cleanupTestCase()
    {
        qputenv("HOME", m_realHome);
        SaveLocation::forget();
    }

    void proposed_data()
    {
        QTest::addColumn<QString>("last"); // the folder last used, relative to the test folder; empty: none
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // relative to the test folder; "TEMP/" the temporary folder

        QTest::newRow("first save: home") << ""
                                          << "home"
                                          << "links.txt"
                                          << "home/links.txt";
        QTest::newRow("folder last used") << "last"
                                          << "home"
                                          << "links.txt"
                                          << "last/links.txt";
        // A leading "@" marks a name that proposed() turns into an absolute path under the test
        // folder; other names are passed on as written.
        QTest::newRow("the name's own writable folder") << "last"
                                                        << "home"
                                                        << "@other/mine.txt"
                                                        << "other/mine.txt";
        QTest::newRow("the name's folder was removed") << "last"
                                                       << "home"
                                                       << "@gone/mine.txt"
                                                       << "last/mine.txt";
        QTest::newRow("the name's folder is a file") << ""
                                                     << "home"
                                                     << "@a-file/mine.txt"
                                                     << "home/mine.txt";
        QTest::newRow("folder last used was removed") << "gone"
                                                      << "home"
                                                      << "sites.txt"
                                                      << "home/sites.txt";
        // With no "@" the name stays relative, so only its last part is kept: "sub/links.txt"
        // becomes "links.txt" in home.
        QTest::newRow("a relative folder is nobody's") << ""
                                                       << "home"
                                                       << "sub/links.txt"
                                                       << "home/links.txt";
        // Neither "gone" nor "no-home" is ever created, which leaves the temporary folder as the
        // last resort.
        QTest::newRow("no home either") << "gone"
                                        << "no-home"
                                        << "links.txt"
                                        << "TEMP/links.txt";
    }
    void proposed()
    {
        QFETCH(QString, last);
        QFETCH(QString, home);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        qputenv("HOME", path(home).toUtf8());
        // QCOMPARE returns from the function when it fails, so a guard restores HOME on that path
        // too.
        const auto restore = qScopeGuard([this] { qputenv("HOME", m_home.toUtf8()); });
        // remember() is given a file path and the folder part is what counts: "last/earlier.txt"
        // makes "last" the folder last used, though no such file exists.
        if (!last.isEmpty())
            SaveLocation::remember(path(last) + QStringLiteral("/earlier.txt"));
        if (name.startsWith(u'@'))
            name = path(name.mid(1));
        // mid(5) drops the five characters of "TEMP/", so "TEMP/links.txt" is expected as
        // "links.txt" in the temporary folder.
        const QString want = expected.startsWith(QStringLiteral("TEMP/"))
            ? QDir(QDir::tempPath()).filePath(expected.mid(5))
            : path(expected);
        QCOMPARE(QDir::fromNativeSeparators(SaveLocation::proposed(name)), want);
    }

    void unwritableFolderIsPassedOver()
    {
        // Root bypasses permission bits, so the locked folder would still count as writable.
        if (geteuid() == 0)
            QSKIP("root may write into any folder");
        const QString locked = path(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        // Read and execute without write: the folder exists and can be entered, but no file can be
        // created in it.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions(locked, QFileDevice::WriteOwner | QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        });
        // The locked folder is both the one last used and the name's own, so home is the only
        // candidate left.
        SaveLocation::remember(locked + QStringLiteral("/x.txt"));
        QCOMPARE(QDir::fromNativeSeparators(SaveLocation::proposed(locked + QStringLiteral("/links.txt"))),
                 path(QStringLiteral("home/links.txt")));
        QCOMPARE(QDir::fromNativeSeparators(SaveLocation::startFolder(locked)), m_home);
    }

    void folderDialogStartsInAWritableFolder()
    {
        QCOMPARE(QDir::fromNativeSeparators(SaveLocation::startFolder(path(QStringLiteral("other")))),
                 path(QStringLiteral("other")));
        // On a Unix system this is not an absolute path. It has to be checked before remember()
        // below, while home is still the fallback.
        QCOMPARE(QDir::fromNativeSeparators(SaveLocation::startFolder(QStringLiteral("C:\\Referer"))), m_home);
        SaveLocation::remember(path(QStringLiteral("last/x.txt")));
        QCOMPARE(QDir::fromNativeSeparators(SaveLocation::startFolder(path(QStringLiteral("gone")))),
                 path(QStringLiteral("last")));
    }

    void dialogsRememberTheFolderChosen()
    {
        ScriptedDialogs dialogs;
        // One answer per dialog, in order; an empty string stands for a cancelled dialog.
        dialogs.fileNames = {path(QStringLiteral("other/saved.txt")), QString(), QString()};
        QCOMPARE(Dialogs::saveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("links.txt"), QString()),
                 path(QStringLiteral("other/saved.txt")));
        // Cancelled: the folder stays the one last used.
        QVERIFY(
            Dialogs::saveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("sites.txt"), QString()).isEmpty());
        // The result does not matter here; the call is made to record which folder is offered
        // after a cancel.
        Dialogs::saveFileName(nullptr, QStringLiteral("Save"), QStringLiteral("links.txt"), QString());
        QStringList offered;
        for (const QString &name : std::as_const(dialogs.proposedFileNames))
            offered << QDir::fromNativeSeparators(name);
        // The first offer is in home as nothing was remembered, the second in "other" after the
        // save there, and the third still in "other" because the cancel changed nothing. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(offered,
                 (QStringList{path(QStringLiteral("home/links.txt")), path(QStringLiteral("other/sites.txt")),
                              path(QStringLiteral("other/links.txt"))}));
    }
};

// Runs with a QCoreApplication, so no display is needed; this works because no real dialog is
// opened.
QTEST_GUILESS_MAIN(TestSaveLocation)
#include "tst_savelocation.moc"
