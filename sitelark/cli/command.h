#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <functional>

// The commands of sitelark-cli: each reads its options and runs logic that the windows also use.
namespace Cli {

// The texts the program shows (Text::tr): English here, Russian in its catalogue
// (sitelark-cli_ru.ts), which a Russian locale loads.
class Text
{
    Q_DECLARE_TR_FUNCTIONS(Text)
};

// Exit statuses of the program. FoundFaults: a check ran and something it checked is at fault (a
// broken address, a backlink that is not ok).
enum Status : int { Success = 0, Failed = 1, BadUsage = 2, FoundFaults = 4, Interrupted = 130 };

// A command whose options have been read: runs it and returns its exit status. Throws Error when
// the operation fails (the message names the input at fault).
using Run = std::function<int()>;

struct Command
{
    QString name;
    QString summary; // its line in the program's help
    // Runs under a QApplication in the program that links the page engine.
    bool engine = false;
    // Declares the command's options and arguments.
    std::function<void(QCommandLineParser &)> define;
    // Reads the parsed values; throws Error when one is missing or bad (bad usage).
    std::function<Run(const QCommandLineParser &)> prepare;
    // Runs in the engine program too unless this option (e.g. "--no-render") is given.
    QString engineUnless = {};
};

// The positional arguments when there are exactly as many as the names; otherwise bad usage naming
// what is missing or left over.
QStringList positionalArguments(const QCommandLineParser &parser, const QStringList &names);

} // namespace Cli
