/*
 * Defines the mask command, which prints the parts that two links share. positionalArguments
 * accepts exactly two, so a wrong number fails in prepare and the indexes 0 and 1 are valid when
 * the returned function runs on its own copy of the list.
 */
#include "cli/commands.h"
#include "cli/output.h"
#include "tools/maskfinder.h"

namespace Cli {

Command maskCommand()
{
    return {
        QStringLiteral("mask"), Text::tr("Lists the parts two links have in common, one a line."), false,
        [](QCommandLineParser &parser) {
            parser.addPositionalArgument(QStringLiteral("LINK1"), Text::tr("The first link."));
            parser.addPositionalArgument(QStringLiteral("LINK2"), Text::tr("The second link."));
        },
        [](const QCommandLineParser &parser) -> Run {
            const QStringList links = positionalArguments(parser, {QStringLiteral("LINK1"), QStringLiteral("LINK2")});
            return [links] {
                Output::writeLines(MaskFinder::commonParts(links.at(0), links.at(1)));
                return Success;
            };
        }};
}

} // namespace Cli
