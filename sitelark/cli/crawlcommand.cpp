/*
 * Defines the crawl command: prepare turns the options into a Request, and the function it returns
 * runs the crawl and prints the result. The crawler works on a CrawlStore, a database file that is
 * either named by the user or temporary, and reports through signals while an event loop waits for
 * its end. The rows are read back from the store and written only after the crawl has finished
 * without failure or interruption. The exit status then tells whether a broken address was among
 * them.
 */
#include "base/error.h"
#include "cli/commands.h"
#include "cli/interruption.h"
#include "cli/optionvalues.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "crawl/crawler.h"
#include "crawl/rowformat.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

namespace Cli {

namespace {

// The parsed options, held by value so that the run does not depend on the parser.
struct Request
{
    CrawlOptions options;
    QString dbFile; // empty: a temporary one
    bool resume = false;
    Crawl::Format format = Crawl::Format::Csv;
    bool brokenOnly = false;
    int enginePages = 0; // 0: the pages as the server sends them
};

// Sets broken when a broken row is met and never resets it, so the caller must start it at false.
// The flag is updated before the filter, so the status is the same with and without --broken-only.
void writeRows(const CrawlStore &store, const Request &request, bool &broken)
{
    // The header is written even when no row follows.
    Output::write(Crawl::headerLine(request.format));
    QByteArray piece;
    store.forEachRow([&](const Crawl::Row &row) {
        broken = broken || row.broken();
        if (request.brokenOnly && !row.broken())
            return;
        piece += Crawl::rowLine(row, request.format);
        // Rows are gathered into pieces of about 1 MiB (1 << 20 bytes), so a large crawl is
        // neither held in memory whole nor written line by line.
        if (piece.size() >= (1 << 20)) {
            Output::write(piece);
            piece.clear();
        }
    });
    Output::write(piece);
}

// Returns FoundFaults when a row is broken, Success when none is, and the signal's status when
// interrupted; a failed crawl throws Error with the start address in front.
int crawl(const Request &request, const RendererFactory &makeRenderer)
{
    // Declared before the store so that it is destroyed after it: the folder is removed once the
    // store in it is gone.
    std::optional<QTemporaryDir> temporary;
    QString dbFile = request.dbFile;
    if (dbFile.isEmpty()) {
        temporary.emplace();
        if (!temporary->isValid())
            throw Error(Text::tr("cannot make a temporary folder: %1").arg(temporary->errorString()));
        dbFile = temporary->filePath(QStringLiteral("crawl.db"));
    } else if (!request.resume && QFileInfo(dbFile).size() > 0) {
        // The size of a missing file is 0, so a new name and an empty file both pass without
        // --resume.
        throw Error(
            Text::tr("%1 holds a crawl already: add --resume to go on with it, or name another file").arg(dbFile));
    }
    CrawlStore store(dbFile);
    // Stays null without engine pages. The crawler gets a bare pointer to it, so the renderer must
    // be declared first to outlive the crawler.
    std::unique_ptr<PageRenderer> renderer;
    if (request.enginePages > 0)
        renderer = makeRenderer(request.enginePages, request.options.timeoutMs);
    Crawler crawler(store, request.options, renderer.get());
    // From here a signal only marks the run, and runUntil notices the mark and stops the crawler.
    // The function then returns normally, so the destructors run and the temporary folder is
    // removed.
    const Interruption::Deferral deferred;
    Progress progress;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&crawler, &Crawler::progress, [&](const CrawlStore::Counts &counts) {
        // Counts at least 1 ms, which keeps the division below from dividing by zero. For example,
        // 50 pages done after 4000 ms show as 12.5 a second.
        const double seconds = std::max<qint64>(1, clock.elapsed()) / 1000.0;
        progress.show(Text::tr("%1 done, %2 queued, %3 broken, %4 a second")
                          .arg(counts.done)
                          .arg(counts.queued)
                          .arg(counts.broken)
                          .arg(QString::number(counts.done / seconds, 'f', 1)));
    });
    // The progress line is cleared first so that the notice does not run into it.
    QObject::connect(&crawler, &Crawler::notice, [&progress](const QString &text) {
        progress.clear();
        Output::error(QStringLiteral("crawl: %1").arg(text));
    });
    // Stays empty when the crawl ends well. It is connected before start() so that the text is
    // there once the wait below is over.
    QString failure;
    QObject::connect(&crawler, &Crawler::finished, [&failure](const QString &text) { failure = text; });
    crawler.start();
    // An interrupted run prints no rows, as they would be an incomplete list.
    if (Interruption::runUntil(&crawler, &Crawler::finished, [&crawler] { crawler.stop(); }))
        return Interruption::status();
    if (!failure.isEmpty())
        throw Error(QStringLiteral("%1: %2").arg(request.options.start.toString(), failure));
    bool broken = false;
    writeRows(store, request, broken);
    return broken ? FoundFaults : Success;
}

} // namespace

