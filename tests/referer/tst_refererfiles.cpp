/*
 * Tests keyword file reading, folder clearing, the location of the listing file and generator runs
 * against real files. File work happens in temporary folders that vanish with each test; only the
 * endless-device case reads a system path. Most tests come in pairs: a _data slot fills a table,
 * and Qt Test then calls the slot of the same name once per row, which fetches the columns by
 * name. Failures are expected as Error exceptions whose text is compared, while the file system is
 * inspected afterwards for what was written, deleted or left alone. State that belongs to the
 * whole process, such as the current folder and the listing path, is put back by the test that
 * changes it.
 */
#include "base/error.h"
#include "base/programfolder.h"
#include "referer/folderclearing.h"
#include "referer/generatorrun.h"
#include "referer/keywordtext.h"
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Referer;

namespace {

// Every file below the folder, as sorted relative paths.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Hidden and System make dot files, FIFOs and broken links show up too, so a leftover of those
    // kinds cannot go unnoticed. Folders themselves are not reported: an empty subfolder needs its
    // own check.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, and callers compare with lists written in sorted order.
    files.sort();
    return files;
}

} // namespace

class TestRefererFiles : public QObject
{
    Q_OBJECT

private slots:
    void readKeywordFile_data();
    void readKeywordFile();
    void readKeywordFileRefused_data();
    void readKeywordFileRefused();
    void clearFolder_data();
    void clearFolder();
    void onlyAnAbsoluteFolderIsCleared_data();
    void onlyAnAbsoluteFolderIsCleared();
    void unwritableListingDeletesNothing_data();
    void unwritableListingDeletesNothing();
    void listingFileLocation();
    void runTakesEnginesInRunOrder_data();
    void runTakesEnginesInRunOrder();
    void runDrawsPagesOnlyForLinesItTakes();
};

void TestRefererFiles::readKeywordFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    const QString cyrillic = QString::fromUtf8("окна;2\r\nseo");
    // With WriteBom the first encode call puts the byte order mark in front, so the reader has a
    // mark to recognise.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The line ends stay as written: the keyword list takes CR LF as one line end.
    QTest::newRow("UTF-16 LE with mark") << QByteArray(utf16.encode(cyrillic)) << cyrillic;
    QTest::newRow("UTF-8 without mark") << cyrillic.toUtf8() << cyrillic;
    // Not valid UTF-8 and no mark: Windows-1251, as made on Russian Windows.
    QTest::newRow("Windows-1251") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0;2\r\n\xA8\xEB\xEA\xE0 \xB9 5")
                                  << QString::fromUtf8("Привет мир;2\r\nЁлка № 5");
    // The whole file is read one way: a first line that would pass as UTF-8 is Windows-1251 too.
    QTest::newRow("Windows-1251 whose first line looks like UTF-8")
        << QByteArray("\xD0\xB0\r\n\xEE\xEA\xED\xE0") << QString::fromUtf8("Р°\r\nокна");
    // D0 B0 is a complete UTF-8 pair, but the last D0 opens a pair that never ends. That one byte
    // makes the whole file Windows-1251, so three bytes give three characters instead of one
    // letter and a broken rest.
    QTest::newRow("UTF-8 but for a character cut at the end") << QByteArray("\xD0\xB0\xD0") << QString::fromUtf8("Р°Р");
    QTest::newRow("empty") << QByteArray() << QString();
    // The limit is inclusive: this many bytes are still read, and one more is refused in
    // readKeywordFileRefused. The letter takes one byte, so bytes and characters agree in number.
    QTest::newRow("exactly the limit") << QByteArray(MaxKeywordFileSize, 'k') << QString(MaxKeywordFileSize, u'k');
}

void TestRefererFiles::readKeywordFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("keywords.txt");
    QVERIFY(TestFiles::write(path, bytes));
    const QString text = Referer::readKeywordFile(path);
    // Lengths go first, so a cut or doubled text in the row at the limit fails with two plain
    // numbers.
    QCOMPARE(text.size(), expected.size());
    QCOMPARE(text, expected);
}

