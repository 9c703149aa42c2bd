/*
 * Exercises the updater's logic piece by piece inside the test process: reading the argument and
 * the server's answer, comparing versions, verifying signatures, finding and ending processes,
 * replacing files, and building the window. In the table-driven checks a _data method supplies
 * rows, and Qt Test calls the method of the same name once per row. initTestCase has to succeed
 * first, because the signature rows are built from the data file and the two key pairs it creates.
 * The tests share one temporary directory that is not emptied between them, so the file and folder
 * names they use in it must stay distinct.
 */
#include "arguments.h"
#include "base/error.h"
#include "base/processes.h"
#include "glavnaya.h"
#include "minisigntool.h"
#include "relaynport.h"
#include "releaseversion.h"
#include "replacement.h"
#include "signature.h"
#include "silentport.h"
#include "testfiles.h"
#include "updateanswer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

// Lets the enum travel through QVariant, which addColumn and QFETCH need to store it in a table
// column and read it back.
Q_DECLARE_METATYPE(UpdateKind)

class TestRelaynLogic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void versionArgument_data();
    void versionArgument();
    void responseRules_data();
    void responseRules();
    void versionOrder_data();
    void versionOrder();
    void commentVersion_data();
    void commentVersion();
    void signature_data();
    void signature();

    void programNames_data();
    void programNames();
    void processesFoundAndEnded();

    void packageFolders_data();
    void packageFolders();
    void replacementRefusesALink();
    void replacementKeepsPermissions();
    void firstInstallIsExecutable();
    void window();

private:
    // Lives as long as the test object and is removed with it, so paths made by one test still
    // exist while later ones run.
    QTemporaryDir m_dir;
    // Path of the file that holds m_dataBytes. The signing calls work on the file while the
    // verification gets the bytes, so the two must stay equal.
    QString m_data;
    // The line break and the control bytes at the end would expose any handling of the program as
    // text.
    QByteArray m_dataBytes = "the new program\n\x01\x02";
    MinisignTool::KeyPair m_key;
    // A second, equally valid pair that plays a signer other than the publisher.
    MinisignTool::KeyPair m_otherKey;
};

void TestRelaynLogic::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_data = m_dir.filePath(QStringLiteral("sl.exe"));
    QVERIFY(TestFiles::write(m_data, m_dataBytes));
    m_key = MinisignTool::generate(m_dir.path(), QStringLiteral("publisher"));
    m_otherKey = MinisignTool::generate(m_dir.path(), QStringLiteral("other"));
    // A key pair without a public key would make the signature rows fail for misleading reasons,
    // so the run ends here instead.
    QVERIFY(!m_key.publicKey.isEmpty());
    QVERIFY(!m_otherKey.publicKey.isEmpty());
}

void TestRelaynLogic::versionArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("version");
    QTest::newRow("Sitelark's argument") << QStringList{QStringLiteral("/u120.1")} << true << QStringLiteral("120.1");
    // Accepted with an empty version is a different result from not accepted: the optional holds
    // an empty string instead of nothing.
    QTest::newRow("/u alone: empty version") << QStringList{QStringLiteral("/u")} << true << QString();
    // The argument counts if it contains "/u" anywhere, but the version is cut at a fixed place:
    // dropping two characters from "x/u9" leaves "u9", and from "ab/ucd" leaves "/ucd".
    QTest::newRow("from the third character") << QStringList{QStringLiteral("x/u9")} << true << QStringLiteral("u9");
    QTest::newRow("/u in the middle") << QStringList{QStringLiteral("ab/ucd")} << true << QStringLiteral("/ucd");
    QTest::newRow("no arguments") << QStringList{} << false << QString();
    QTest::newRow("upper-case U does not count") << QStringList{QStringLiteral("/U120.1")} << false << QString();
    QTest::newRow("only the first argument")
        << QStringList{QStringLiteral("120.1"), QStringLiteral("/u120.1")} << false << QString();
}