// The factory decides what the command can do: without one, prepare accepts the command only with
// --no-render. Bad values throw in prepare, before a database is opened or a page is loaded.
Command crawlCommand(const RendererFactory &renderer)
{
    struct Options
    {
        QCommandLineOption depth{QStringLiteral("depth"),
                                 Text::tr("Clicks from the start page (3 by default; 0: the start page only)."),
                                 Text::tr("N")};
        QCommandLineOption maxPages{QStringLiteral("max-pages"), Text::tr("Load at most N pages (10000 by default)."),
                                    Text::tr("N")};
        QCommandLineOption jobs{
            QStringLiteral("jobs"),
            Text::tr("Engine pages at once (4 by default); with --no-render, requests at once (16 by default)."),
            Text::tr("N")};
        QCommandLineOption perHost{QStringLiteral("per-host"), Text::tr("Requests at once to one host (4 by default)."),
                                   Text::tr("N")};
        QCommandLineOption noRender{QStringLiteral("no-render"),
                                    Text::tr("Read the pages as the server sends them, without the page engine.")};
        QCommandLineOption external{QStringLiteral("external"), Text::tr("Check the links to other sites too.")};
        QCommandLineOption ignoreRobots{QStringLiteral("ignore-robots"), Text::tr("Crawl what robots.txt forbids.")};
        QCommandLineOption timeout{QStringLiteral("timeout"),
                                   Text::tr("Give up on a request after this time (60 by default)."),
                                   Text::tr("SECONDS")};
        QCommandLineOption db{QStringLiteral("db"),
                              Text::tr("Keep the crawl in this database file (a temporary one by default)."),
                              Text::tr("FILE")};
        QCommandLineOption resume{QStringLiteral("resume"), Text::tr("Go on with the interrupted crawl of --db.")};
        QCommandLineOption format{QStringLiteral("format"), Text::tr("csv (by default), tsv or jsonl."),
                                  Text::tr("FORMAT")};
        QCommandLineOption brokenOnly{QStringLiteral("broken-only"),
                                      Text::tr("List only the broken addresses (status 400 or above, or none).")};
    };
    // Shared by both lambdas, which outlive this function, so the options that are declared are
    // the same ones that are read.
    const auto o = std::make_shared<const Options>();
    Command command{QStringLiteral("crawl"), Text::tr("Crawls a site from a page and checks every link it finds."),
                    false,
                    [o](QCommandLineParser &parser) {
                        parser.addPositionalArgument(QStringLiteral("URL"), Text::tr("The start page's address."));
                        parser.addOptions({o->depth, o->maxPages, o->jobs, o->perHost, o->noRender, o->external,
                                           o->ignoreRobots, o->timeout, o->db, o->resume, o->format, o->brokenOnly});
                    },
                    [o, renderer](const QCommandLineParser &parser) -> Run {
                        const QString url = positionalArguments(parser, {QStringLiteral("URL")}).constFirst();
                        Request request;
                        request.options.start = SiteScope::startAddress(url);
                        if (!request.options.start.isValid())
                            throw Error(Text::tr("not an http or https address: '%1'").arg(url));
                        const bool render = !parser.isSet(o->noRender);
                        if (render && !renderer)
                            throw Error(Text::tr("this program cannot render pages: add --no-render"));
                        request.options.depth = readNumber(parser, o->depth, 3, 0, 1000);
                        request.options.maxPages = readNumber(parser, o->maxPages, 10000, 1, 10000000);
                        if (render) {
                            // One --jobs option has two meanings. Here it counts engine pages, and
                            // the default of 4 gives 4 * 4 = 16 requests at once; the limit of 64
                            // pages gives 256, the same ceiling as without rendering.
                            request.enginePages = readNumber(parser, o->jobs, 4, 1, 64);
                            // The links that rendered pages name are checked many at once.
                            request.options.jobs = request.enginePages * 4;
                        } else {
                            request.options.jobs = readNumber(parser, o->jobs, 16, 1, 256);
                        }
                        request.options.perHost = readNumber(parser, o->perHost, 4, 1, 256);
                        // Given in seconds, kept in milliseconds: 60 becomes 60000, and the limit
                        // of a day, 86400000, still fits an int.
                        request.options.timeoutMs = readNumber(parser, o->timeout, 60, 1, 24 * 3600) * 1000;
                        request.options.external = parser.isSet(o->external);
                        request.options.obeyRobots = !parser.isSet(o->ignoreRobots);
                        request.dbFile = parser.value(o->db);
                        request.resume = parser.isSet(o->resume);
                        // Without --db the crawl would go to a new temporary file, which has
                        // nothing to resume.
                        if (request.resume && request.dbFile.isEmpty())
                            throw Error(Text::tr("--resume needs --db"));
                        request.format = readFormat(parser, o->format);
                        request.brokenOnly = parser.isSet(o->brokenOnly);
                        return [request, renderer] { return crawl(request, renderer); };
                    }};
    // Taken from the option itself, so that a renamed option cannot leave this text behind. The
    // engine flag stays false because the crawl needs the engine only when it renders.
    command.engineUnless = QStringLiteral("--") + o->noRender.names().constFirst();
    return command;
}

} // namespace Cli
