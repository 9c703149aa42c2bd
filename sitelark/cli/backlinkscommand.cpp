/*
 * Builds the backlinks command and runs its check. Options are read and checked first, and what
 * comes back is a closure holding a finished Request, so a bad option fails before the donor file
 * is read. check() then reads the donor list, runs the checker until it finishes or is
 * interrupted, gathers its results by page address and prints them in one piece. The exit status
 * tells whether a fault was found.
 */
#include "backlinks/backlinkchecker.h"
#include "backlinks/resultformat.h"
#include "base/error.h"
#include "cli/commands.h"
#include "cli/interruption.h"
#include "cli/optionvalues.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "referer/keywordtext.h"

namespace Cli {

namespace {

// The acceptor and the file must stay first, in this order: the command fills them by position.
struct Request
{
    AcceptorSite acceptor;
    QString pagesFile;
    int jobs = 4;
    bool render = true;
    int timeoutMs = 60000;
    Crawl::Format format = Crawl::Format::Csv;
};

int check(const Request &request, const DonorReaderFactory &makeReader)
{
    const Backlinks::DonorList list = Backlinks::readDonors(Referer::readKeywordFile(request.pagesFile));
    // Bad entries are reported but do not stop the run; only a list left with no donors does.
    for (const QString &problem : list.problems)
        Output::error(QStringLiteral("backlinks: %1: %2").arg(request.pagesFile, problem));
    if (list.donors.isEmpty())
        throw Error(Text::tr("no donor pages in %1").arg(request.pagesFile));

    // Declared before the checker, which is given a plain pointer to it, so that it is destroyed
    // later; it stays null when pages are not rendered.
    std::unique_ptr<DonorReader> reader;
    if (request.render)
        reader = makeReader(request.jobs, request.timeoutMs);
    BacklinkChecker checker(request.acceptor, list.donors, request.jobs, request.timeoutMs, reader.get());
    const Interruption::Deferral deferred;
    Progress progress;
    // Written in the list's order once the check ends.
    QHash<QUrl, Backlinks::DonorPage> pages;
    QObject::connect(&checker, &BacklinkChecker::checked, [&](const Backlinks::DonorPage &page) {
        pages.insert(page.donor.page, page);
        progress.show(Text::tr("%1 of %2 pages checked").arg(pages.size()).arg(list.donors.size()));
    });
    checker.start();
    // An interrupted check returns here, before the header is built, and so writes no results.
    if (Interruption::runUntil(&checker, &BacklinkChecker::finished, [&checker] { checker.stop(); }))
        return Interruption::status();
    // pageLines is handed this flag for each donor, and its final value chooses the exit status.
    bool allOk = true;
    QByteArray out = Crawl::headerLine(Backlinks::columnNames(), request.format);
    for (const Backlinks::Donor &donor : list.donors)
        out += Backlinks::pageLines(pages.value(donor.page), request.format, allOk);
    Output::write(out);
    return allOk ? Success : FoundFaults;
}

} // namespace

Command backlinksCommand(const DonorReaderFactory &reader)
{
    struct Options
    {
        QCommandLineOption site{QStringLiteral("site"),
                                Text::tr("The site the links should lead to (its www. form and both schemes alike)."),
                                Text::tr("HOST")};
        QCommandLineOption pages{QStringLiteral("pages"),
                                 Text::tr("The donor pages, one a line (\"page;expected target\" too)."),
                                 Text::tr("FILE")};
        QCommandLineOption jobs{QStringLiteral("jobs"), Text::tr("Pages at once (4 by default)."), Text::tr("N")};
        QCommandLineOption noRender{QStringLiteral("no-render"),
                                    Text::tr("Read the pages as the server sends them, without the page engine.")};
        QCommandLineOption timeout{QStringLiteral("timeout"),
                                   Text::tr("Give up on a page after this time (60 by default)."), Text::tr("SECONDS")};
        QCommandLineOption format{QStringLiteral("format"), Text::tr("csv (by default), tsv or jsonl."),
                                  Text::tr("FORMAT")};
    };
    // Shared by both lambdas, so the options registered are the same objects that are read later,
    // and they live on after this function returns.
    const auto o = std::make_shared<const Options>();
    Command command{
        QStringLiteral("backlinks"), Text::tr("Checks that donor pages still carry their links to a site."), false,
        [o](QCommandLineParser &parser) {
            parser.addOptions({o->site, o->pages, o->jobs, o->noRender, o->timeout, o->format});
        },
        [o, reader](const QCommandLineParser &parser) -> Run {
            positionalArguments(parser, {});
            if (!parser.isSet(o->site))
                throw Error(Text::tr("missing --site"));
            if (!parser.isSet(o->pages))
                throw Error(Text::tr("missing --pages"));
            const std::optional<AcceptorSite> acceptor = AcceptorSite::named(parser.value(o->site));
            if (!acceptor)
                throw Error(Text::tr("bad --site '%1' (a host such as mysite.ru)").arg(parser.value(o->site)));
            Request request{*acceptor, parser.value(o->pages)};
            request.render = !parser.isSet(o->noRender);
            if (request.render && !reader)
                throw Error(Text::tr("this program cannot render pages: add --no-render"));
            request.jobs = readNumber(parser, o->jobs, 4, 1, 64);
            // Seconds to milliseconds: 60 becomes 60000, and the top value of 86400 gives
            // 86400000, which fits an int.
            request.timeoutMs = readNumber(parser, o->timeout, 60, 1, 24 * 3600) * 1000;
            request.format = readFormat(parser, o->format);
            // Captured by value, as the closure runs after this lambda has returned.
            return [request, reader] { return check(request, reader); };
        }};
    // Taken from the option's own name, giving "--no-render", so that renaming the option changes
    // both.
    command.engineUnless = QStringLiteral("--") + o->noRender.names().constFirst();
    return command;
}

} // namespace Cli