void TestRelaynLogic::versionArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QFETCH(QString, version);
    const std::optional<QString> result = ::versionArgument(arguments);
    // Presence is compared before the value, since reading an empty optional is undefined
    // behaviour.
    QCOMPARE(result.has_value(), accepted);
    if (accepted)
        QCOMPARE(*result, version);
}

void TestRelaynLogic::responseRules_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<UpdateKind>("kind");
    QTest::addColumn<QUrl>("page");
    const auto none = UpdateKind::NoUpdate;
    const auto manual = UpdateKind::Manual;
    const auto automatic = UpdateKind::Automatic;
    QTest::newRow("no new version") << QStringLiteral("NoNewVersion!") << none << QUrl();
    // Both markers are on one line here, and the refusal wins, so the order in which the markers
    // are tested matters.
    QTest::newRow("no new version comes first") << QStringLiteral("<br>1 NoNewVersion!") << none << QUrl();
    // The address in front of the marker is dropped: an automatic answer carries no page.
    QTest::newRow("automatic") << QStringLiteral("http://x.example/<br>1") << automatic << QUrl();
    // Neither marker and no page: a failed check, for which nothing is stopped.
    QTest::newRow("empty body") << QString() << none << QUrl();
    QTest::newRow("HTML error page") << QStringLiteral("<html><head><title>502 Bad Gateway</title></head>") << none
                                     << QUrl();
    QTest::newRow("portal page, text before <")
        << QStringLiteral("Please sign in <a href=\"http://portal.example/\">here</a>") << none << QUrl();
    // The automatic marker is case-sensitive. "<BR>1" does not match it, so the line falls through
    // to the page rule and the text before the first "<" becomes the page.
    QTest::newRow("<BR>1 is manual") << QStringLiteral("http://x.example/new.html<BR>1") << manual
                                     << QUrl(QStringLiteral("http://x.example/new.html"));
    QTest::newRow("https page") << QStringLiteral("https://x.example/p?v=2<br>") << manual
                                << QUrl(QStringLiteral("https://x.example/p?v=2"));
    QTest::newRow("page before the first <")
        << QStringLiteral("http://x.example/a<b>c<br>") << manual << QUrl(QStringLiteral("http://x.example/a"));
    // Only http and https addresses count as a page. With another scheme, or none, the answer is
    // treated as no update.
    QTest::newRow("ftp page") << QStringLiteral("ftp://x.example/f<br>") << none << QUrl();
    QTest::newRow("script address") << QStringLiteral("javascript:alert(1)<br>") << none << QUrl();
    QTest::newRow("relative page") << QStringLiteral("/new.html<br>") << none << QUrl();
    // The "<" is what ends the address, so a line without it names no page even if it is a
    // complete web address.
    QTest::newRow("no <") << QStringLiteral("http://x.example/new.html") << none << QUrl();
    // Had the second line been read as well, "NoNewVersion!" would have won and the result would
    // be no update.
    QTest::newRow("only the first line (LF)") << QStringLiteral("http://x.example/<br>\nNoNewVersion!") << manual
                                              << QUrl(QStringLiteral("http://x.example/"));
    // The marker is on the second line and the first is just "x", so nothing is left to act on.
    QTest::newRow("only the first line (CR LF)") << QStringLiteral("x\r\n<br>1") << none << QUrl();
    QTest::newRow("only the first line (CR)") << QStringLiteral("<br>1\rNoNewVersion!") << automatic << QUrl();
}

void TestRelaynLogic::responseRules()
{
    QFETCH(QString, body);
    QFETCH(UpdateKind, kind);
    QFETCH(QUrl, page);
    // The body goes through firstLine before it is interpreted, so the rows with line breaks test
    // the two functions together.
    const UpdateAnswer answer = readUpdateAnswer(firstLine(body));
    QCOMPARE(answer.kind, kind);
    QCOMPARE(answer.page, page);
}

