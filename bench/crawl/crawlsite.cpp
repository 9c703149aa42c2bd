// The static crawl against wget2's spider on the same generated site, whole processes, in
// alternating rounds. The site is served from this process on 127.0.0.1: PAGES pages, each linking
// to 50 pages (a tree, so that every page lies within depth 2 or 3) and holding 5 images.
//
// Usage: bench_crawlsite [PAGES] [ROUNDS]; ROUNDS 0 serves the site until killed.
#include "localserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

std::string pageBody(int index, int pages)
{
    std::string body = "<!doctype html><html><head><title>Page " + std::to_string(index) + "</title></head><body>";
    for (int child = 50 * index + 1; child <= 50 * index + 50; ++child) {
        const int target = child < pages ? child : (child * 7919) % pages;
        body += "<a href=\"/p/" + std::to_string(target) + ".html\">Страница " + std::to_string(target) + "</a>\n";
    }
    for (int image = 0; image < 5; ++image)
        body += "<img src=\"/img/" + std::to_string(index) + "_" + std::to_string(image) + ".png\" alt=\"\">\n";
    return body + "</body></html>";
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall-clock seconds of the process; its processor seconds are added to cpu.
double seconds(const QString &program, const QStringList &arguments, const QString &folder, double &cpu)
{
    const double cpuBefore = cpuSeconds();
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000))
        return -1;
    const double wall = clock.nsecsElapsed() / 1e9;
    cpu += cpuSeconds() - cpuBefore;
    return wall;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(2, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(0, std::atoi(argv[2])) : 5;

    LocalServer server(true);
    server.serve("/robots.txt", "User-agent: *\nDisallow:\n", "text/plain");
    server.serve("/", "<a href=\"/p/0.html\">start</a>");
    std::vector<std::shared_ptr<const std::string>> bodies;
    for (int i = 0; i < pages; ++i)
        bodies.push_back(std::make_shared<const std::string>(pageBody(i, pages)));
    server.server().Get(R"(/p/(\d+)\.html)", [&bodies](const httplib::Request &request, httplib::Response &response) {
        const size_t index = std::stoul(request.matches[1]);
        if (index >= bodies.size())
            return void(response.status = 404);
        const auto body = bodies[index];
        response.set_content_provider(body->size(), "text/html; charset=utf-8",
                                      [body](size_t offset, size_t length, httplib::DataSink &sink) {
                                          return sink.write(body->data() + offset, length);
                                      });
    });
    server.server().Get(R"(/img/.*)", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("png", "image/png");
    });

    const QString start = server.url(QStringLiteral("/p/0.html"));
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
