// sitelark-cli backlinks against donor pages on 127.0.0.1: its lines, exit statuses and bad usage.
#include "clirun.h"
#include "localserver.h"

#include <QTemporaryDir>
#include <QTest>

// Runs the backlinks command on lists of donor pages and compares its CSV and exit status with the
// expected ones. One local server, filled before the first test, answers for the donors, and both
// tests write their lists through donorFile into one temporary folder that goes away with the
// object. check covers runs that finish and reads the verdict column; cannotRun covers bad
// arguments and unusable lists, where standard output must stay empty and the error text must name
// the cause.
class TestCliBacklinks : public QObject
{
    Q_OBJECT

private:
    // The running number gives every call a new file, so one row never reads another's list. The
    // QFile closes as it leaves scope, so the bytes are on disk before the command opens the path.
    QString donorFile(const QByteArray &lines)
    {
        const QString name = dir.filePath(QStringLiteral("donors-%1.txt").arg(++files));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size())
            return {};
        return name;
    }

    QTemporaryDir dir;
    LocalServer donor;
    int files = 0;

private slots:
    void initTestCase()
    {
        donor.serve("/ok", "<a href='https://www.mysite.ru/'>Мой сайт</a>");
        // The markup links to another site, and the link to mysite.ru appears after the script has
        // run. The same page is therefore "missing" with --no-render and "ok" when rendered.
        donor.serve("/none",
                    "<body><a href='http://other.ru/'>other</a><script>document.body.insertAdjacentHTML("
                    "'beforeend', \"<a href='http://mysite.ru/js'>js</a>\");</script></body>");
    }

    void check_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("verdicts"); // of the lines, in list order
        QTest::newRow("all ok") << QStringList{"/ok"} << QStringList{"--no-render"} << 0 << QStringList{"ok"};
        // One missing donor is enough for status 4, though the other is ok.
        QTest::newRow("one missing, list order")
            << QStringList{"/none", "/ok"} << QStringList{"--no-render"} << 4 << QStringList{"missing", "ok"};
        QTest::newRow("rendered finds what scripts add")
            << QStringList{"/none", "/ok"} << QStringList{"--jobs", "2"} << 0 << QStringList{"ok", "ok"};
    }

    void check()
    {
        QFETCH(QStringList, pages);
        QFETCH(QStringList, options);
        // The comment line and the CRLF endings belong to the test: taken for a donor, the comment
        // would add a verdict and fail the comparison.
        QByteArray lines = "# donors\r\n";
        for (const QString &page : pages)
            lines += donor.url(page).toUtf8() + "\r\n";
        const CliRun::Result result
            = CliRun::run(QStringList{"backlinks", "--site", "mysite.ru", "--pages", donorFile(lines)} + options);
        QTEST(result.exitCode, "exitCode");
        QList<QByteArray> out = result.out.split('\n');
        QCOMPARE(out.takeFirst(),
                 "page,status,final,verdict,link,anchor,rel,visible,meta_robots,x_robots,canonical,"
                 "robots_txt,error\r");
        QStringList verdicts;
        for (const QByteArray &line : out) {
            // Counted from 0, field 3 is the verdict, after page, status and final. Splitting at
            // commas works while those first fields hold none themselves.
            if (!line.isEmpty())
                verdicts << QString::fromUtf8(line.split(',').value(3));
        }
        QTEST(verdicts, "verdicts");
    }

    void cannotRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no site") << QStringList{"--pages", "x"} << 2 << "--site";
        QTest::newRow("bad site") << QStringList{"--site", "ftp://x.ru", "--pages", "x"} << 2 << "--site";
        QTest::newRow("no pages") << QStringList{"--site", "x.ru"} << 2 << "--pages";
        QTest::newRow("jobs") << QStringList{"--site", "x.ru", "--pages", "x", "--jobs", "0"} << 2 << "--jobs";
        QTest::newRow("unreadable file") << QStringList{"--site", "x.ru", "--pages", "/nonexistent/donors.txt"} << 1
                                         << "donors.txt";
        QTest::newRow("no donors") << QStringList{"--site", "x.ru", "--pages", "EMPTY"} << 1 << "no donor pages";
    }

    void cannotRun()
    {
        QFETCH(QStringList, arguments);
        // EMPTY stands for a list whose two lines are a comment and something that is no address,
        // so the file can be read but gives no donors.
        arguments.replaceInStrings(QStringLiteral("EMPTY"), donorFile("# nothing\nnot an address\n"));
        const CliRun::Result result = CliRun::run(QStringList{"backlinks", "--no-render"} + arguments);
        QTEST(result.exitCode, "exitCode");
        QFETCH(QString, message);
        QVERIFY2(result.errText().contains(message), result.err.constData());
        QVERIFY(result.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliBacklinks)
#include "tst_clibacklinks.moc"
