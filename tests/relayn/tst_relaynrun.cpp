// The updater as a whole: the test copy of the program against an update site on 127.0.0.1, with
// stand-ins for Sitelark. Every run happens in a PID namespace of its own, so the updater sees, and
// can stop, the test's stand-ins only.
#include "localserver.h"
#include "minisigntool.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {
// The "\\n" is a backslash and an n, not a line break: the record keeps one entry per line, so
// breaks inside a message are written escaped.
const QString manualMessage = QStringLiteral(
    "message minimized=0 Вышла новая версия программы!\\nСейчас Вы перейдете на страницу с новой версией программы!");
// Just the beginning of the message. The reason follows it, so tests compare with startsWith and
// look for the reason separately.
const QString notInstalled = QStringLiteral("message minimized=0 Обновление не установлено!\\n");
// Mode 0755. Tests compare against it after masking the User bits that Qt adds on reading.
constexpr auto program755 = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// The status with which the check answers its body a byte every 200 ms, for ten seconds at most.
constexpr int dripFeed = -1;

// How the update site answers for the new program.
enum class Delivery { Normal, Status500, Redirect, Truncated, NeverAnswers };

struct Run
{
    // Stays -1 if the namespace run failed or did not report the command's status, so a caller's
    // comparison with 0 fails.
    int exitCode = -1;               // the updater's
    QMap<QString, QString> standins; // folder name -> "killed" or "exited"
    QStringList record;              // message boxes, pages opened, stand-ins started
};
} // namespace

// Needed for the Delivery column in automaticFaults_data, whose values are stored in a QVariant.
Q_DECLARE_METATYPE(Delivery)

class TestRelaynRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init and cleanup around every row, not just every test, so each row gets a new
    // directory, server and request list.
    void init();
    void cleanup();

    void noUpdate_data();
    void noUpdate();
    void manualPath_data();
    void manualPath();
    void automaticPath();
    void automaticFaults_data();
    void automaticFaults();
    void newProgramDoesNotStart();
    void sitelarkCannotBeStopped();
    void cannotBeReplaced_data();
    void cannotBeReplaced();

private:
    QString folder(const QString &name) const { return m_dir->filePath(name); }
    QString installed() const { return folder(QStringLiteral("app/Sitelark")); }
    void addStandin(const QString &path, const QByteArray &marker);
    void answerCheck(int status, const QString &body);
    void serveUpdate(const QByteArray &program, const QByteArray &signature, Delivery delivery = Delivery::Normal,
                     int signatureStatus = 200);
    Run run(const QStringList &standins, QStringList command, const QString &init = QStringLiteral(NAMESPACE_INIT),
            bool withSite = true);
    QStringList requests();
    QStringList targets(); // the requests' paths and queries

    // The unshare options that worked on this system. Empty means that none did, and then all
    // tests are skipped.
    QStringList m_unshare;
    QByteArray m_standin;
    QByteArray m_update;
    // A shell could run this, but it is not a native executable, which is the case the updater has
    // to refuse.
    QByteArray m_script = "#!/bin/sh\necho NEW\n";
    // Begins like a native executable, so it gets as far as being installed, but the bytes after
    // the magic are no valid header and the system cannot start it.
    QByteArray m_brokenProgram = QByteArray("\x7f\x45\x4c\x46") + QByteArray(64, '\xff'); // 0x7F "ELF"
    // Filled once in initTestCase and only read afterwards, so that signing is not repeated for
    // every row.
    QMap<QString, QByteArray> m_signatures; // fixture name -> signature file
    std::unique_ptr<QTemporaryDir> m_dir;
    // Its handlers and logger use the members declared below, which would be destroyed before it.
    // cleanup therefore resets the server explicitly while those members still exist.
    std::unique_ptr<LocalServer> m_site;
    // Guards m_requests, which the server's threads append to while the test thread reads it.
    std::mutex m_mutex;
    QStringList m_requests; // "<target> UA=<...> Accept=<...> Cookie=<...>"
    // Tells handlers that are waiting to give up. It is set before the server is torn down, and is
    // atomic because it crosses threads.
    std::atomic<bool> m_ending = false;
    std::atomic<bool> m_dripAnswered = false; // the drip-fed answer went out whole
};

