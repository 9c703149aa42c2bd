// The eight referer generators on 100,000 keyword lines, writing their files.
#include "everyengine.h"
#include "keywordlines.h"
#include "referer/refererrun.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int LineCount = 100000;

void BM_AllEightEngines(benchmark::State &state)
{
    // The lines and the folder are made before the timed loop, so a pass covers the generators and
    // their writing. Every pass uses the same folder, which is deleted with its files at the end.
    const QStringList lines = benchKeywordLines(LineCount);
    QTemporaryDir dir;
    Referer::RunOptions options;
    options.folder = dir.path();
    // Argument 0 or 1 switches the filter.
    options.lengthFilter = state.range(0) != 0;
    for (auto _ : state)
        generateForEveryEngine(lines, options);
    state.counters["lines"] = LineCount;
}
BENCHMARK(BM_AllEightEngines)->ArgName("lengthFilter")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
