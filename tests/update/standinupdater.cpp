// Stands in for the updater in tests. Appends to the file named by SITELARK_STANDIN_RECORD one
// "key=value" line each for its arguments, working folder, standard output and error, and the
// "UpdDate" line of the settings file named by SITELARK_STANDIN_SETTINGS as it was at the start.
// When SITELARK_STANDIN_RELEASE names a file, it runs until that file exists (at most a minute).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

namespace {

QByteArray target(int descriptor)
{
#ifdef Q_OS_LINUX
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(descriptor)).symLinkTarget().toUtf8();
#else
    Q_UNUSED(descriptor);
    return "unknown";
#endif
}

QByteArray updDateLine(const QString &settings)
{
    QFile file(settings);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.trimmed().startsWith("UpdDate="))
            return line.trimmed().mid(8);
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    QByteArrayList args;
    for (int i = 1; i < argc; ++i)
        args << argv[i];
    QFile record(qEnvironmentVariable("SITELARK_STANDIN_RECORD"));
    if (!record.open(QIODevice::Append))
        return 2;
    record.write("args=" + args.join(' ') + '\n');
    record.write("cwd=" + QDir::currentPath().toUtf8() + '\n');
    record.write("stdout=" + target(1) + '\n');
    record.write("stderr=" + target(2) + '\n');
    record.write("UpdDate=" + updDateLine(qEnvironmentVariable("SITELARK_STANDIN_SETTINGS")) + '\n');
    record.close();

    const QString release = qEnvironmentVariable("SITELARK_STANDIN_RELEASE");
    QElapsedTimer running;
    running.start();
    while (!release.isEmpty() && !QFile::exists(release) && running.elapsed() < 60000)
        QThread::msleep(10);
    return 0;
}
