#include "cli/program.h"

#include "base/error.h"
#include "base/version.h"
#include "cli/interruption.h"
#include "cli/output.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#else
#include <QProcess>
#endif

namespace Cli {

namespace {

const Command *find(const QList<Command> &commands, QStringView name)
{
    for (const Command &command : commands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// The command named on the command line: the first argument that is not an option (the program's
// own options take no values).
QString commandName(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-')
            return QString::fromLocal8Bit(argv[i]);
    }
    return QString();
}

QString programDescription(const QList<Command> &commands)
{
    QString text = QStringLiteral("Sitelark's tools on the command line.\n\nCommands:\n");
    for (const Command &command : commands)
        text += QStringLiteral("  %1%2\n").arg(command.name.leftJustified(10), command.summary);
    text += QStringLiteral("\nEach command has its own help: %1 COMMAND --help").arg(QString::fromLatin1(ProgramName));
    return text;
}

// The parser's help, with the command in its usage line.
QString helpText(const QCommandLineParser &parser, const QString &command)
{
    QString text = parser.helpText();
    const QString usage = QStringLiteral("Usage: ") + QCoreApplication::arguments().constFirst();
    if (text.startsWith(usage)) {
        QString replaced = QStringLiteral("Usage: ") + QString::fromLatin1(ProgramName);
        if (!command.isEmpty())
            replaced += u' ' + command;
        text.replace(0, usage.size(), replaced);
    }
    return text;
}

int badUsage(const QString &text, const QString &command)
{
    const QString help = command.isEmpty() ? QStringLiteral("--help") : command + QStringLiteral(" --help");
    Output::error(QStringLiteral("%1\nTry '%2 %3'.").arg(text, QString::fromLatin1(ProgramName), help));
    return BadUsage;
}

// The engine program beside this one takes over the process, with the same arguments.
int handOverToEngine(char **argv)
{
    const QString program = QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(EngineProgramName);
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef Q_OS_UNIX
    execv(QFile::encodeName(program).constData(), argv);
    Output::error(QStringLiteral("cannot start %1: %2")
                      .arg(QDir::toNativeSeparators(program), QString::fromLocal8Bit(std::strerror(errno))));
    return Failed;
#else
    Q_UNUSED(argv);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program, QCoreApplication::arguments().mid(1));
    if (!process.waitForFinished(-1) && process.error() == QProcess::FailedToStart) {
        Output::error(
            QStringLiteral("cannot start %1: %2").arg(QDir::toNativeSeparators(program), process.errorString()));
        return Failed;
    }
    return process.exitCode();
#endif
}

} // namespace

QStringList positionalArguments(const QCommandLineParser &parser, const QStringList &names)
{
    const QStringList values = parser.positionalArguments();
    if (values.size() < names.size())
        throw Error(QStringLiteral("missing %1").arg(names.mid(values.size()).join(u' ')));
    if (values.size() > names.size())
        throw Error(QStringLiteral("unexpected argument '%1'").arg(values.at(names.size())));
    return values;
}

int run(const QStringList &arguments, const QList<Command> &commands)
{
    QCommandLineParser program;
    program.setApplicationDescription(programDescription(commands));
    program.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command to run."),
                                  QStringLiteral("COMMAND [options]"));
    const QCommandLineOption help = program.addHelpOption();
    const QCommandLineOption version = program.addVersionOption();
    program.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QString self = QCoreApplication::arguments().constFirst();
    if (!program.parse(QStringList(self) + arguments))
        return badUsage(program.errorText(), QString());
    if (program.isSet(version)) {
        Output::write(QStringLiteral("%1 %2 (update channel %3)\n")
                          .arg(QString::fromLatin1(ProgramName), Version::program(), Version::updateChannel())
                          .toUtf8());
        return Success;
    }
    const QStringList rest = program.positionalArguments();
    if (program.isSet(help) || rest.isEmpty()) {
        if (!program.isSet(help))
            return badUsage(QStringLiteral("no command given"), QString());
        Output::write(helpText(program, QString()).toUtf8());
        return Success;
    }
    const Command *command = find(commands, rest.constFirst());
    if (!command)
        return badUsage(QStringLiteral("unknown command '%1'").arg(rest.constFirst()), QString());

    QCommandLineParser parser;
    parser.setApplicationDescription(command->summary);
    const QCommandLineOption commandHelp = parser.addHelpOption();
    command->define(parser);
    if (!parser.parse(QStringList(self) + rest.mid(1)))
        return badUsage(QStringLiteral("%1: %2").arg(command->name, parser.errorText()), command->name);
    if (parser.isSet(commandHelp)) {
        Output::write(helpText(parser, command->name).toUtf8());
        return Success;
    }
    Run runCommand;
    try {
        runCommand = command->prepare(parser);
    } catch (const Error &e) {
        return badUsage(QStringLiteral("%1: %2").arg(command->name, e.text()), command->name);
    }
    try {
        return runCommand();
    } catch (const Error &e) {
        Output::error(QStringLiteral("%1: %2").arg(command->name, e.text()));
        return Failed;
    }
}

int main(int argc, char **argv, const QList<Command> &commands, const EngineApplication &engineApplication)
{
    const Command *command = find(commands, commandName(argc, argv));
    std::unique_ptr<QCoreApplication> application;
    if (command && command->engine && engineApplication)
        application = engineApplication(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    if (command && command->engine && !engineApplication)
        return handOverToEngine(argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramName));
    QCoreApplication::setApplicationVersion(Version::program());
    // Standard error carries the messages and the progress, not the work's log, the engine's
    // report of its graphics set-up nor the pages' console; QT_LOGGING_RULES still shows them.
    QLoggingCategory::setFilterRules(
        QStringLiteral("sitelark.*.debug=false\nqt.webenginecontext.info=false\njs=false"));
    Interruption::install();
    return run(QCoreApplication::arguments().mid(1), commands);
}

} // namespace Cli
