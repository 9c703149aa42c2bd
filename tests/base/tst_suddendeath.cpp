#include "testfiles.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <thread>

namespace {

const QByteArray head = "; written by a process that gets killed\r\n[Options]\r\nColor1=clRed\r\nCounter=";
// Large enough that a write takes a while, so that kills land inside writes.
const QByteArray tail = "\r\nRW=1\r\n[GenRef]\r\n" + QByteArray(64 * 1024, 'x') + "=1\r\n";

QByteArray content(qint64 counter)
{
    return head + QByteArray::number(counter) + tail;
}

// The counter of a whole file of the expected form; -1 for anything else.
qint64 counterOf(const QByteArray &bytes)
{
    if (!bytes.startsWith(head) || !bytes.endsWith(tail))
        return -1;
    bool ok = false;
    const qint64 counter = bytes.mid(head.size(), bytes.size() - head.size() - tail.size()).toLongLong(&ok);
    return ok && content(counter) == bytes ? counter : -1;
}

} // namespace

// A process writing the settings file is killed at random moments; the file is always one whole
// version, never a mixture, a cut or an empty file. Processes writing at once lose nothing.
class TestSuddenDeath : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLeavesOldOrNewFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("Settings.ini"));
        QVERIFY(TestFiles::write(file, content(0)));
        QRandomGenerator random(20260316);
        for (int kill = 0; kill < 200; ++kill) {
            QProcess writer;
            writer.start(QStringLiteral(SETTINGS_WRITER), {file});
            QVERIFY2(writer.waitForReadyRead(10000), qPrintable(writer.errorString()));
            std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(3000)));
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

            // Each writer starts counting at 1 and has written at least once.
            const QByteArray bytes = TestFiles::bytes(file);
            QVERIFY2(counterOf(bytes) >= 1,
                     qPrintable(QStringLiteral("kill %1: a damaged file of %2 bytes").arg(kill).arg(bytes.size())));
        }
    }

    // Two processes write their own keys at the same time: no write puts back a file that lacks
    // the other's last value.
    void concurrentWritersLoseNothing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("Settings.ini"));
        QVERIFY(TestFiles::write(file, content(0)));
        QProcess first;
        QProcess second;
        first.start(QStringLiteral(SETTINGS_WRITER), {file, QStringLiteral("First"), QStringLiteral("300")});
        second.start(QStringLiteral(SETTINGS_WRITER), {file, QStringLiteral("Second"), QStringLiteral("300")});
        for (QProcess *writer : {&first, &second}) {
            QVERIFY(writer->waitForFinished(60000));
            QCOMPARE(writer->exitCode(), 0);
            QCOMPARE(writer->readAllStandardOutput(), QByteArray("lost 0\n"));
        }
        const QByteArray bytes = TestFiles::bytes(file);
        QVERIFY(bytes.contains("\r\nFirst=300\r\n") && bytes.contains("\r\nSecond=300\r\n"));
        QVERIFY(bytes.startsWith(QByteArray(head + '0')));
    }
};

QTEST_GUILESS_MAIN(TestSuddenDeath)
#include "tst_suddendeath.moc"
