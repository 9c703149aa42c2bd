#include "cli/program.h"

#include "base/error.h"
#include "base/version.h"
#include "cli/interruption.h"
#include "cli/output.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>
#include <cstring>
#include <memory>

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

bool hasOption(int argc, char **argv, const QString &option)
{
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == option)
            return true;
    }
    return false;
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

// Installs a catalogue: the one for the locale's language (file_LANGUAGE) or the file itself.
bool install(QCoreApplication &application, const QString &file, const QString &folder, bool forLocale)
{
    auto translator = std::make_unique<QTranslator>(&application);
    if (!(forLocale ? translator->load(QLocale(), file, QStringLiteral("_"), folder) : translator->load(file, folder)))
        return false;
    QCoreApplication::installTranslator(translator.release());
    return true;
}

// Under a locale with a catalogue of the program (Russian) it speaks that language, Qt's own texts
// included (the parser's, the system's reasons); under any other, English throughout: the
// messages that the windows' logic gives in Russian come from the English catalogues
// (NAME_en.qm) that its libraries carry.
void loadTranslations(QCoreApplication &application)
{
    const QString resources = QStringLiteral(":/i18n");
    if (install(application, QStringLiteral("sitelark-cli"), resources, true)) {
        install(application, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath), true);
        return;
    }
    for (const QString &file : QDir(resources).entryList({QStringLiteral("*_en.qm")}, QDir::Files))
        install(application, file, resources, false);
}

QString programDescription(const QList<Command> &commands)
{
    QString text
        = Text::tr("Sitelark's tools on the command line.") + QStringLiteral("\n\n") + Text::tr("Commands:") + u'\n';
    for (const Command &command : commands)
        text += QStringLiteral("  %1%2\n").arg(command.name.leftJustified(10), command.summary);
    text += u'\n' + Text::tr("Each command has its own help: %1 COMMAND --help").arg(QString::fromLatin1(ProgramName));
    return text;
}

// The parser's help, with the program's name and the command in its usage line.
QString helpText(const QCommandLineParser &parser, const QString &command)
{
    QString text = parser.helpText();
    const QString self = QCoreApplication::arguments().constFirst();
    const qsizetype at = text.indexOf(self);
    if (at >= 0 && at < text.indexOf(u'\n')) {
        QString name = QString::fromLatin1(ProgramName);
        if (!command.isEmpty())
            name += u' ' + command;
        text.replace(at, self.size(), name);
    }
    return text;
}

int badUsage(const QString &text, const QString &command)
{
    const QString help = command.isEmpty() ? QStringLiteral("--help") : command + QStringLiteral(" --help");
    Output::error(text + u'\n' + Text::tr("Try '%1 %2'.").arg(QString::fromLatin1(ProgramName), help));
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
    Output::error(Text::tr("cannot start %1: %2")
                      .arg(QDir::toNativeSeparators(program), QString::fromLocal8Bit(std::strerror(errno))));
    return Failed;
#else
    Q_UNUSED(argv);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program, QCoreApplication::arguments().mid(1));
    if (!process.waitForFinished(-1) && process.error() == QProcess::FailedToStart) {
        Output::error(Text::tr("cannot start %1: %2").arg(QDir::toNativeSeparators(program), process.errorString()));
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
        throw Error(Text::tr("missing %1").arg(names.mid(values.size()).join(u' ')));
    if (values.size() > names.size())
        throw Error(Text::tr("unexpected argument '%1'").arg(values.at(names.size())));
    return values;
}

int run(const QStringList &arguments, const QList<Command> &commands)
{
    QCommandLineParser program;
    program.setApplicationDescription(programDescription(commands));
    program.addPositionalArgument(QStringLiteral("COMMAND"), Text::tr("The command to run, with its own options."));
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
            return badUsage(Text::tr("no command given"), QString());
        Output::write(helpText(program, QString()).toUtf8());
        return Success;
    }
    const Command *command = find(commands, rest.constFirst());
    if (!command)
        return badUsage(Text::tr("unknown command '%1'").arg(rest.constFirst()), QString());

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

int main(int argc, char **argv, const std::function<QList<Command>()> &commands,
         const EngineApplication &engineApplication)
{
    Output::guardStandardOutput();
    // The command's name tells which program runs it; its texts are read again once the
    // catalogue is loaded.
    const QList<Command> untranslated = commands();
    const Command *command = find(untranslated, commandName(argc, argv));
    const bool engine = command
        && (command->engine || (!command->engineUnless.isEmpty() && !hasOption(argc, argv, command->engineUnless)));
    std::unique_ptr<QCoreApplication> application;
    if (engine && engineApplication)
        application = engineApplication(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    if (engine && !engineApplication)
        return handOverToEngine(argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramName));
    QCoreApplication::setApplicationVersion(Version::program());
    // Standard error carries the messages and the progress, not the work's log, the engine's
    // report of its graphics set-up nor the pages' console; QT_LOGGING_RULES still shows them.
    QLoggingCategory::setFilterRules(
        QStringLiteral("sitelark.*.debug=false\nqt.webenginecontext.info=false\njs=false"));
    loadTranslations(*application);
    Interruption::install();
    int status = Failed;
    try {
        status = run(QCoreApplication::arguments().mid(1), commands());
    } catch (const Error &e) { // the help or the version could not be written
        Output::error(e.text());
    }
    return Output::close(status);
}

} // namespace Cli
