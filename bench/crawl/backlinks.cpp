// The rendered backlink check of the generated site's pages as donors against its floor: the time
// that as many engine pages need just to load the same pages (bench_engineload), whole processes,
// in alternating rounds.
//
// Usage: bench_backlinks [PAGES] [ROUNDS] [JOBS]
#include "generatedsite.h"
#include "processtime.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using ProcessTime::median;
using ProcessTime::seconds;

// The donors are pages of the site this process serves, so both child programs fetch from the same
// server. Each round times the check first and bench_engineload second.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and max lifts that to 1, so "abc" means one
    // page, not the default 500.
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const int jobs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 4;

    const GeneratedSite site(pages);
    // Dropping the path turns ".../p/0.html" into the bare origin, to which bench_engineload adds
    // "/p/N.html" itself.
    const QString origin = QUrl(site.start()).adjusted(QUrl::RemovePath).toString();
    QTemporaryDir folder;
    const QString donors = folder.filePath(QStringLiteral("donors.txt"));
    QFile file(donors);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // One address a line, numbered 0 to pages - 1, the same numbers bench_engineload counts
    // through.
    for (int i = 0; i < pages; ++i)
        file.write(site.page(i).toUtf8() + '\n');
    // The check opens this file by name in another process, so the buffered lines must be on disk
    // before the first round.
    file.close();

    std::vector<double> check, floor;
    double checkCpu = 0, floorCpu = 0;
    for (int round = 0; round < rounds; ++round) {
        check.push_back(
            seconds(QStringLiteral(SITELARK_CLI),
                    {"backlinks", "--site", "mysite.ru", "--pages", donors, "--jobs", QString::number(jobs)},
                    folder.path(), checkCpu));
        floor.push_back(seconds(QStringLiteral(ENGINE_LOAD), {origin, QString::number(pages), QString::number(jobs)},
                                folder.path(), floorCpu));
        std::printf("round %d: check %.2f s, engine pages alone %.2f s\n", round + 1, check.back(), floor.back());
        std::fflush(stdout);
    }
    std::printf("sitelark-cli backlinks --jobs %d (rendered), %d donor pages: median %.2f s, %.2f s of processor a "
                "run\n",
                jobs, pages, median(check), checkCpu / rounds);
    std::printf("%d engine pages loading the same pages: median %.2f s, %.2f s of processor a run; ratio %.2f\n", jobs,
                median(floor), floorCpu / rounds, median(check) / median(floor));
    // Entry i of both lists comes from the same round, so a slow spell of the machine weighs on
    // both sides of a ratio. With checks 4, 6, 5 and floors 2, 2, 5 the ratios are 2, 3, 1 and
    // their median is 2, while the medians divided give 2.5.
    std::vector<double> paired;
    for (size_t i = 0; i < floor.size(); ++i)
        paired.push_back(check[i] / floor[i]);
    std::printf("ratio paired round by round: median %.2f\n", median(paired));
    return 0;
}
