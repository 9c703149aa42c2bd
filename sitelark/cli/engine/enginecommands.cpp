#include "cli/engine/enginecommands.h"

#include "cli/commands.h"
#include "crawl/render/enginepagerenderer.h"

namespace Cli {

QList<Command> engineCommands()
{
    return {linksCommand(), thematicCommand(), crawlCommand([](int pages, int timeoutMs) {
                return std::make_unique<EnginePageRenderer>(pages, timeoutMs);
            })};
}

} // namespace Cli
