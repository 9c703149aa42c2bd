/*
 * Defines the thematic command, which runs a search query in the page engine and prints the list
 * of addresses that SearchDriver has gathered. prepare checks the depth and builds the
 * SearchRequest; the returned function runs it, shows progress on the way and writes the list only
 * when the search has ended without an Error.
 */
#include "base/error.h"
#include "cli/commands.h"
#include "cli/engine/enginecommands.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "thematic/searchdriver.h"
#include "webengine/webenginebrowser.h"

namespace Cli {

namespace {

int search(const SearchRequest &request)
{
    SearchDriver driver([] { return std::make_unique<WebEngineBrowser>(); });
    Progress progress;
    progress.show(Text::tr("Searching: %1").arg(request.query));
    QObject::connect(&driver, &SearchDriver::pageProgress, [&progress, &request](int position) {
        progress.show(Text::tr("Searching: %1 (%2%)").arg(request.query).arg(position));
    });
    try {
        driver.Work(request);
    } catch (const Error &e) {
        // Puts the query in front of the message, so that the error names the input at fault.
        throw Error(QStringLiteral("\"%1\": %2").arg(request.query, e.text()));
    }
    Output::writeLines(driver.workingList());
    return Success;
}

} // namespace

Command thematicCommand()
{
    // The default is registered with the option, so value() gives a number when --depth is left
    // out and prepare needs no separate case.
    const QCommandLineOption depth(
        QStringLiteral("depth"),
        Text::tr("How many further result pages to visit after the first (%1 by default, as in the window).")
            .arg(SearchDriver::DefaultDepth),
        Text::tr("N"), QString::number(SearchDriver::DefaultDepth));
    Command command = thematicEntry();
    command.define = [=](QCommandLineParser &parser) {
        parser.addPositionalArgument(QStringLiteral("QUERY"), Text::tr("The search query."));
        parser.addOption(depth);
    };
    command.prepare = [=](const QCommandLineParser &parser) -> Run {
        const QString query = positionalArguments(parser, {QStringLiteral("QUERY")}).constFirst();
        bool ok = false;
        const int pages = parser.value(depth).toInt(&ok);
        if (!ok)
            throw Error(Text::tr("bad --depth '%1' (a whole number)").arg(parser.value(depth)));
        // Built while preparing, so an Error thrown here counts as bad usage and not as a failed
        // search.
        const SearchRequest request = SearchRequest::checked(query, pages);
        return [request] { return search(request); };
    };
    return command;
}

} // namespace Cli