void TestRefererFiles::readKeywordFileRefused_data()
{
    // size: the file is made this large (-1: not made; 0: a folder in its place).
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("withReason"); // the system's reason follows the message
    // The %1 stays open until the test knows its temporary path.
    const QString cannotOpen = QString::fromUtf8("Не удалось открыть файл \"%1\": ");
    QTest::newRow("missing") << qint64(-1) << cannotOpen << true;
    QTest::newRow("a folder") << qint64(0) << cannotOpen << true;
    // The size in the message is rounded up: 16 MB and one byte reads as 17, so it never shows a
    // refused file as being within the limit.
    QTest::newRow("one byte over the limit")
        << MaxKeywordFileSize + 1
        << QString::fromUtf8("Файл \"%1\" слишком велик (17 МБ): загружаются файлы не больше 16 МБ.") << false;
    QTest::newRow("whole megabytes rounded up")
        << qint64(40 << 20) + 1
        << QString::fromUtf8("Файл \"%1\" слишком велик (41 МБ): загружаются файлы не больше 16 МБ.") << false;
    // No size to go by: the cap holds for what is read.
    QTest::newRow("FIFO fed 40 MB") << qint64(
        -2) << QString::fromUtf8("Файл \"%1\" слишком велик: загружаются файлы не больше 16 МБ.")
                                    << false;
    // The device never reports an end, so without a cap while reading this row would not finish.
    QTest::newRow("endless device") << qint64(
        -3) << QString::fromUtf8("Файл \"%1\" слишком велик: загружаются файлы не больше 16 МБ.")
                                    << false;
}

void TestRefererFiles::readKeywordFileRefused()
{
    QFETCH(qint64, size);
    QFETCH(QString, message);
    QFETCH(bool, withReason);
    QTemporaryDir dir;
    QString path = dir.filePath("keywords.txt");
    std::thread feeder;
    // Destroying a thread that is still joinable ends the process, and the QVERIFY, QFAIL and
    // QCOMPARE macros may return early. The guard is declared after the thread, so it joins before
    // the thread object is destroyed, and before the temporary folder with the FIFO goes.
    const auto joinFeeder = qScopeGuard([&feeder] {
        if (feeder.joinable())
            feeder.join();
    });
    if (size == 0) {
        QVERIFY(QDir().mkdir(path));
    } else if (size > 0) {
        QVERIFY(TestFiles::write(path, {}, size)); // sparse: no disk space taken
    } else if (size == -2) {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        // By default this signal would end the whole test process instead of making write return
        // an error.
        std::signal(SIGPIPE, SIG_IGN); // the reader stops early: the writes then fail
        // Writes until the reader has gone.
        feeder = std::thread([path] {
            // Opening a FIFO for writing waits until somebody opens it for reading, so this has to
            // run beside the reader in a thread of its own.
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
            const std::string piece(1 << 20, 'k');
            // At most 40 pieces of 1 MB, well over the limit of 16. Once the reader has closed its
            // end, write returns -1 and the loop stops early.
            for (int i = 0; i < 40 && fd >= 0 && ::write(fd, piece.data(), piece.size()) > 0; ++i) { }
            if (fd >= 0)
                ::close(fd);
        });
    } else if (size == -3) {
        path = QStringLiteral("/dev/zero");
    }
    const QString expected = message.arg(QDir::toNativeSeparators(path));
    try {
        Referer::readKeywordFile(path);
        QFAIL("the file was read");
    } catch (const Error &e) {
        if (withReason)
            QVERIFY2(e.text().startsWith(expected) && e.text().size() > expected.size(), qPrintable(e.text()));
        else
            QCOMPARE(e.text(), expected);
    }
}

void TestRefererFiles::clearFolder_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("kept");

    // Only the three files directly in the folder are counted and deleted. The listing also names
    // the subfolder and the two dot entries, but not what is inside the subfolder, and inner.txt
    // survives.
    QTest::newRow("files, hidden file, subfolder")
        << true << QStringList({"sub"})
        << QStringList({"a.txt", ".hidden", QString::fromUtf8("окна.txt"), "sub/inner.txt"}) << qsizetype(3)
        << QStringList({".", "..", ".hidden", "a.txt", "sub", QString::fromUtf8("окна.txt")})
        << QStringList({"sub/inner.txt"});
    QTest::newRow("only subfolders") << true << QStringList({"x", "y"}) << QStringList() << qsizetype(0)
                                     << QStringList({".", "..", "x", "y"}) << QStringList();
    QTest::newRow("empty folder") << true << QStringList() << QStringList() << qsizetype(0) << QStringList({".", ".."})
                                  << QStringList();
    QTest::newRow("missing folder") << false << QStringList() << QStringList() << qsizetype(0) << QStringList()
                                    << QStringList();
}

