#pragma once

#include "backlinks/donorreader.h"
#include "cli/command.h"
#include "crawl/pagerenderer.h"

#include <memory>

// The commands, each in a file of its own.
namespace Cli {

Command encodeCommand();
Command decodeCommand();
Command maskCommand();
Command sitemapCommand();
Command referersCommand();
// Makes the crawl's renderer of so many engine pages, in the program that links the engine.
using RendererFactory = std::function<std::unique_ptr<PageRenderer>(int pages, int timeoutMs)>;
// Without a factory the crawl reads pages as the server sends them only.
Command crawlCommand(const RendererFactory &renderer = {});
// Makes the backlink check's reader of so many engine pages, in the program that links the engine.
using DonorReaderFactory = std::function<std::unique_ptr<DonorReader>(int pages, int timeoutMs)>;
// Without a factory the check reads pages as the server sends them only.
Command backlinksCommand(const DonorReaderFactory &reader = {});

// The commands that need the page engine, as the program without it lists them.
Command linksEntry();
Command thematicEntry();

// The commands of sitelark-cli, in the order of its help.
QList<Command> coreCommands();

} // namespace Cli
