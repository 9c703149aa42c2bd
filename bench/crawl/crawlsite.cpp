// The static crawl against wget2's spider on the same generated site (generatedsite.h), whole
// processes, in alternating rounds.
//
// Usage: bench_crawlsite [PAGES] [ROUNDS] [OTHER_CLI]; ROUNDS 0 serves the site until killed.
// OTHER_CLI, another build of sitelark-cli (from an earlier commit, say), crawls too, in the same
// rounds, for a before-and-after figure.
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
    QStringList crawlers{QStringLiteral(SITELARK_CLI)};
    if (argc > 3)
        crawlers << QString::fromLocal8Bit(argv[3]);
    std::vector<std::vector<double>> crawl(crawlers.size());
    std::vector<double> crawlCpu(crawlers.size()), spider;
    double spiderCpu = 0;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir folder;
        for (qsizetype i = 0; i < crawlers.size(); ++i)
            crawl[i].push_back(seconds(
                crawlers[i],
                {"crawl", start, "--no-render", "--jobs", "16", "--depth", "3", "--max-pages", QString::number(pages)},
                folder.path(), crawlCpu[i]));
        if (!wget2.isEmpty())
            spider.push_back(
                seconds(wget2, {"--spider", "-r", "-l", "3", "-q", "--no-robots", start}, folder.path(), spiderCpu));
    }
    std::printf("site: %d pages, %d images\n", pages, pages * 5);
    for (qsizetype i = 0; i < crawlers.size(); ++i) {
        std::printf("%s crawl --no-render --jobs 16: median %.2f s, %.0f pages a second, %.2f s of processor a run",
                    qPrintable(crawlers[i]), median(crawl[i]), pages / median(crawl[i]), crawlCpu[i] / rounds);
        if (!spider.empty())
            std::printf("; ratio to wget2 %.2f", median(crawl[i]) / median(spider));
        std::printf("\n");
    }
    if (!spider.empty())
        std::printf("wget2 --spider -r -l 3: median %.2f s, %.2f s of processor a run\n", median(spider),
                    spiderCpu / rounds);
    return 0;
}