void TestRelaynLogic::versionOrder_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("newer");
    QTest::newRow("121.0 after 120.1") << QStringLiteral("121.0") << QStringLiteral("120.1") << true;
    // Parts are compared as numbers, so 10 is greater than 9. Compared as text, "121.10" would
    // sort before "121.9".
    QTest::newRow("121.10 after 121.9: numbers, not text")
        << QStringLiteral("121.10") << QStringLiteral("121.9") << true;
    QTest::newRow("more parts") << QStringLiteral("121.0.1") << QStringLiteral("121") << true;
    // The first parts have too many digits for a 64-bit integer, yet they must compare equal so
    // that the second parts, 1 and 0, decide.
    QTest::newRow("longer than 64 bits") << QStringLiteral("99999999999999999999999.1")
                                         << QStringLiteral("99999999999999999999999.0") << true;
    QTest::newRow("the running version") << QStringLiteral("120.1") << QStringLiteral("120.1") << false;
    QTest::newRow("older") << QStringLiteral("119.99") << QStringLiteral("120.1") << false;
    // "121" is read as "121.0", which makes the two equal, and equal is not newer. The same
    // padding makes "121.0.1" newer than "121" above.
    QTest::newRow("missing parts are zero") << QStringLiteral("121") << QStringLiteral("121.0") << false;
    QTest::newRow("leading zeros") << QStringLiteral("0121.0") << QStringLiteral("121.0") << false;
    // A version that cannot be read, on either side, gives false, so an unknown running version
    // never makes a candidate count as newer. "u9" in the next row is what versionArgument returns
    // for "x/u9".
    QTest::newRow("empty running version") << QStringLiteral("121.0") << QString() << false;
    QTest::newRow("running version not a number") << QStringLiteral("121.0") << QStringLiteral("u9") << false;
    QTest::newRow("candidate not a number") << QStringLiteral("121.0b") << QStringLiteral("120.1") << false;
    // An empty part makes the whole version unreadable; it is not filled in as zero the way a
    // missing part at the end is.
    QTest::newRow("empty part") << QStringLiteral("121..0") << QStringLiteral("120.1") << false;
    // Number parsers such as QString::toInt accept a leading plus sign, so the digits have to be
    // checked separately.
    QTest::newRow("signed number") << QStringLiteral("+121") << QStringLiteral("120.1") << false;
}

void TestRelaynLogic::versionOrder()
{
    QFETCH(QString, candidate);
    QFETCH(QString, running);
    QFETCH(bool, newer);
    QCOMPARE(ReleaseVersion::isNewer(candidate, running), newer);
}

void TestRelaynLogic::commentVersion_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("version");
    QTest::newRow("one field") << QStringLiteral("version:121.0") << QStringLiteral("121.0");
    QTest::newRow("among fields") << QStringLiteral("timestamp:1700000000\tfile:sl.exe\tversion:121.0\thashed")
                                  << QStringLiteral("121.0");
    QTest::newRow("none") << QStringLiteral("timestamp:1700000000\tfile:sl.exe") << QString();
    // A plain search for "version:" would find a match inside "oldversion:". The field has to
    // start at the beginning or after a separator.
    QTest::newRow("another field's name ends in version") << QStringLiteral("oldversion:121.0") << QString();
    // The field here is "file" with the value "version:121.0"; a colon does not start a new field.
    QTest::newRow("not a field of its own") << QStringLiteral("file:version:121.0") << QString();
    QTest::newRow("fields separated by spaces")
        << QStringLiteral("file:sl.exe version:121.0") << QStringLiteral("121.0");
    QTest::newRow("a name only") << QStringLiteral("file:sl.exe version") << QString();
}

void TestRelaynLogic::commentVersion()
{
    QFETCH(QString, comment);
    QFETCH(QString, version);
    QCOMPARE(ReleaseVersion::fromComment(comment), version);
}

