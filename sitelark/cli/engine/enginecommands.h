#pragma once

#include "cli/command.h"

// The commands that run the page engine; they link it, so they live apart from the others.
namespace Cli {

Command linksCommand();
Command thematicCommand();

QList<Command> engineCommands();

} // namespace Cli