void TestRelaynRun::initTestCase()
{
    // A PID namespace of its own; as another user than root, inside a user namespace.
    for (const QStringList &prefix : {QStringList{}, QStringList{QStringLiteral("--map-root-user")}}) {
        // A plain attempt comes first, which works for root; the second maps the user to root in a
        // new user namespace. --mount-proc gives the namespace its own /proc, so process lookups
        // there see nothing from outside.
        const QStringList arguments = prefix
            + QStringList{QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc"),
                          QStringLiteral("--kill-child")};
        // Runs "true" as a probe: exit status 0 shows that the system allows the whole set of
        // options. The first set that works is kept.
        if (QProcess::execute(QStringLiteral("unshare"), arguments + QStringList{QStringLiteral("true")}) == 0) {
            m_unshare = arguments;
            break;
        }
    }
    // Skipping in initTestCase skips every test of the class, so none can run the updater outside
    // a namespace.
    if (m_unshare.isEmpty())
        QSKIP("These tests run the updater, which stops every process named Sitelark, and so need a PID "
              "namespace of their own (unshare --pid --fork --mount-proc), which this system does not allow.");

    m_standin = TestFiles::bytes(QStringLiteral(STANDIN_SITELARK));
    m_update = m_standin + "\nNEW";
    QTemporaryDir signing;
    const QString file = signing.filePath(QStringLiteral("sl.exe"));
    const QString other = signing.filePath(QStringLiteral("other.exe"));
    // The other file differs from the update in its marker alone, so it is a working program too
    // and only the signature can tell them apart.
    QVERIFY(TestFiles::write(file, m_update) && TestFiles::write(other, m_standin + "\nOTHER"));
    const MinisignTool::KeyPair otherKey = MinisignTool::generate(signing.path(), QStringLiteral("other"));
    // The fixtures that the updater should accept as the publisher's are signed with this key.
    // "other key" uses the pair generated above.
    const QString key = QStringLiteral(TEST_KEY);
    const auto sign
        = [&](const QString &name, const QString &secretKey, const QString &signedFile, const QString &comment) {
              // The bytes are kept in the map because the signing directory disappears at the end
              // of this function.
              m_signatures[name] = MinisignTool::sign(secretKey, signedFile, comment, signing.filePath(name));
              // Returns from the lambda only, so the remaining fixtures are still attempted, but
              // initTestCase counts as failed and no test runs.
              QVERIFY2(!m_signatures[name].isEmpty(), qPrintable(name));
          };
    sign(QStringLiteral("good"), key, file, QStringLiteral("timestamp:1700000000\tfile:sl.exe\tversion:121.0"));
    sign(QStringLiteral("other key"), otherKey.secretKey, file, QStringLiteral("version:121.0"));
    sign(QStringLiteral("other file"), key, other, QStringLiteral("version:121.0"));
    sign(QStringLiteral("no version"), key, file, QStringLiteral("timestamp:1700000000\tfile:sl.exe"));
    // The tests start the updater with /u120.1, so 120.1 is equal and 119.9 below is older;
    // neither may be installed.
    sign(QStringLiteral("running version"), key, file, QStringLiteral("file:sl.exe version:120.1"));
    sign(QStringLiteral("older version"), key, file, QStringLiteral("file:sl.exe version:119.9"));
    sign(QStringLiteral("no file name"), key, file, QStringLiteral("version:121.0"));
    sign(QStringLiteral("another file name"), key, file, QStringLiteral("file:setup.exe version:121.0"));
    // Signed as the program, but no program of this platform, or one that cannot start.
    const QString script = signing.filePath(QStringLiteral("script"));
    const QString broken = signing.filePath(QStringLiteral("broken"));
    QVERIFY(TestFiles::write(script, m_script) && TestFiles::write(broken, m_brokenProgram));
    // Key, file name and version are all in order for both of these, so any refusal must come from
    // the content of the file.
    sign(QStringLiteral("script"), key, script, QStringLiteral("file:sl.exe version:121.0"));
    sign(QStringLiteral("broken program"), key, broken, QStringLiteral("file:sl.exe version:121.0"));
}

