#include "update/handover.h"

#include "base/clock.h"
#include "base/nestedwait.h"
#include "base/programfolder.h"
#include "update/updatelog.h"
#include "update/updater.h"

#include <QFileInfo>
#include <QProcess>
#include <memory>

namespace Handover {

namespace {
const QString section = QStringLiteral("Updater");
const QString key = QStringLiteral("UpdDate");
} // namespace

bool due(QDate today, QDate lastCheck)
{
    return !lastCheck.isValid() || today > lastCheck;
}

bool ShellExecute_AndWait(const QString &FileName)
{
    IniFile settings = ProgramFolder::settings();
    const QDate lastCheck = settings.readDate(section, key, QDate());
    if (!due(Clock::now().date(), lastCheck)) {
        qCDebug(lcUpdate) << "no check due: last check" << lastCheck;
        return false;
    }

    auto process = std::make_unique<QProcess>();
    process->setProgram(FileName);
    process->setArguments({Updater::argument()});
    process->setWorkingDirectory(QFileInfo(FileName).absolutePath());
    // The updater outlives the Sitelark it stops: a write into a pipe of ours would then end it
    // in the middle of an update.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        qCDebug(lcUpdate).noquote() << "updater" << FileName << "not started:" << process->errorString();
        return false;
    }
    qCDebug(lcUpdate).noquote() << "updater" << FileName << "started with" << Updater::argument();

    // Waits in steps on the process, serving the windows in between; the end signal cuts the
    // last step short.
    NestedWait wait;
    QObject::connect(process.get(), &QProcess::finished, process.get(), wait.done());
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, process.get(), [&process] { process->waitForFinished(0); });
    step.start(WaitStepMs);
    if (!wait.exec()) {
        // The program is ending while the updater works: leave it running, unharmed.
        qCDebug(lcUpdate) << "left the updater running: the program ends";
        process->disconnect();
        process.release();
        return false;
    }
    qCDebug(lcUpdate) << "updater ended with" << process->exitCode();

    const QDate today = Clock::now().date();
    settings.writeDate(section, key, today);
    qCDebug(lcUpdate) << "last check stored:" << today;
    return true;
}

bool forcedCheck(const QString &FileName)
{
    ProgramFolder::settings().writeDate(section, key, QDate(1999, 1, 1));
    return ShellExecute_AndWait(FileName);
}

} // namespace Handover