void TestRefererFiles::clearFolder()
{
    QFETCH(bool, exists);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(qsizetype, count);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, kept);
    QTemporaryDir dir;
    const QString folder = dir.filePath("out");
    if (exists)
        QVERIFY(QDir().mkdir(folder));
    for (const QString &name : folders)
        QVERIFY(QDir(folder).mkdir(name));
    for (const QString &name : files)
        QVERIFY(TestFiles::write(folder + u'/' + name, "x"));

    // The constructor fixes the set of files; clear later works from that set and not from a fresh
    // look at the folder.
    const FolderClearing clearing(folder);
    QCOMPARE(clearing.fileCount(), count);
    // A file that comes after the count is neither listed nor deleted.
    if (exists) {
        QVERIFY(TestFiles::write(folder + "/late.txt", "x"));
        kept << "late.txt";
        kept.sort();
    }
    // The listing lies beside the folder, so it does not turn up among the files that were kept.
    const QString listing = dir.filePath("f.txt");
    clearing.clear(listing);

    const QByteArray bytes = TestFiles::bytes(listing);
    QVERIFY2(bytes.isEmpty() || bytes.endsWith("\r\n"), bytes.constData());
    const QString text = QStringDecoder(QStringConverter::System).decode(bytes);
    QStringList names = text.split(QStringLiteral("\r\n"));
    // Each line ends in CR LF, so the split leaves one empty string at the end. An empty listing
    // splits into just that string, and taking it leaves the empty list the missing folder
    // expects.
    QCOMPARE(names.takeLast(), QString());
    names.sort();
    QCOMPARE(names, listed);
    QCOMPARE(filesBelow(folder), kept);
    // Subfolders must outlive the clearing, even empty ones, which filesBelow cannot show.
    for (const QString &name : folders)
        QVERIFY(QFileInfo(folder + u'/' + name).isDir());
}

void TestRefererFiles::onlyAnAbsoluteFolderIsCleared_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("empty") << QString();
    QTest::newRow("current folder") << QStringLiteral(".");
    QTest::newRow("relative") << QStringLiteral("out");
    QTest::newRow("missing") << QStringLiteral("/nonexistent-folder-of-a-test");
}

void TestRefererFiles::onlyAnAbsoluteFolderIsCleared()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    // The current folder belongs to the whole process. It is restored before the temporary folder
    // is removed, because the guard is declared later and so destroyed first.
    const auto restore = qScopeGuard([previous = QDir::currentPath()] { QDir::setCurrent(previous); });
    // From here the relative names point at real files: "." would reach here.txt and "out" would
    // reach out/a.txt, so a wrong deletion shows.
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(QDir().mkdir(QStringLiteral("out")));
    QVERIFY(TestFiles::write(QStringLiteral("here.txt"), "x") && TestFiles::write(QStringLiteral("out/a.txt"), "a"));
    QVERIFY(!FolderClearing::isClearable(folder));
    const FolderClearing clearing(folder);
    QCOMPARE(clearing.fileCount(), 0);
    clearing.clear(dir.filePath(QStringLiteral("f.txt")));
    // Both files remain, and the listing is written even when there is nothing to clear.
    QCOMPARE(filesBelow(dir.path()),
             (QStringList{QStringLiteral("f.txt"), QStringLiteral("here.txt"), QStringLiteral("out/a.txt")}));
    // The same folder is accepted once its path is absolute, so it was the relative form that was
    // refused.
    QVERIFY(FolderClearing::isClearable(dir.filePath(QStringLiteral("out"))));
}

void TestRefererFiles::unwritableListingDeletesNothing_data()
{
    QTest::addColumn<QString>("listing");
    QTest::newRow("folder missing") << "nowhere/f.txt";
    QTest::newRow("below a plain file") << "plain/f.txt";
    QTest::newRow("a folder in its place") << "taken";
}

void TestRefererFiles::unwritableListingDeletesNothing()
{
    QFETCH(QString, listing);
    QTemporaryDir dir;
    QVERIFY(TestFiles::write(dir.filePath("plain"), "p"));
    QVERIFY(QDir().mkdir(dir.filePath("taken")));
    const QString folder = dir.filePath("out");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(TestFiles::write(folder + "/a.txt", "a"));
    QVERIFY(TestFiles::write(folder + "/b.txt", "b"));

    const FolderClearing clearing(folder);
    const QString path = dir.filePath(listing);
    try {
        clearing.clear(path);
        QFAIL("the listing was written");
    } catch (const Error &e) {
        const QString expected
            = QString::fromUtf8("Не удалось записать список файлов \"%1\": ").arg(QDir::toNativeSeparators(path));
        QVERIFY2(e.text().startsWith(expected) && e.text().size() > expected.size(), qPrintable(e.text()));
    }
    // Both files are still there: a listing that cannot be written must stop the clearing before
    // the first deletion.
    QCOMPARE(filesBelow(folder), QStringList({"a.txt", "b.txt"}));
    QCOMPARE(TestFiles::bytes(dir.filePath("plain")), QByteArray("p"));
    QVERIFY(QFileInfo(dir.filePath("taken")).isDir());
}

void TestRefererFiles::listingFileLocation()
{
#ifndef _WIN32
    QCOMPARE(listingFile(), ProgramFolder::file("f.txt"));
#endif
    setListingFile("/elsewhere/f.txt");
    QCOMPARE(listingFile(), "/elsewhere/f.txt");
    // An empty path brings the default back, which also keeps the override from reaching later
    // tests.
    setListingFile({});
#ifndef _WIN32
    QCOMPARE(listingFile(), ProgramFolder::file("f.txt"));
#endif
}