void TestRelaynRun::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Readable by every user: one test runs the updater as an unprivileged user.
    QVERIFY(QFile::setPermissions(m_dir->path(), program755));
    for (const char *name : {"app", "cwd", "elsewhere", "upper", "nonascii", "stuck"})
        QVERIFY(QDir(m_dir->path()).mkdir(QString::fromLatin1(name)));
    // QFile::copy carries the permissions over, so the copy stays executable. It sits beside the
    // installed Sitelark, the one an update replaces.
    QVERIFY(QFile::copy(QStringLiteral(RELAYN_TEST_COPY), folder(QStringLiteral("app/Relayn"))));
    addStandin(installed(), "INSTALLED");
    // A program of the same name in the current folder: never replaced, never started.
    addStandin(folder(QStringLiteral("cwd/Sitelark")), "DECOY");
    // Exists from the start, so a run in which nothing is recorded reads as an empty list. Write
    // permission for others lets the unprivileged updater add to it as well.
    QVERIFY(TestFiles::write(folder(QStringLiteral("record")), {}));
    QVERIFY(QFile::setPermissions(folder(QStringLiteral("record")), program755 | QFileDevice::WriteOther));

    // Reset before the new server exists; a flag left over from the previous cleanup would make
    // the waiting handlers give up at once.
    m_ending = false;
    m_dripAnswered = false;
    m_requests.clear();
    m_site = std::make_unique<LocalServer>();
    // Called on a server thread once a request has been answered, hence the lock. The entry starts
    // with the target, which includes the query, followed by a space; targets() relies on that.
    m_site->server().set_logger([this](const httplib::Request &request, const httplib::Response &) {
        const std::lock_guard lock(m_mutex);
        m_requests << QString::fromStdString(request.target + " UA=" + request.get_header_value("User-Agent")
                                             + " Accept=" + request.get_header_value("Accept")
                                             + " Cookie=" + request.get_header_value("Cookie"));
    });
}

void TestRelaynRun::cleanup()
{
    // Has to come before the reset. A handler in its waiting loop then leaves within about 20 ms
    // instead of holding up the shutdown for as much as 90 seconds.
    m_ending = true;
    // The server goes first, while the members and files its handlers may use still exist.
    m_site.reset();
    m_dir.reset();
}

void TestRelaynRun::addStandin(const QString &path, const QByteArray &marker)
{
    // The line break separates the marker from the program's bytes; the content checks expect
    // exactly this form, for example m_standin + "\nINSTALLED".
    QVERIFY(TestFiles::write(path, m_standin + '\n' + marker));
    QVERIFY(QFile::setPermissions(path, program755));
}