void TestRelaynLogic::signature_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("signatureFile");
    QTest::addColumn<QByteArray>("publicKey");
    QTest::addColumn<QString>("error"); // a part of the error's text; empty: valid
    // signature() compares the returned comment with this same text, so the two literals must be
    // changed together.
    const QString comment = QStringLiteral("timestamp:1700000000\tfile:sl.exe\tversion:121.0");
    // Signs the file at m_data and stores the signature under the given name in the shared
    // directory, so each call needs a name of its own.
    const auto sign = [&](const MinisignTool::KeyPair &key, const QString &name, bool legacy = false) {
        return MinisignTool::sign(key.secretKey, m_data, comment, m_dir.filePath(name), legacy);
    };
    const QByteArray good = sign(m_key, QStringLiteral("good.minisig"));
    const QByteArray foreign = sign(m_otherKey, QStringLiteral("foreign.minisig"));
    QVERIFY(!good.isEmpty() && !foreign.isEmpty());
    const auto lines = [](const QByteArray &file) { return file.split('\n'); };

    // Another key's signature under the publisher's key id: the id alone proves nothing.
    QList<QByteArray> forged = lines(foreign);
    QByteArray block = QByteArray::fromBase64(forged[1]);
    block.replace(2, 8, QByteArray::fromBase64(m_key.publicKey).mid(2, 8));
    forged[1] = block.toBase64();
    // Only the comment line differs from the good file, so the signature over the data still
    // matches, and the global signature, which covers the comment, has to catch the change.
    QList<QByteArray> comment999 = lines(good);
    comment999[2] = "trusted comment: timestamp:1700000000\tfile:sl.exe\tversion:999.0";
    // Must verify like the original. The comment is compared exactly afterwards, so no carriage
    // return may stay attached to it.
    QByteArray crlf = good;
    crlf.replace("\n", "\r\n");

    QTest::newRow("valid") << m_dataBytes << good << m_key.publicKey << QString();
    QTest::newRow("valid, CR LF lines") << m_dataBytes << crlf << m_key.publicKey << QString();
    QTest::newRow("another file") << m_dataBytes + "x" << good << m_key.publicKey << QStringLiteral("не подходит");
    QTest::newRow("truncated file") << m_dataBytes.left(5) << good << m_key.publicKey << QStringLiteral("не подходит");
    // The key id differs, which gives a message of its own. In the next row the id matches and the
    // failure only shows when the signature itself is checked.
    QTest::newRow("another key") << m_dataBytes << foreign << m_key.publicKey << QStringLiteral("чужим ключом");
    QTest::newRow("another key under our key id")
        << m_dataBytes << forged.join('\n') << m_key.publicKey << QStringLiteral("не подходит");
    QTest::newRow("trusted comment changed")
        << m_dataBytes << comment999.join('\n') << m_key.publicKey << QStringLiteral("комментарий");
    // Right key and right data: the older signature format alone is the reason for the refusal.
    QTest::newRow("legacy format") << m_dataBytes << sign(m_key, QStringLiteral("legacy.minisig"), true)
                                   << m_key.publicKey << QStringLiteral("формате");
    // Keeps the first three lines and drops the fourth, the global signature.
    QTest::newRow("no global signature") << m_dataBytes << lines(good).mid(0, 3).join('\n') << m_key.publicKey
                                         << QStringLiteral("повреждён");
    QTest::newRow("empty signature file")
        << m_dataBytes << QByteArray() << m_key.publicKey << QStringLiteral("повреждён");
    QTest::newRow("no publisher key") << m_dataBytes << good << QByteArray() << QStringLiteral("ключ издателя");
    // Twenty base64 characters decode to 15 bytes, too few for a key. The search is
    // case-sensitive, so the capital letter in the expected text tells this message from the one
    // in the row above.
    QTest::newRow("damaged publisher key")
        << m_dataBytes << good << m_key.publicKey.left(20) << QStringLiteral("Ключ издателя");
}

void TestRelaynLogic::signature()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, signatureFile);
    QFETCH(QByteArray, publicKey);
    QFETCH(QString, error);
    try {
        const QString comment = Signature::verify(data, signatureFile, publicKey);
        // Reached only if verify did not throw, so a row that expects an error fails here.
        QVERIFY2(error.isEmpty(), "accepted");
        QCOMPARE(comment, QStringLiteral("timestamp:1700000000\tfile:sl.exe\tversion:121.0"));
    } catch (const Error &e) {
        // Needed before the text check: every string contains the empty string, so a valid row
        // that was rejected would otherwise pass.
        QVERIFY2(!error.isEmpty(), qPrintable(e.text()));
        QVERIFY2(e.text().contains(error), qPrintable(e.text()));
    }
}

