#pragma once

#include "cli/command.h"

#include <QCoreApplication>
#include <functional>
#include <memory>

// The program start of sitelark-cli and of sitelark-cli-engine, the program beside it that links
// the page engine: picks the command, creates the application it needs, reads the options and
// runs it.
namespace Cli {

inline constexpr char ProgramName[] = "sitelark-cli";
inline constexpr char EngineProgramName[] = "sitelark-cli-engine";

// Creates the application of an engine command; empty in the program without the engine, which
// hands such a command over to the engine program.
using EngineApplication = std::function<std::unique_ptr<QCoreApplication>(int &argc, char **argv)>;

// The commands come from a function: their texts are read after the program's catalogue is loaded.
int main(int argc, char **argv, const std::function<QList<Command>()> &commands,
         const EngineApplication &engineApplication);

// Reads the arguments (without the program's own name) and runs the command; returns the exit
// status. The application must exist.
int run(const QStringList &arguments, const QList<Command> &commands);

} // namespace Cli
