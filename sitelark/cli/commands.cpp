/*
 * Builds the command list of the program without the page engine. The links and thematic entries
 * carry just a name, a summary and the engine flag; the engine program's versions start from them
 * and fill in define and prepare.
 */
#include "cli/commands.h"

namespace Cli {

Command linksEntry()
{
    return {QStringLiteral("links"), Text::tr("Lists the links of a page, loaded in the page engine."), true, {}, {}};
}

Command thematicEntry()
{
    return {QStringLiteral("thematic"),
            Text::tr("Collects one address per site that the search engine finds for a query."),
            true,
            {},
            {}};
}

QList<Command> coreCommands()
{
    return {linksEntry(),  sitemapCommand(), referersCommand(), encodeCommand(),   decodeCommand(),
            maskCommand(), thematicEntry(),  crawlCommand(),    backlinksCommand()};
}

} // namespace Cli