void TestRelaynLogic::programNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("same");
    // Case is ignored for ASCII letters only, and the whole name must match, extension and
    // trailing space included.
    QTest::newRow("same") << QStringLiteral("Sitelark") << true;
    QTest::newRow("upper case") << QStringLiteral("SITELARK") << true;
    QTest::newRow("lower case") << QStringLiteral("sitelark") << true;
    // Both turn into "SITELARK" under Unicode case rules.
    QTest::newRow("dotless i") << QStringLiteral("S\u0131telark") << false;
    QTest::newRow("long s") << QStringLiteral("\u017Fitelark") << false;
    QTest::newRow("longer") << QStringLiteral("Sitelark.exe") << false;
    QTest::newRow("shorter") << QStringLiteral("Sitelar") << false;
    QTest::newRow("other punctuation") << QStringLiteral("Sitelark ") << false;
}

void TestRelaynLogic::programNames()
{
    QFETCH(QString, name);
    QFETCH(bool, same);
    // Checked in both directions, because folding the case of just one argument would pass in one
    // order and fail in the other.
    QCOMPARE(Processes::sameProgramName(name, QStringLiteral("Sitelark")), same);
    QCOMPARE(Processes::sameProgramName(QStringLiteral("Sitelark"), name), same);
}

void TestRelaynLogic::processesFoundAndEnded()
{
#ifdef Q_OS_LINUX
    // A name that nothing else on the machine has, so nothing but the stand-in can be ended.
    const QString name = QStringLiteral("RelaynProbe%1").arg(QCoreApplication::applicationPid());
    const QString program = m_dir.filePath(name);
    QVERIFY(QFile::copy(QStringLiteral(STANDIN_SITELARK), program));
    QProcess standin;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RELAYN_STANDIN_RELEASE"), m_dir.filePath(QStringLiteral("never")));
    standin.setProcessEnvironment(environment);
    // Started under a symbolic link of another name: the executable counts, not argv[0].
    const QString link = m_dir.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(program, link));
    standin.start(link, {QStringLiteral("--wait")});
    QVERIFY(standin.waitForStarted());
    const qint64 pid = standin.processId();

    // Retries for a while, since the process may not be visible under its final executable name at
    // once. The upper-case name also checks that the lookup ignores case.
    QTRY_VERIFY(Processes::findByExecutableName(name.toUpper()).contains(pid));
    QVERIFY(!Processes::findByExecutableName(QStringLiteral("link")).contains(pid));
    // The lookup leaves out the calling process, so a caller cannot end itself through its
    // results.
    QVERIFY(!Processes::findByExecutableName(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                 .contains(QCoreApplication::applicationPid()));
    QVERIFY(Processes::kill(pid));
    // Waiting also collects the ended child; until then its process id would still exist and the
    // last check could find it.
    QVERIFY(standin.waitForFinished(5000));
    QCOMPARE(standin.exitStatus(), QProcess::CrashExit);
    QVERIFY(!Processes::findByExecutableName(name).contains(pid));
#else
    QSKIP("the stand-in runs on Linux only");
#endif
}

void TestRelaynLogic::packageFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("managed");
    QTest::newRow("/usr/bin") << QStringLiteral("/usr/bin") << true;
    QTest::newRow("below /usr/lib") << QStringLiteral("/usr/lib/sitelark") << true;
    QTest::newRow("/bin") << QStringLiteral("/bin") << true;
    // /usr/local is the exception below /usr: it is left to the local administrator, not to the
    // package manager.
    QTest::newRow("/usr/local/bin") << QStringLiteral("/usr/local/bin") << false;
    // The prefix has to end at a folder boundary, so "/usrdata" is not taken for something below
    // "/usr".
    QTest::newRow("a name that starts like /usr") << QStringLiteral("/usrdata/bin") << false;
    QTest::newRow("/opt") << QStringLiteral("/opt/sitelark") << false;
    QTest::newRow("a home folder") << QStringLiteral("/home/user/sitelark") << false;
}

