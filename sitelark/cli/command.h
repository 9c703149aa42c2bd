#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <functional>

// The commands of sitelark-cli: each reads its options and runs logic that the windows also use.
namespace Cli {

// Exit statuses of the program.
enum Status : int { Success = 0, Failed = 1, BadUsage = 2, Interrupted = 130 };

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
};

// The positional arguments when there are exactly as many as the names; otherwise bad usage naming
// what is missing or left over.
QStringList positionalArguments(const QCommandLineParser &parser, const QStringList &names);

} // namespace Cli
