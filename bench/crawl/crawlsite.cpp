// The static crawl against wget2's spider on the same generated site (generatedsite.h), whole
// processes, in alternating rounds.
//
// Usage: bench_crawlsite [PAGES] [ROUNDS]; ROUNDS 0 serves the site until killed.
#include "generatedsite.h"
#include "processtime.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

using ProcessTime::median;
using ProcessTime::seconds;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(2, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(0, std::atoi(argv[2])) : 5;

    const GeneratedSite site(pages);
    const QString start = site.start();
    if (rounds == 0) { // serve only, for a profile: bench_crawlsite PAGES 0
        std::printf("%s\n", qPrintable(start));
        std::fflush(stdout);
        return app.exec();
    }
    const QString wget2 = QStandardPaths::findExecutable(QStringLiteral("wget2"));
    std::vector<double> crawl, spider;
    double crawlCpu = 0, spiderCpu = 0;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir folder;
        crawl.push_back(seconds(QStringLiteral(SITELARK_CLI),
                                {"crawl", start, "--no-render", "--jobs", "16", "--depth", "3"}, folder.path(),
                                crawlCpu));
        if (!wget2.isEmpty())
            spider.push_back(
                seconds(wget2, {"--spider", "-r", "-l", "3", "-q", "--no-robots", start}, folder.path(), spiderCpu));
    }
    std::printf("site: %d pages, %d images\n", pages, pages * 5);
    std::printf(
        "sitelark-cli crawl --no-render --jobs 16: median %.2f s, %.0f pages a second, %.2f s of processor a run\n",
        median(crawl), pages / median(crawl), crawlCpu / rounds);
    if (!spider.empty())
        std::printf("wget2 --spider -r -l 3: median %.2f s, %.2f s of processor a run; ratio %.2f\n", median(spider),
                    spiderCpu / rounds, median(crawl) / median(spider));
    return 0;
}
