#pragma once

#include "cli/command.h"

// The commands, each in a file of its own.
namespace Cli {

Command encodeCommand();
Command decodeCommand();
Command maskCommand();
Command sitemapCommand();
Command referersCommand();
Command crawlCommand();

// The commands that need the page engine, as the program without it lists them.
Command linksEntry();
Command thematicEntry();

// The commands of sitelark-cli, in the order of its help.
QList<Command> coreCommands();

} // namespace Cli