// The check's answer; it also sets a cookie, which the downloads must send back.
void TestRelaynRun::answerCheck(int status, const QString &body)
{
    // Status and body are captured by value, because the handler runs long after answerCheck has
    // returned.
    m_site->server().Get("/pg_upd2.php", [this, status, body](const httplib::Request &, httplib::Response &response) {
        response.set_header("Set-Cookie", "visit=42");
        if (status == dripFeed) {
            // The content provider is called again and again after the handler has returned, so
            // the bytes need an owner shared by its copies.
            const auto bytes = std::make_shared<std::string>(body.toStdString());
            response.set_content_provider(
                bytes->size(), "text/html",
                [this, bytes](size_t offset, size_t, httplib::DataSink &sink) {
                    // Ten waits of 20 ms make the 200 ms per byte. Checking the flag in between
                    // lets a shutdown interrupt a byte.
                    for (int i = 0; i < 10 && !m_ending; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    // Sends one byte at the offset the library asks for; it calls again with the
                    // next offset until the full length is out. Returning false ends the answer
                    // early.
                    return !m_ending && sink.write(bytes->data() + offset, 1);
                },
                [this](bool success) { m_dripAnswered = success; });
            // Leaves before the code below, which would put -1 in the status and replace the slow
            // body with an ordinary one.
            return;
        }
        if (status == 302)
            response.set_redirect("/elsewhere.php");
        else
            response.status = status;
        // Also set for a redirect or an error, so a client that reads the body without looking at
        // the status would act on it.
        response.set_content(body.toStdString(), "text/html");
    });
    m_site->server().Get("/elsewhere.php", [](const httplib::Request &, httplib::Response &response) {
        // The redirect's target says "<br>1", so a client that followed it would start an
        // automatic update and be noticed.
        response.set_content("<br>1", "text/html");
    });
}

void TestRelaynRun::serveUpdate(const QByteArray &program, const QByteArray &signature, Delivery delivery,
                                int signatureStatus)
{
    httplib::Server &server = m_site->server();
    const std::string bytes = program.toStdString();
    switch (delivery) {
    case Delivery::Normal: m_site->serve("/sl.exe", bytes, "application/octet-stream"); break;
    case Delivery::Status500:
        server.Get("/sl.exe", [](const httplib::Request &, httplib::Response &response) { response.status = 500; });
        break;
    case Delivery::Redirect:
        server.Get("/sl.exe", [](const httplib::Request &, httplib::Response &response) {
            // The target serves the correct program, so following the redirect would end in a
            // successful update instead of the expected failure.
            response.set_redirect("/moved/sl.exe");
        });
        m_site->serve("/moved/sl.exe", bytes, "application/octet-stream");
        break;
    case Delivery::Truncated:
        server.Get("/sl.exe", [bytes](const httplib::Request &, httplib::Response &response) {
            // Announces the full length but sends only the first half, so the client can tell that
            // the body is incomplete.
            response.set_content_provider(bytes.size(), "application/octet-stream",
                                          [bytes](size_t offset, size_t, httplib::DataSink &sink) {
                                              if (offset == 0)
                                                  sink.write(bytes.data(), bytes.size() / 2);
                                              return false; // the connection breaks here
                                          });
        });
        break;
    case Delivery::NeverAnswers:
        server.Get("/sl.exe", [this](const httplib::Request &, httplib::Response &response) {
            // The limit of 90 seconds is below the 150 that run() waits, so even a client without
            // a time limit would get an answer before the run is given up.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
            while (!m_ending && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            response.status = 500;
        });
        break;
    }
    // With any other status the signature file is answered without a body.
    if (signatureStatus == 200) {
        m_site->serve("/sl.exe.minisig", signature.toStdString(), "text/plain");
    } else {
        server.Get("/sl.exe.minisig", [signatureStatus](const httplib::Request &, httplib::Response &response) {
            response.status = signatureStatus;
        });
    }
}

Run TestRelaynRun::run(const QStringList &standins, QStringList command, const QString &init, bool withSite)
{
    Run result;
    QProcess namespaceRun;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the updater create its window on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("RELAYN_TEST_RECORD"), folder(QStringLiteral("record")));
    environment.insert(QStringLiteral("RELAYN_STANDIN_RECORD"), folder(QStringLiteral("record")));
    environment.insert(QStringLiteral("RELAYN_STANDIN_RELEASE"), folder(QStringLiteral("release")));
    environment.insert(QStringLiteral("SITELARK_SITE_URL"), withSite ? m_site->url(QString()) : QString());
    namespaceRun.setProcessEnvironment(environment);
    // This folder holds the decoy Sitelark, so an updater that looked in its current folder
    // instead of beside itself would touch the wrong file.
    namespaceRun.setWorkingDirectory(folder(QStringLiteral("cwd")));
    namespaceRun.start(QStringLiteral("unshare"),
                       m_unshare + QStringList{init, folder(QStringLiteral("release"))} + standins
                           + QStringList{QStringLiteral("--")} + command);
    // On a timeout or a failed run the result goes back with its defaults, and the caller's check
    // of the exit code reports the failure.
    if (!namespaceRun.waitForFinished(150000) || namespaceRun.exitCode() != 0) {
        qWarning().noquote() << "namespace run failed with" << namespaceRun.exitCode()
                             << namespaceRun.readAllStandardError();
        return result;
    }
    // The output has lines such as "command 0" and "standin <folder>/app/Sitelark killed"; the
    // second is stored as standins["app"] = "killed".
    for (const QString &line :
         QString::fromUtf8(namespaceRun.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.split(u' ');
        if (words.value(0) == u"command")
            result.exitCode = words.value(1).toInt();
        else if (words.value(0) == u"standin")
            result.standins[QFileInfo(words.value(1)).dir().dirName()] = words.value(2);
    }
    // Read after the namespace has ended, when no process in it can still be writing.
    result.record
        = QString::fromUtf8(TestFiles::bytes(folder(QStringLiteral("record")))).split(u'\n', Qt::SkipEmptyParts);
    return result;
}

QStringList TestRelaynRun::requests()
{
    const std::lock_guard lock(m_mutex);
    // Returns a copy made under the lock, so callers can go through it while the server is still
    // logging.
    return m_requests;
}

QStringList TestRelaynRun::targets()
{
    QStringList result;
    for (const QString &request : requests())
        result << request.section(u' ', 0, 0);
    return result;
}

void TestRelaynRun::noUpdate_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("withSite");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("expectedRequests");
    // The updater takes the version from its argument: /u120.1 turns into version=120.1.
    const QStringList check{QStringLiteral("/pg_upd2.php?version=120.1")};
    const QStringList u{QStringLiteral("/u120.1")};
    QTest::newRow("no new version") << u << true << 200 << QStringLiteral("NoNewVersion!") << check;
    QTest::newRow("both answers: no new version first")
        << u << true << 200 << QStringLiteral("NoNewVersion!<br>1") << check;
    // The body alone would ask for an automatic update, so the status has to be checked before the
    // body is read.
    QTest::newRow("HTTP error") << u << true << 500 << QStringLiteral("<br>1") << check;
    QTest::newRow("redirect not followed") << u << true << 302 << QStringLiteral("<br>1") << check;
    // An answer past 64 KB or one that takes more than the check's time in all is a failed check.
    QTest::newRow("answer larger than 64 KB")
        << u << true << 200 << QStringLiteral("<br>1") + QString(64 * 1024, u'x') << check;
    // (The server logs it once it has given up answering: never answered whole, see noUpdate.)
    QTest::newRow("drip-fed answer") << u << true << dripFeed << QStringLiteral("<br>1") + QString(45, u' ')
                                     << check;
    // Answers that are neither marker nor name a page: a failed check, nothing is stopped.
    QTest::newRow("empty answer") << u << true << 200 << QString() << check;
    QTest::newRow("HTML error page with status 200")
        << u << true << 200 << QStringLiteral("<html><head><title>503 Service Unavailable</title>") << check;
    QTest::newRow("not a web address") << u << true << 200 << QStringLiteral("file:///etc/passwd<br>") << check;
    QTest::newRow("/u alone: empty version")
        << QStringList{QStringLiteral("/u")} << true << 200 << QStringLiteral("NoNewVersion!")
        << QStringList{QStringLiteral("/pg_upd2.php?version=")};
    // Here and in the next two rows the site would offer an automatic update, so a request sent by
    // mistake would have visible effects.
    QTest::newRow("no argument: no request")
        << QStringList{} << true << 200 << QStringLiteral("<br>1") << QStringList{};
    QTest::newRow("upper-case /U: no request")
        << QStringList{QStringLiteral("/U120.1")} << true << 200 << QStringLiteral("<br>1") << QStringList{};
    QTest::newRow("no maker site: no request") << u << false << 200 << QStringLiteral("<br>1") << QStringList{};
}

void TestRelaynRun::noUpdate()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, withSite);
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QStringList, expectedRequests);
    answerCheck(status, body);
    // A correctly signed newer program is on offer in every row, so an updater that wrongly went
    // ahead would succeed and change the installed file.
    serveUpdate(m_update, m_signatures.value(QStringLiteral("good")));

    const Run result = run({installed()}, QStringList{folder(QStringLiteral("app/Relayn"))} + arguments,
                           QStringLiteral(NAMESPACE_INIT), withSite);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.standins.value(QStringLiteral("app")), QStringLiteral("exited"));
    QCOMPARE(result.record, QStringList{});
    QCOMPARE(TestFiles::bytes(installed()), m_standin + "\nINSTALLED");
    // The server stopped, every answer has ended and been logged, sent whole or given up.
    m_ending = true;
    m_site.reset();
    QCOMPARE(targets(), expectedRequests);
    // Meaningful for the drip-fed row, where the updater must break off before the ten seconds are
    // over; in the other rows the flag is not touched.
    QVERIFY(!m_dripAnswered);
}