void TestRelaynLogic::packageFolders()
{
    QFETCH(QString, folder);
    QFETCH(bool, managed);
    QCOMPARE(isPackageManaged(folder), managed);
}

void TestRelaynLogic::replacementRefusesALink()
{
    const QString folder = m_dir.filePath(QStringLiteral("linked"));
    QVERIFY(QDir().mkpath(folder));
    const QString outside = m_dir.filePath(QStringLiteral("outside"));
    QVERIFY(TestFiles::write(outside, "old program"));
    const QString target = folder + QStringLiteral("/Sitelark");
    QVERIFY(QFile::link(outside, target));
    QVERIFY(whyNotReplaceable(target).contains(QStringLiteral("символическая ссылка")));
    // replaceFile refuses by itself, even if the caller did not ask whyNotReplaceable first.
    // Afterwards both the link and the file it leads to must be unchanged.
    QVERIFY_THROWS_EXCEPTION(Error, replaceFile(target, "new program"));
    QCOMPARE(TestFiles::bytes(outside), QByteArray("old program"));
    QVERIFY(QFileInfo(target).isSymLink());
    // The same file named by its own path is replaceable, so the link was the only obstacle.
    QVERIFY(whyNotReplaceable(outside).isEmpty());
}

void TestRelaynLogic::replacementKeepsPermissions()
{
    const QString folder = m_dir.filePath(QStringLiteral("replace"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/Sitelark");
    QVERIFY(TestFiles::write(target, "old program"));
    // Mode 0750, which differs from the usual defaults, so permissions that were reset instead of
    // carried over would show.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    QVERIFY(QFile::setPermissions(target, permissions));

    replaceFile(target, "new program");
    QCOMPARE(TestFiles::bytes(target), QByteArray("new program"));
    // On reading, Qt adds the User bits for the current user to the Owner bits. They were not in
    // the value that was set and are masked out.
    QCOMPARE(QFile::permissions(target) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             permissions);
    // Hidden files are listed too, so a leftover temporary file would be noticed.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Sitelark")});
}

void TestRelaynLogic::firstInstallIsExecutable()
{
    const QString folder = m_dir.filePath(QStringLiteral("first"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/Sitelark");
    // There is no old file to copy permissions from, so the execute permission has to come from
    // replaceFile itself.
    replaceFile(target, "new program");
    QCOMPARE(TestFiles::bytes(target), QByteArray("new program"));
    QVERIFY(QFileInfo(target).isExecutable());
}

void TestRelaynLogic::window()
{
    // Declared before the form and therefore destroyed after it, so the form can use the port
    // until its own end.
    SilentPort port;
    TForm1 form(port, std::nullopt, {});
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Updater"));
    // The children are found by object name, so renaming one in the form breaks this test. No
    // event loop runs here, so the timer cannot fire and the values are those set at construction.
    const auto *label = form.findChild<QLabel *>(QStringLiteral("Label1"));
    const auto *progress = form.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    const auto *memo = form.findChild<QPlainTextEdit *>(QStringLiteral("HTMLMemo"));
    const auto *timer = form.findChild<QTimer *>(QStringLiteral("UpdTimer"));
    // findChild returns null for a missing child, and the lines below dereference all four
    // pointers.
    QVERIFY(label && progress && memo && timer);
    QCOMPARE(label->text(), QStringLiteral("Проверка обновлений..."));
    QCOMPARE(progress->minimum(), 0);
    QCOMPARE(progress->maximum(), 100);
    QCOMPARE(progress->value(), 0);
    QCOMPARE(memo->maximumSize(), QSize(0, 0));
    QCOMPARE(timer->interval(), 1000);
}

// The window test creates widgets and so needs the full application object this macro sets up. The
// moc include below is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestRelaynLogic)
#include "tst_relaynlogic.moc"
