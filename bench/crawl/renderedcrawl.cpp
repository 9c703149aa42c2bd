// The rendered crawl against its floor on the same generated site (generatedsite.h): the time that
// as many engine pages need just to load the same pages (bench_engineload), whole processes, in
// alternating rounds.
//
// Usage: bench_renderedcrawl [PAGES] [ROUNDS] [JOBS]
#include "generatedsite.h"
#include "processtime.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

using ProcessTime::median;
using ProcessTime::seconds;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // At least two pages; text that is not a number counts as 0 and becomes 2 as well.
    const int pages = argc > 1 ? std::max(2, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const int jobs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 4;

    const GeneratedSite site(pages);
    // bench_engineload takes the origin alone and adds "/p/N.html" itself, so "/p/0.html" is cut
    // off here.
    const QString origin = QUrl(site.start()).adjusted(QUrl::RemovePath).toString();
    std::vector<double> crawl, floor;
    double crawlCpu = 0, floorCpu = 0;
    for (int round = 0; round < rounds; ++round) {
        // A new folder each round, the working directory of both programs, so files left there by
        // one round are gone before the next.
        QTemporaryDir folder;
        // The crawl has to find the pages through links from page 0, whereas the floor run is told
        // their count. Depth 3 is enough for the tree: 50 pages at depth 1 and 2500 more at depth
        // 2 already cover the default 1000.
        crawl.push_back(seconds(QStringLiteral(SITELARK_CLI),
                                {"crawl", site.start(), "--jobs", QString::number(jobs), "--depth", "3"}, folder.path(),
                                crawlCpu));
        floor.push_back(seconds(QStringLiteral(ENGINE_LOAD), {origin, QString::number(pages), QString::number(jobs)},
                                folder.path(), floorCpu));
        std::printf("round %d: crawl %.2f s, engine pages alone %.2f s\n", round + 1, crawl.back(), floor.back());
        std::fflush(stdout);
    }
    std::printf("site: %d pages, %d images\n", pages, pages * 5);
    // The processor seconds are summed over the rounds and so divided by their number, while the
    // wall time is a median. A median of 20 s for 1000 pages prints as 50 pages a second.
    std::printf("sitelark-cli crawl --jobs %d (rendered): median %.2f s, %.0f pages a second, %.2f s of processor "
                "a run\n",
                jobs, median(crawl), pages / median(crawl), crawlCpu / rounds);
    std::printf("%d engine pages loading the same pages: median %.2f s, %.2f s of processor a run; ratio %.2f\n", jobs,
                median(floor), floorCpu / rounds, median(crawl) / median(floor));
    // Each crawl is divided by the floor run that followed it in the same round, so a change in
    // the machine's speed between rounds mostly cancels out, which the ratio of the two medians
    // above cannot promise.
    std::vector<double> paired;
    for (size_t i = 0; i < floor.size(); ++i)
        paired.push_back(crawl[i] / floor[i]);
    std::printf("ratio paired round by round: median %.2f\n", median(paired));
    return 0;
}