void TestRefererFiles::runTakesEnginesInRunOrder_data()
{
    QTest::addColumn<QList<Engine>>("chosen");
    QTest::addColumn<int>("stopAfter"); // engines run before the stop hook says stop; -1: never
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<int>("count"); // of the chosen engines
    // Four choices with Bing twice make three engines: duplicates run once, and the order is the
    // run's own, not that of the choice.
    QTest::newRow("chosen out of order") << QList<Engine>{Engine::Bing, Engine::Google, Engine::Yandex, Engine::Bing}
                                         << -1 << QStringList{"google.ru", "yandex.ru", "bing.com"} << 3;
    // The count stays 3 although only two engines start, since it tells how many were chosen, not
    // how many will run.
    QTest::newRow("stopped after the second") << QList<Engine>{Engine::Aport, Engine::MailRu, Engine::Google} << 2
                                              << QStringList{"google.ru", "mail.ru"} << 3;
    // A stop after the last engine still counts as stopped: its file is written, yet generate
    // returns false.
    QTest::newRow("stopped after the last") << QList<Engine>{Engine::Nigma} << 1 << QStringList{"nigma.ru"} << 1;
}

void TestRefererFiles::runTakesEnginesInRunOrder()
{
    QFETCH(QList<Engine>, chosen);
    QFETCH(int, stopAfter);
    QFETCH(QStringList, started);
    QFETCH(int, count);
    QTemporaryDir dir;
    RunOptions options;
    options.folder = dir.path();
    Run run({QStringLiteral("seo"), QStringLiteral("окна;2")});
    QVERIFY(run.problem().isEmpty());
    QStringList starts;
    QStringList logs;
    Run::Hooks hooks;
    hooks.starting = [&](Engine engine, qsizetype index, qsizetype engineCount) {
        // The index starts at 0, so it equals the number of engines started before this one.
        QCOMPARE(index, starts.size());
        QCOMPARE(engineCount, qsizetype(count));
        starts << siteDomain(engine, options.zones);
    };
    hooks.logged = [&](const QString &log) { logs << log; };
    // One log arrives per finished engine, so its count tells how many have run. It can never
    // equal -1, which lets those rows run to the end.
    hooks.stop = [&] { return logs.size() == stopAfter; };
    QCOMPARE(run.generate(chosen, options, hooks), stopAfter < 0);
    QCOMPARE(starts, started);
    QCOMPARE(run.written().size(), started.size());
    for (qsizetype i = 0; i < started.size(); ++i) {
        QVERIFY2(QFileInfo(run.written().at(i)).fileName().startsWith(started.at(i) + u'['),
                 qPrintable(run.written().at(i)));
        // Two lines a log, without the last line feed.
        QCOMPARE(logs.at(i).count(u'\n'), 1);
        // The second line is "окна;2", but the log ends with the keyword alone, without its page.
        QVERIFY(logs.at(i).endsWith(QString::fromUtf8("окна\" сгенерирован.")));
    }
    // One file per started engine and nothing else in the folder.
    QCOMPARE(filesBelow(dir.path()).size(), started.size());
}

void TestRefererFiles::runDrawsPagesOnlyForLinesItTakes()
{
    QTemporaryDir dir;
    RunOptions options;
    options.folder = dir.path();
    // Drawn first, a page would give the empty first line a text.
    QCOMPARE(Run({QString(), QStringLiteral("seo")}, PageRange{3, 3}).problem(),
             runLinesProblem({QString(), QStringLiteral("seo")}));

    // A range from 3 to 3 leaves one possible draw, so the result can be predicted: "seo;1" has
    // its page replaced and "окна" gets one, giving "seo;3" and "окна;3".
    Run run({QStringLiteral("seo;1"), QStringLiteral("окна")}, PageRange{3, 3});
    QVERIFY(run.problem().isEmpty());
    QVERIFY(run.generate({Engine::Yandex}, options));
    QString log;
    const KeywordList drawn({QStringLiteral("seo;3"), QStringLiteral("окна;3")});
    RunOptions expectedOptions = options;
    // A separate folder keeps the expected file apart from the one the run has written.
    QTemporaryDir expectedDir;
    expectedOptions.folder = expectedDir.path();
    // Equal bytes show that drawing pages gives the same file as writing those pages in the lines
    // by hand.
    QCOMPARE(TestFiles::bytes(run.written().constFirst()),
             TestFiles::bytes(GenRefs(Engine::Yandex, drawn, expectedOptions, log)));
}

// Needs no display. The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestRefererFiles)
#include "tst_refererfiles.moc"
