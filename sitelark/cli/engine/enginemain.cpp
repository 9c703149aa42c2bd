#include "base/enginesandbox.h"
#include "cli/engine/enginecommands.h"
#include "cli/program.h"

#include <QApplication>
#include <algorithm>
#include <iterator>

namespace {

QtMessageHandler previousHandler = nullptr;

// The engine's notices about the set-up this program chooses (offscreen, no GPU, no sandbox for
// root) and about a missing runtime folder say nothing about the run: they stay off standard
// error. The program says once itself that it runs without the sandbox.
void withoutSetUpNotices(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    static const QLatin1StringView notices[]
        = {QLatin1StringView("QStandardPaths: XDG_RUNTIME_DIR not set"),
           QLatin1StringView("Sandboxing disabled by user."), QLatin1StringView("No suitable graphics backend found")};
    if (type != QtCriticalMsg && type != QtFatalMsg
        && std::any_of(std::begin(notices), std::end(notices),
                       [&text](QLatin1StringView notice) { return text.startsWith(notice); }))
        return;
    previousHandler(type, context, text);
}

// The page engine runs headless: no display is needed unless a platform is given.
std::unique_ptr<QCoreApplication> engineApplication(int &argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing is drawn: without a GPU the engine starts without complaints.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    EngineSandbox::switchOffForRoot(Cli::ProgramName);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    previousHandler = qInstallMessageHandler(withoutSetUpNotices);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char *argv[])
{
    return Cli::main(argc, argv, Cli::engineCommands, engineApplication);
}