void TestRelaynRun::manualPath_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("opened");
    // The second line must be ignored: "NoNewVersion!" there would otherwise cancel the update.
    QTest::newRow("page opened") << QStringLiteral("http://127.0.0.1:9/new.html<br>\nNoNewVersion!")
                                 << QStringList{QStringLiteral("open http://127.0.0.1:9/new.html")};
    QTest::newRow("<BR>1 is manual") << QStringLiteral("https://127.0.0.1:9/new<BR>1")
                                     << QStringList{QStringLiteral("open https://127.0.0.1:9/new")};
}

void TestRelaynRun::manualPath()
{
    QFETCH(QString, body);
    QFETCH(QStringList, opened);
    // Runs from another folder than the installed program, to show that programs are stopped by
    // name wherever they lie.
    addStandin(folder(QStringLiteral("elsewhere/Sitelark")), "ELSEWHERE");
    answerCheck(200, body);
    const Run result = run({installed(), folder(QStringLiteral("elsewhere/Sitelark"))},
                           {folder(QStringLiteral("app/Relayn")), QStringLiteral("/u120.1")});
    QCOMPARE(result.exitCode, 0);
    // The message comes before the page. No "start" entry follows, so after a manual answer the
    // stopped program is not started again.
    QCOMPARE(result.record, QStringList{manualMessage} + opened);
    QCOMPARE(result.standins.value(QStringLiteral("app")), QStringLiteral("killed"));
    QCOMPARE(result.standins.value(QStringLiteral("elsewhere")), QStringLiteral("killed"));
    QCOMPARE(TestFiles::bytes(installed()), m_standin + "\nINSTALLED");
}

