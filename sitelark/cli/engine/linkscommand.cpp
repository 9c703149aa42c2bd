#include "base/error.h"
#include "base/nestedwait.h"
#include "base/savedlist.h"
#include "cli/commands.h"
#include "cli/engine/enginecommands.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "linkfinder/harvest.h"
#include "linkfinder/pageharvest.h"
#include "webengine/webenginebrowser.h"

namespace Cli {

namespace {

// What one run needs, copied into the returned function; the timeout keeps the harvest's default
// unless --timeout is given.
struct Request
{
    QString address;
    SearchOptions options;
    int timeoutMs = PageHarvest::DefaultLoadTimeout;
    bool withoutHttp = false;
    bool classes = false;
};

// The harvest asks for the browser and the options through callbacks, and the second one refers to
// request, which therefore has to live as long as the harvest.
int harvestPage(const Request &request)
{
    PageHarvest harvest([] { return std::make_unique<WebEngineBrowser>(); }, [&request] { return request.options; });
    harvest.setLoadTimeout(request.timeoutMs);

    Progress progress;
    progress.show(Text::tr("Loading %1").arg(request.address));
    LoadFailure failure;
    NestedWait wait;
    // The result is stored before done() ends the wait, so failure is already set when exec()
    // returns.
    QObject::connect(&harvest, &PageHarvest::finished, [&failure, done = wait.done()](const LoadFailure &result) {
        failure = result;
        done();
    });
    harvest.start(request.address);
    wait.exec();
    if (failure)
        throw Error(QStringLiteral("%1: %2").arg(request.address, failure.reason()));

    QStringList texts;
    for (const LinkEntry &entry : harvest.entries())
        texts << entry.text;
    if (request.withoutHttp)
        texts = SavedList::withoutHttp(texts);
    // The class is looked up by the line's index, so the steps above must keep the number and
    // order of the entries. It is added after the prefix is cut, so that withoutHttp sees bare
    // links.
    if (request.classes) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            texts[i] += u'\t' + Harvest::className(harvest.entries().at(i).linkClass);
    }
    Output::writeLines(texts);
    return Success;
}

} // namespace

Command linksCommand()
{
    const QCommandLineOption internalOnly(QStringLiteral("internal-only"),
                                          Text::tr("Keep only the links to the page's own site."));
    const QCommandLineOption mask(QStringLiteral("mask"), Text::tr("Keep only the links that contain the text."),
                                  Text::tr("TEXT"));
    const QCommandLineOption exclude(QStringLiteral("exclude"), Text::tr("Leave out the links that contain the text."),
                                     Text::tr("TEXT"));
    const QCommandLineOption deleteRed(QStringLiteral("delete-red"),
                                       Text::tr("Leave out anchors and file links (the red links)."));
    const QCommandLineOption noHttp(QStringLiteral("no-http"),
                                    Text::tr("Print the links without a leading \"http://\"."));
    const QCommandLineOption classes(
        QStringLiteral("classes"),
        Text::tr("Add a tab and the link's class: red, external, external-nofollow, internal-nofollow or "
                 "internal."));
    const QCommandLineOption timeout(QStringLiteral("timeout"),
                                     Text::tr("Give up when the page has not loaded in this time "
                                              "(60 by default)."),
                                     Text::tr("SECONDS"));
    // Starts from the entry that the program without the engine lists, so the name and summary are
    // the same in both.
    Command command = linksEntry();
    command.define = [=](QCommandLineParser &parser) {
        parser.addPositionalArgument(QStringLiteral("URL"), Text::tr("The page's address."));
        parser.addOptions({internalOnly, mask, exclude, deleteRed, noHttp, classes, timeout});
    };
    // The options are captured by copy, as this function has returned by the time the lambda runs.
    command.prepare = [=](const QCommandLineParser &parser) -> Run {
        const QString url = positionalArguments(parser, {QStringLiteral("URL")}).constFirst();
        if (url.trimmed().isEmpty())
            throw Error(Text::tr("empty URL"));
        Request request;
        request.address = Harvest::searchAddress(url);
        request.options.internalOnly = parser.isSet(internalOnly);
        // value() is empty both for an option left out and for one given an empty text, so a
        // separate flag tells the two apart.
        request.options.useMask = parser.isSet(mask);
        request.options.mask = parser.value(mask);
        request.options.useExclusion = parser.isSet(exclude);
        request.options.exclusion = parser.value(exclude);
        request.options.deleteRed = parser.isSet(deleteRed);
        request.withoutHttp = parser.isSet(noHttp);
        request.classes = parser.isSet(classes);
        if (parser.isSet(timeout)) {
            bool ok = false;
            const double seconds = parser.value(timeout).toDouble(&ok);
            // Written as !(seconds > 0) so that a NaN is refused too, since each comparison with
            // it is false. The upper limit of a day keeps the product below within an int.
            if (!ok || !(seconds > 0) || seconds > 24 * 3600)
                throw Error(Text::tr("bad --timeout '%1' (seconds, more than 0)").arg(parser.value(timeout)));
            // Fractions are allowed: 1.5 gives 1500 ms. A value such as 0.0004 would be cut to 0,
            // so it is raised to 1 ms.
            request.timeoutMs = std::max(1, int(seconds * 1000));
        }
        return [request] { return harvestPage(request); };
    };
    return command;
}

} // namespace Cli
