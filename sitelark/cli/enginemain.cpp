#include "cli/enginecommands.h"
#include "cli/program.h"

#include <QApplication>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The page engine runs headless: no display is needed unless a platform is given.
std::unique_ptr<QCoreApplication> engineApplication(int &argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing is drawn: without a GPU the engine starts without complaints.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
#ifdef Q_OS_UNIX
    // The page engine refuses to start its sandbox for root.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char *argv[])
{
    return Cli::main(argc, argv, Cli::engineCommands(), engineApplication);
}
