/*
 * Starts the program with the core commands, without the page engine.
 */
#include "cli/commands.h"
#include "cli/program.h"

int main(int argc, char *argv[])
{
    return Cli::main(argc, argv, Cli::coreCommands, {});
}
