/*
 * Lists the engine program's commands: links and thematic in full, and crawl and backlinks with
 * factories that make their engine-backed readers, which the core list does without.
 */
#include "cli/engine/enginecommands.h"

#include "backlinks/render/enginedonorreader.h"
#include "cli/commands.h"
#include "crawl/render/enginepagerenderer.h"

namespace Cli {

QList<Command> engineCommands()
{
    return {linksCommand(), thematicCommand(), crawlCommand([](int pages, int timeoutMs) {
                return std::make_unique<EnginePageRenderer>(pages, timeoutMs);
            }),
            backlinksCommand(
                [](int pages, int timeoutMs) { return std::make_unique<EngineDonorReader>(pages, timeoutMs); })};
}

} // namespace Cli