void TestRelaynRun::automaticPath()
{
    addStandin(folder(QStringLiteral("elsewhere/Sitelark")), "ELSEWHERE");
    addStandin(folder(QStringLiteral("upper/SITELARK")), "UPPER");
    // Turns into "SITELARK" under Unicode case rules, but differs in a non-ASCII letter.
    addStandin(folder(QStringLiteral("nonascii/S\u0131telark")), "NONASCII");
    answerCheck(200, QStringLiteral("<br>1"));
    serveUpdate(m_update, m_signatures.value(QStringLiteral("good")));

    // All four run at the same time. The three whose names match when ASCII case is ignored must
    // be killed, and the one with the dotless letter must survive.
    const Run result = run({installed(), folder(QStringLiteral("elsewhere/Sitelark")),
                            folder(QStringLiteral("upper/SITELARK")), folder(QStringLiteral("nonascii/S\u0131telark"))},
                           {folder(QStringLiteral("app/Relayn")), QStringLiteral("/u120.1")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.standins.value(QStringLiteral("app")), QStringLiteral("killed"));
    QCOMPARE(result.standins.value(QStringLiteral("elsewhere")), QStringLiteral("killed"));
    QCOMPARE(result.standins.value(QStringLiteral("upper")), QStringLiteral("killed"));
    QCOMPARE(result.standins.value(QStringLiteral("nonascii")), QStringLiteral("exited"));
    // Installed beside the updater with the installed file's permissions, started without
    // arguments in the updater's current folder; nothing else is left in the folder.
    QCOMPARE(TestFiles::bytes(installed()), m_update);
    QCOMPARE(QFile::permissions(installed()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             program755 & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser));
    QCOMPARE(QDir(folder(QStringLiteral("app"))).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("Relayn"), QStringLiteral("Sitelark")}));
    // A single entry: the new program was started once and no message box appeared.
    QCOMPARE(result.record, QStringList{QStringLiteral("start NEW args= cwd=") + folder(QStringLiteral("cwd"))});
    QCOMPARE(TestFiles::bytes(folder(QStringLiteral("cwd/Sitelark"))), m_standin + "\nDECOY");

    // The check is the first request and has no cookie yet; both downloads must return the
    // visit=42 that its answer set.
    const QString headers = QStringLiteral(" UA=Mozilla/3.0 (compatible; Indy Library) Accept=text/html, */* Cookie=");
    // The order is part of the check: the answer first, then the program, then its signature.
    QCOMPARE(requests(),
             (QStringList{QStringLiteral("/pg_upd2.php?version=120.1") + headers,
                          QStringLiteral("/sl.exe") + headers + QStringLiteral("visit=42"),
                          QStringLiteral("/sl.exe.minisig") + headers + QStringLiteral("visit=42")}));
}

