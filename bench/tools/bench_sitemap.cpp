// The sitemap parser on a 50,000-entry sitemap (about 10 MB): the scan alone, and from pressing
// "Поиск" to the filled list with the sitemap served plain, gzip-compressed and on one single line.
#include "gzipdata.h"
#include "localserver.h"
#include "scripteddialogs.h"
#include "tools/ui/parxml.h"
#include "tools/sitemapscan.h"
#include "widgets/linklistwidget.h"

#include "guibenchmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

constexpr int EntryCount = 50000;

// lineEnd follows every tag line: "\r\n" gives six lines per entry, and an empty one puts the
// whole document on a single line. The running number keeps each address distinct, while the
// sections repeat after 97.
QByteArray sitemap(const QByteArray &lineEnd)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + lineEnd
        + "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">" + lineEnd;
    for (int i = 0; i < EntryCount; ++i)
        xml += "<url>" + lineEnd + "<loc>http://www.site-of-the-benchmark.example/catalogue/section-"
            + QByteArray::number(i % 97) + "/product-page-" + QByteArray::number(i) + ".html</loc>" + lineEnd
            + "<lastmod>2024-01-01T00:00:00+00:00</lastmod>" + lineEnd + "<changefreq>weekly</changefreq>" + lineEnd
            + "<priority>0.5</priority>" + lineEnd + "</url>" + lineEnd;
    return xml + "</urlset>" + lineEnd;
}

// Served with a known length, so the server does not compress it on its own.
void serve(LocalServer &server, const std::string &path, const QByteArray &bytes)
{
    // The handler outlives this call and its lambdas get copied, so they share one body through
    // the pointer instead of copying megabytes.
    const auto body = std::make_shared<std::string>(bytes.toStdString());
    server.server().Get(path, [body](const httplib::Request &, httplib::Response &res) {
        res.set_content_provider(body->size(), "application/xml",
                                 [body](size_t offset, size_t length, httplib::DataSink &sink) {
                                     // One call writes at most 1 MiB (1 << 20); the server calls
                                     // again with a larger offset until body->size() is reached,
                                     // so a body of about 10 MB takes around ten calls.
                                     return sink.write(body->data() + offset, std::min<size_t>(length, 1 << 20));
                                 });
    });
}

struct Fixture
{
    // Initialised before the constructor's body runs, which serves it both as it is and
    // compressed. BM_Scan reads the same bytes.
    QByteArray plain = sitemap("\r\n");
    LocalServer server;
    Fixture()
    {
        serve(server, "/sitemap.xml", plain);
        serve(server, "/sitemap.xml.gz", GzipData::compress(plain));
        serve(server, "/line.xml", sitemap(""));
    }
};

Fixture &fixture()
{
    // Built at the first call and kept until the process ends, so the benchmarks share one server
    // and one set of sitemaps. Both callers make that first call before their timed loop.
    static Fixture instance;
    return instance;
}

void BM_Scan(benchmark::State &state)
{
    const QByteArray &bytes = fixture().plain;
    qsizetype found = 0;
    for (auto _ : state)
        found = SitemapScan::entries(bytes).size();
    if (found != EntryCount)
        state.SkipWithError("wrong number of entries");
    // Total bytes over all iterations, from which the library works out the throughput.
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);

// Only click() is measured, so the search has to be finished when it returns. UseManualTime in the
// registrations makes the library take the figure from SetIterationTime.
void BM_SearchToList(benchmark::State &state, const char *path)
{
    ScriptedDialogs dialogs;
    TForm3 form;
    form.show();
    auto *list = form.findChild<LinkListWidget *>("ListBox1");
    form.findChild<QLineEdit *>("Edit1")->setText(fixture().server.url(QString::fromLatin1(path)));
    QPushButton *search = form.findChild<QPushButton *>("Button1");
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        search->click();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        QCoreApplication::processEvents(); // painting, outside the figure
    }
    // Checked once after the last run: ten searches must leave 50,000 entries and not 500,000, so
    // each has to replace the list of the one before. A message shown in any run fails the
    // benchmark too.
    if (list->count() != EntryCount || !dialogs.messages.isEmpty())
        state.SkipWithError("the list was not filled");
}
BENCHMARK_CAPTURE(BM_SearchToList, plain, "/sitemap.xml")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SearchToList, gzip, "/sitemap.xml.gz")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SearchToList, oneLine, "/line.xml")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, BenchEngine::None);
}
