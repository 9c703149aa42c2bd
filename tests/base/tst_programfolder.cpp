// Where the program finds its data and keeps its settings: an installed copy (one whose executable
// has "../share/sitelark" beside it) in the per-user configuration folder, whoever runs it; a copy
// run from its build or unpacked folder beside the executable. Laid out in a temporary folder.
#include "base/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// Each layout is built below one temporary folder, and the executable's folder is set by hand, so
// the real place of the test program plays no part.
class TestProgramFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    // The per-user file: the configuration folder, then the application name, then the file. Both
    // parts are set in initTestCase() and must match this path.
    QString configFile() const { return path(QStringLiteral("config/Sitelark/Settings.ini")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCoreApplication::setApplicationName(QStringLiteral("Sitelark"));
        // Qt takes the per-user configuration folder from this variable, so the tests stay out of
        // the real one.
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
    }
    void cleanup()
    {
        // Both settings hold for the whole process. Cleared after each test and data row, so that
        // a settings file set by one does not decide the next.
        ProgramFolder::setExecutableFolder({});
        ProgramFolder::setSettingsFile({});
    }

    void layouts_data()
    {
        QTest::addColumn<QStringList>("folders"); // made in the test folder; "=name" is a file
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("data");     // relative to the test folder
        QTest::addColumn<QString>("settings"); // relative to the test folder; "CONFIG" the per-user one

        QTest::newRow("installed under a prefix")
            << QStringList{"usr/bin", "usr/share/sitelark"} << "usr/bin" << true << "usr/share/sitelark"
            << "CONFIG";
        // A folder that can be written to must not make an installed copy keep its settings there:
        // the layout decides, not the permissions.
        QTest::newRow("installed, its folder writable (as root)")
            << QStringList{"opt/bin", "opt/share/sitelark", "opt/share/icons"} << "opt/bin" << true
            << "opt/share/sitelark"
            << "CONFIG";
        QTest::newRow("build folder") << QStringList{"build/sitelark"} << "build/sitelark" << false << "build/sitelark"
                                      << "build/sitelark/Settings.ini";
        // A "share" folder alone does not make a copy installed. It must hold the program's own
        // folder.
        QTest::newRow("unpacked beside another program's data")
            << QStringList{"portable/bin", "portable/share/other"} << "portable/bin" << false << "portable/bin"
            << "portable/bin/Settings.ini";
        // The name must belong to a folder, as a plain file does not count. The list is worked
        // through in order, so "odd/share" has to come before the file inside it.
        QTest::newRow("share/sitelark is a file")
            << QStringList{"odd/bin", "odd/share", "=odd/share/sitelark"} << "odd/bin" << false << "odd/bin"
            << "odd/bin/Settings.ini";
    }
    void layouts()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, executable);
        QFETCH(bool, installed);
        QFETCH(QString, data);
        QFETCH(QString, settings);
        for (const QString &folder : std::as_const(folders)) {
            if (folder.startsWith(u'=')) {
                QFile file(path(folder.mid(1)));
                QVERIFY(file.open(QIODevice::WriteOnly));
            } else {
                QVERIFY(QDir().mkpath(path(folder)));
            }
        }
        ProgramFolder::setExecutableFolder(path(executable));
        QCOMPARE(ProgramFolder::isInstalled(), installed);
        QCOMPARE(QDir::fromNativeSeparators(ProgramFolder::dataFolder()), path(data));
        const QString expected = settings == u"CONFIG" ? configFile() : path(settings);
        QCOMPARE(QDir::fromNativeSeparators(ProgramFolder::settingsFile()), expected);

        // What is written lands there, and nothing beside an installed executable.
        QFile::remove(expected);
        // The file was removed first because the installed layouts share one per-user file: its
        // presence now proves that this row wrote it.
        ProgramFolder::settings().writeBool(QStringLiteral("General"), QStringLiteral("ShowKosh"), false);
        QVERIFY(QFile::exists(expected));
        // For a copy that is not installed this is the expected file itself. For an installed one
        // it must not exist.
        QCOMPARE(QFile::exists(path(executable + QStringLiteral("/Settings.ini"))), !installed);
        // Other files the program writes go into the folder of the settings file, whichever that
        // is.
        QCOMPARE(QDir::fromNativeSeparators(ProgramFolder::writableFile(QStringLiteral("f.txt"))),
                 QFileInfo(expected).dir().filePath(QStringLiteral("f.txt")));
    }

    void unwritableBuildFolderUsesTheConfigurationFolder()
    {
        // Permissions do not stop root, so the folder would count as writable and the test would
        // fail.
        if (geteuid() == 0)
            QSKIP("root may write into any folder");
        const QString folder = path(QStringLiteral("readonly/bin"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Gives the write permission back on every way out, a failed check included, so that the
        // temporary folder can be removed.
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        ProgramFolder::setExecutableFolder(folder);
        QCOMPARE(QDir::fromNativeSeparators(ProgramFolder::settingsFile()), configFile());
    }

    void explicitSettingsFileWins()
    {
        // Builds an installed layout, which would otherwise lead to the per-user file.
        QVERIFY(QDir().mkpath(path(QStringLiteral("x/bin"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("x/share/sitelark"))));
        ProgramFolder::setExecutableFolder(path(QStringLiteral("x/bin")));
        // The folder "mine" is never made: the path given is returned as it is, and other writable
        // files follow it.
        ProgramFolder::setSettingsFile(path(QStringLiteral("mine/Settings.ini")));
        QCOMPARE(ProgramFolder::settingsFile(), path(QStringLiteral("mine/Settings.ini")));
        QCOMPARE(QDir::fromNativeSeparators(ProgramFolder::writableFile(QStringLiteral("f.txt"))),
                 path(QStringLiteral("mine/f.txt")));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
