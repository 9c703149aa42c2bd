// The two reductions of the thematic search on a working list of 20,000 entries: the removal of
// repeats and the reduction to one address per site, together as the harvest runs them.
#include "thematic/resultlinks.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

constexpr int Entries = 20000;

// Result-page addresses: sites with several pages, repeats in other letter cases, "www." twins,
// secure addresses; distinctSites sites in all.
QStringList workingList(int distinctSites)
{
    QRandomGenerator random(42);
    QStringList list;
    list.reserve(Entries);
    for (int i = 0; i < Entries; ++i) {
        const QString host = QStringLiteral("site-%1.example.ru").arg(random.bounded(distinctSites));
        switch (random.bounded(6)) {
        case 0: list << QStringLiteral("http://www.") + host + QStringLiteral("/"); break;
        case 1: list << QStringLiteral("https://") + host + QStringLiteral("/catalog/item-%1.html").arg(i); break;
        case 2: list << QStringLiteral("http://") + host.toUpper() + QStringLiteral("/"); break;
        default:
            list << QStringLiteral("http://") + host + QStringLiteral("/page/%1?from=search").arg(random.bounded(50));
        }
    }
    return list;
}

void BM_Reductions(benchmark::State &state)
{
    const QStringList input = workingList(int(state.range(0)));
    qsizetype left = 0;
    for (auto _ : state) {
        QStringList list = input;
        ResultLinks::removeRepeats(list);
        ResultLinks::DelDupLinks(list);
        left = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["entries"] = Entries;
    state.counters["left"] = double(left);
}

} // namespace

// 2,000 sites with ten addresses each; 20,000 sites with one each.
BENCHMARK(BM_Reductions)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
