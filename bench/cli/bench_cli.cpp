// sitelark-cli from process start to exit, beside the logic it runs measured in this process:
// the start on an empty input, the 50,000-entry sitemap, 100,000 keyword lines for the eight
// engines, and the 20,000-link page through the page engine (beside the window's harvest: the
// first in a program, which starts the engine, and a later one). The command-line runs come
// first, with no engine of this program about.
#include "webengine/webenginebrowser.h"
#include "everyengine.h"
#include "keywordlines.h"
#include "linkfinder/harvest.h"
#include "linkfinder/pageharvest.h"
#include "localserver.h"
#include "referer/refererrun.h"
#include "tools/sitemapdownload.h"
#include "tools/sitemapscan.h"

#include "guibenchmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int SitemapEntries = 50000;
constexpr int KeywordLines = 100000;
constexpr int PageLinks = 20000;

// The sitemap of the sitemap benchmark: about 10 MB, CR LF lines.
QByteArray sitemap()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                     "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n";
    for (int i = 0; i < SitemapEntries; ++i)
        xml += "<url>\r\n<loc>http://www.site-of-the-benchmark.example/catalogue/section-" + QByteArray::number(i % 97)
            + "/product-page-" + QByteArray::number(i)
            + ".html</loc>\r\n<lastmod>2024-01-01T00:00:00+00:00</lastmod>\r\n"
            + "<changefreq>weekly</changefreq>\r\n<priority>0.5</priority>\r\n</url>\r\n";
    return xml + "</urlset>\r\n";
}

// The page of the page harvest benchmark, at an address that ends in "/" as a search loads it.
std::string linkPage()
{
    std::string body = "<html><body>";
    for (int i = 0; i < PageLinks; ++i) {
        const std::string n = std::to_string(i);
        body += i % 4 == 3 ? "<a href=\"http://other" + n + ".example.org/\" rel=\"nofollow\">" + n + "</a>\n"
                           : "<a href=\"/section/page-" + n + ".html\">" + n + "</a>\n";
    }
    return body + "</body></html>";
}

struct Fixture
{
    QTemporaryDir dir;
    LocalServer server;
    QString keywordFile = dir.filePath("keywords.txt");
    Fixture()
    {
        server.serve("/sitemap.xml", sitemap().toStdString(), "application/xml");
        server.serve("/links/", linkPage());
        QFile file(keywordFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(benchKeywordLines(KeywordLines).join(u'\n').toUtf8());
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

// One run of the program, its output dropped; the time from start to exit.
double runCli(benchmark::State &state, const QStringList &arguments, qsizetype expectedLines = -1)
{
    QProcess process;
    const QString out = fixture().dir.filePath("stdout.txt");
    process.setStandardOutputFile(out);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(SITELARK_CLI), arguments);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        state.SkipWithError("the program failed");
    QFile file(out);
    if (expectedLines >= 0 && (!file.open(QIODevice::ReadOnly) || file.readAll().count('\n') != expectedLines))
        state.SkipWithError("wrong number of lines");
    return seconds;
}

void BM_Cli_StartEncodeEmpty(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(runCli(state, {"encode"}, 0));
}
BENCHMARK(BM_Cli_StartEncodeEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_Logic_Sitemap(benchmark::State &state)
{
    const QUrl url(fixture().server.url("/sitemap.xml"));
    for (auto _ : state) {
        if (SitemapScan::entries(SitemapDownload::fetch(url)).size() != SitemapEntries)
            state.SkipWithError("wrong number of entries");
    }
}
BENCHMARK(BM_Logic_Sitemap)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Cli_Sitemap(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(runCli(state, {"sitemap", fixture().server.url("/sitemap.xml")}, SitemapEntries));
}
BENCHMARK(BM_Cli_Sitemap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Logic_Referers(benchmark::State &state)
{
    const QStringList lines = benchKeywordLines(KeywordLines);
    QTemporaryDir dir;
    Referer::RunOptions options;
    options.folder = dir.path();
    for (auto _ : state)
        generateForEveryEngine(lines, options);
}
BENCHMARK(BM_Logic_Referers)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Cli_Referers(benchmark::State &state)
{
    QTemporaryDir out;
    for (auto _ : state)
        state.SetIterationTime(runCli(
            state, {"referers", "--engines", "all", "--keywords", fixture().keywordFile, "--out", out.path()}, 8));
}
BENCHMARK(BM_Cli_Referers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Cli_Links(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(runCli(state, {"links", fixture().server.url("/links/")}, PageLinks));
}
BENCHMARK(BM_Cli_Links)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The engine program alone: its start, and the end of a command without a page.
void BM_Cli_StartEngineProgram(benchmark::State &state)
{
    for (auto _ : state)
        state.SetIterationTime(runCli(state, {"links", "--help"}));
}
BENCHMARK(BM_Cli_StartEngineProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The main window's harvest from the start of a search to its entries, with a page of its own;
// the seconds it took, or a negative number when it failed.
double pageHarvestSeconds(const QString &address)
{
    PageHarvest harvest([] { return std::make_unique<WebEngineBrowser>(); }, [] { return SearchOptions(); });
    QElapsedTimer timer;
    timer.start();
    QSignalSpy finished(&harvest, &PageHarvest::finished);
    harvest.start(address);
    if (!finished.wait(60000) || harvest.entries().size() != PageLinks)
        return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

// The harvest in a window that has searched before: the engine is up after the first.
void BM_Logic_PageHarvest(benchmark::State &state)
{
    const QString address = fixture().server.url("/links/");
    for (auto _ : state) {
        const double seconds = pageHarvestSeconds(address);
        if (seconds < 0)
            state.SkipWithError("the harvest did not end with every link");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_Logic_PageHarvest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The first harvest of a window, which starts the engine: this program started again with
// FirstHarvestOption runs one harvest and prints its seconds, its own start and end left out.
constexpr char FirstHarvestOption[] = "--first-harvest";

void BM_Logic_FirstPageHarvest(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess process;
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(FirstHarvestOption), fixture().server.url("/links/")});
        process.waitForFinished(120000);
        bool ok = false;
        const double seconds = process.readAllStandardOutput().trimmed().toDouble(&ok);
        if (!ok || seconds < 0)
            state.SkipWithError("the harvest did not end with every link");
        state.SetIterationTime(ok ? seconds : 0);
    }
}
BENCHMARK(BM_Logic_FirstPageHarvest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], FirstHarvestOption) == 0) {
        prepareGuiEnvironment(BenchEngine::Page);
        QApplication app(argc, argv);
        std::printf("%.6f\n", pageHarvestSeconds(QString::fromLocal8Bit(argv[2])));
        return 0;
    }
    return runGuiBenchmarks(argc, argv, BenchEngine::Page);
}
