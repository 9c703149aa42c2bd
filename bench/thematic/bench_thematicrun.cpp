// A depth-3 thematic search through the real engine against the local search engine, with the
// real pauses: the whole run, the time spent in the pauses and the rest (the engine, the pages,
// the logic).
#include "webengine/webenginebrowser.h"
#include "searchenginesite.h"
#include "thematic/searchdriver.h"

#include "guibenchmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int Depth = 3;

void BM_DepthThreeRun(benchmark::State &state)
{
    SearchEngineSite site;
    qputenv("SITELARK_SEARCH_START_URL", site.url().toUtf8());
    SearchDriver driver([] { return std::make_unique<WebEngineBrowser>(); });
    // The real pause, timed from outside.
    double paused = 0;
    driver.setPause([&paused](int milliseconds) {
        QElapsedTimer timer;
        timer.start();
        SearchDriver::realPause(milliseconds);
        paused += double(timer.nsecsElapsed()) / 1e9;
    });
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        try {
            driver.Work({true, QStringLiteral("сайты о саде"), Depth, 100 / Depth});
        } catch (const Error &e) {
            state.SkipWithError(e.what());
            break;
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        total += seconds;
        state.SetIterationTime(seconds);
        if (driver.workingList().size() != 2 * (Depth + 1))
            state.SkipWithError("wrong number of sites");
    }
    const double n = double(state.iterations());
    state.counters["run_s"] = total / n;
    state.counters["pauses_s"] = paused / n;
    state.counters["rest_s"] = (total - paused) / n;
    state.counters["rest_pct"] = 100 * (total - paused) / total;
}

} // namespace

BENCHMARK(BM_DepthThreeRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("SITELARK_SITE_URL", "");
    return runGuiBenchmarks(argc, argv, BenchEngine::Page);
}
