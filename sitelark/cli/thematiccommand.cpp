#include "base/error.h"
#include "browser/navigationsound.h"
#include "browser/webenginebrowser.h"
#include "cli/commands.h"
#include "cli/enginecommands.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "thematic/searchdriver.h"

namespace Cli {

namespace {

int search(const SearchDriver::Request &request)
{
    SearchDriver driver([] { return std::make_unique<WebEngineBrowser>(); });
    Progress progress;
    progress.show(QStringLiteral("Searching: %1").arg(request.query));
    QObject::connect(&driver, &SearchDriver::pageProgress, [&progress, &request](int position) {
        progress.show(QStringLiteral("Searching: %1 (%2%)").arg(request.query).arg(position));
    });
    EnableDisableIESound(0);
    try {
        driver.Work(request);
    } catch (const Error &e) {
        throw Error(QStringLiteral("\"%1\": %2").arg(request.query, e.text()));
    }
    Output::writeLines(driver.workingList());
    return Success;
}

} // namespace

Command thematicCommand()
{
    static const QCommandLineOption depth(QStringLiteral("depth"),
                                          QStringLiteral("How many further result pages to visit after the first."),
                                          QStringLiteral("N"));
    Command command = thematicEntry();
    command.define = [](QCommandLineParser &parser) {
        parser.addPositionalArgument(QStringLiteral("QUERY"), QStringLiteral("The search query."));
        parser.addOption(depth);
    };
    command.prepare = [](const QCommandLineParser &parser) -> Run {
        const QString query = positionalArguments(parser, {QStringLiteral("QUERY")}).constFirst();
        if (!parser.isSet(depth))
            throw Error(QStringLiteral("missing --depth"));
        bool ok = false;
        const int pages = parser.value(depth).toInt(&ok);
        if (!ok)
            throw Error(QStringLiteral("bad --depth '%1' (a whole number)").arg(parser.value(depth)));
        if (pages == 0)
            throw Error(QStringLiteral("Глубина поиска не может быть равна 0: укажите, сколько страниц результатов "
                                       "просмотреть после первой."));
        const SearchDriver::Request request{true, query, pages, 100 / pages};
        return [request] { return search(request); };
    };
    return command;
}

} // namespace Cli