void TestRelaynRun::automaticFaults_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<Delivery>("delivery");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<int>("signatureStatus");
    QTest::addColumn<QString>("reason");
    const QString good = QStringLiteral("good");
    const QString download = QStringLiteral("Не удалось загрузить");
    QTest::newRow("truncated download") << m_update << Delivery::Truncated << good << 200 << download;
    // The good signature with a different program; the row "valid signature over another file"
    // below is the reverse case, the right program with a signature for something else.
    QTest::newRow("a body that is not the signed file")
        << m_standin + "\nOTHER" << Delivery::Normal << good << 200 << QStringLiteral("не подходит");
    QTest::newRow("signature by another key")
        << m_update << Delivery::Normal << QStringLiteral("other key") << 200 << QStringLiteral("чужим ключом");
    QTest::newRow("valid signature over another file")
        << m_update << Delivery::Normal << QStringLiteral("other file") << 200 << QStringLiteral("не подходит");
    QTest::newRow("signature file missing") << m_update << Delivery::Normal << good << 404 << download;
    QTest::newRow("no version in the trusted comment")
        << m_update << Delivery::Normal << QStringLiteral("no version") << 200 << QStringLiteral("не называет версию");
    QTest::newRow("the running version") << m_update << Delivery::Normal << QStringLiteral("running version") << 200
                                         << QStringLiteral("не новее");
    QTest::newRow("an older version") << m_update << Delivery::Normal << QStringLiteral("older version") << 200
                                      << QStringLiteral("не новее");
    // Signed by the right key and newer, but without a file field in the comment, so it does not
    // say which file it is meant for.
    QTest::newRow("signature without the file's name")
        << m_update << Delivery::Normal << QStringLiteral("no file name") << 200 << QStringLiteral("не для файла");
    QTest::newRow("signature for another file name")
        << m_update << Delivery::Normal << QStringLiteral("another file name") << 200 << QStringLiteral("не для файла");
    QTest::newRow("signed, but not a program")
        << m_script << Delivery::Normal << QStringLiteral("script") << 200 << QStringLiteral("не программа");
    QTest::newRow("HTTP 500 for the program") << m_update << Delivery::Status500 << good << 200 << download;
    QTest::newRow("HTTP 500 for the signature") << m_update << Delivery::Normal << good << 500 << download;
    QTest::newRow("redirect") << m_update << Delivery::Redirect << good << 200 << download;
    // The handler keeps the request open, so the updater sees no answer at all and must report it
    // like any other failed download.
    QTest::newRow("a server that never answers") << m_update << Delivery::NeverAnswers << good << 200 << download;
}

void TestRelaynRun::automaticFaults()
{
    QFETCH(QByteArray, program);
    QFETCH(Delivery, delivery);
    QFETCH(QString, signature);
    QFETCH(int, signatureStatus);
    QFETCH(QString, reason);
    answerCheck(200, QStringLiteral("<br>1"));
    serveUpdate(program, m_signatures.value(signature), delivery, signatureStatus);

    const Run result = run({installed()}, {folder(QStringLiteral("app/Relayn")), QStringLiteral("/u120.1")});
    QCOMPARE(result.exitCode, 0);
    // By the time a fault is found the running program has already been stopped, which is why the
    // old one has to be started again at the end.
    QCOMPARE(result.standins.value(QStringLiteral("app")), QStringLiteral("killed"));
    QCOMPARE(TestFiles::bytes(installed()), m_standin + "\nINSTALLED");
    // Neither a partial download nor a temporary file may remain beside the updater.
    QCOMPARE(QDir(folder(QStringLiteral("app"))).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("Relayn"), QStringLiteral("Sitelark")}));
    // Checked before the entries are accessed by index, because an index past the end of a
    // QStringList is not allowed.
    QCOMPARE(result.record.size(), 2);
    QVERIFY2(result.record[0].startsWith(notInstalled) && result.record[0].contains(reason),
             qPrintable(result.record[0]));
    QCOMPARE(result.record[1], QStringLiteral("start INSTALLED args= cwd=") + folder(QStringLiteral("cwd")));
}

void TestRelaynRun::newProgramDoesNotStart()
{
    answerCheck(200, QStringLiteral("<br>1"));
    serveUpdate(m_brokenProgram, m_signatures.value(QStringLiteral("broken program")));

    const Run result = run({installed()}, {folder(QStringLiteral("app/Relayn")), QStringLiteral("/u120.1")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.standins.value(QStringLiteral("app")), QStringLiteral("killed"));
    // The new file stays in place: a program that is installed but does not start is reported, not
    // rolled back.
    QCOMPARE(TestFiles::bytes(installed()), m_brokenProgram);
    // One message that ends with the program's path, and no "start" entry, so the old program is
    // not started either.
    QCOMPARE(result.record,
             QStringList{QStringLiteral("message minimized=0 Новая версия установлена, но не запускается!\\n")
                         + installed()});
}

void TestRelaynRun::sitelarkCannotBeStopped()
{
    // The namespace's first process ignores the kill signal: here it is a program named Sitelark.
    const QString stuck = folder(QStringLiteral("stuck/Sitelark"));
    // A copy under the name Sitelark, because the updater goes by the executable's file name.
    QVERIFY(QFile::copy(QStringLiteral(NAMESPACE_INIT), stuck));
    answerCheck(200, QStringLiteral("<br>1"));
    serveUpdate(m_update, m_signatures.value(QStringLiteral("good")));

    // The copy takes the place of the usual init program, so the updater finds two programs to
    // stop: one that can be killed and one that cannot.
    const Run result = run({installed()}, {folder(QStringLiteral("app/Relayn")), QStringLiteral("/u120.1")}, stuck);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.standins.value(QStringLiteral("app")), QStringLiteral("killed"));
    QCOMPARE(TestFiles::bytes(installed()), m_standin + "\nINSTALLED");
    QCOMPARE(result.record.size(), 2);
    // The download on offer is valid, so the process that stays alive is the only reason left for
    // not installing.
    QVERIFY2(result.record[0].startsWith(notInstalled)
                 && result.record[0].contains(QStringLiteral("Не удалось завершить")),
             qPrintable(result.record[0]));
    QCOMPARE(result.record[1], QStringLiteral("start INSTALLED args= cwd=") + folder(QStringLiteral("cwd")));
}

void TestRelaynRun::cannotBeReplaced_data()
{
    QTest::addColumn<bool>("link");     // the installed program is a link to a program elsewhere
    QTest::addColumn<bool>("asNobody"); // the updater runs as "nobody" beside root's program and folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("symbolic link") << true << false << QStringLiteral("символическая ссылка");
    QTest::newRow("folder not writable") << false << true << QStringLiteral("нет права записи");
}

void TestRelaynRun::cannotBeReplaced()
{
    QFETCH(bool, link);
    QFETCH(bool, asNobody);
    QFETCH(QString, reason);
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // Switching to another user takes real root. With --map-root-user the namespace knows only one
    // mapped user, so changing to id 65534 would fail there.
    if (asNobody && (::getuid() != 0 || m_unshare.contains(QStringLiteral("--map-root-user")) || setpriv.isEmpty()))
        QSKIP("Running the updater as an unprivileged user needs root and setpriv.");
    const QString elsewhere = folder(QStringLiteral("elsewhere/Sitelark"));
    if (link) {
        addStandin(elsewhere, "ELSEWHERE");
        // The old file has to go first, since a link cannot be created over an existing name.
        QVERIFY(QFile::remove(installed()));
        QVERIFY(QFile::link(elsewhere, installed()));
    }
    answerCheck(200, QStringLiteral("<br>1"));
    serveUpdate(m_update, m_signatures.value(QStringLiteral("good")));

    QStringList command{folder(QStringLiteral("app/Relayn")), QStringLiteral("/u120.1")};
    if (asNobody)
        command = QStringList{setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), QStringLiteral("--")}
            + command;
    const Run result = run({installed()}, command);
    // Found before anything is stopped or downloaded; the user is told how to install instead.
    QCOMPARE(result.exitCode, 0);
    // "exited", in contrast to automaticFaults: an obstacle that is known beforehand leaves the
    // running program alone.
    QCOMPARE(result.standins.value(QStringLiteral("app")), QStringLiteral("exited"));
    // For the link case the content is read from the file the link leads to, which must be as
    // unchanged as the link itself.
    QCOMPARE(TestFiles::bytes(link ? elsewhere : installed()), m_standin + (link ? "\nELSEWHERE" : "\nINSTALLED"));
    QCOMPARE(QFileInfo(installed()).isSymLink(), link);
    // The System filter also lists links whose target is missing, so a broken link left in the
    // folder would be seen too.
    QCOMPARE(QDir(folder(QStringLiteral("app"))).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{QStringLiteral("Relayn"), QStringLiteral("Sitelark")}));
    QCOMPARE(result.record.size(), 1);
    QVERIFY2(result.record[0].startsWith(QStringLiteral("message minimized=0 Вышла новая версия программы!\\n"))
                 && result.record[0].contains(reason)
                 && result.record[0].contains(QStringLiteral("менеджером пакетов")),
             qPrintable(result.record[0]));
    // The check is the only request, so neither the program nor its signature was downloaded.
    QCOMPARE(targets(), QStringList{QStringLiteral("/pg_upd2.php?version=120.1")});
}

// No window is created in this process, as the updater runs in a child process, so an application
// object without a GUI is enough.
QTEST_GUILESS_MAIN(TestRelaynRun)
#include "tst_relaynrun.moc"
