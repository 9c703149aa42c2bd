// The harvest logic on 100,000 link records: classification, sort-and-unique and all filters.
#include "linkfinder/harvest.h"

#include <benchmark/benchmark.h>

namespace {

// The page address given to the harvest; the internal addresses made below are on its host.
const QString field = QStringLiteral("http://www.example-site.com/");

// n records in document order; `distinct` different addresses (repeated in turn, some in other
// letter case), 80% internal, a tenth nofollow, a twentieth red.
QList<LinkRecord> records(int n, int distinct)
{
    QList<LinkRecord> list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Everything but the letter case depends on k, so records with equal k are repeats of one
        // link. With 20000 distinct addresses, each occurs five times in 100000 records.
        const int k = i % distinct;
        QString address = k % 5 == 4
            ? QStringLiteral("http://partner%1.example.org/offer/%2.html").arg(k % 97).arg(k)
            : QStringLiteral("http://www.example-site.com/catalog/section-%1/item-%2.html").arg(k % 211).arg(k);
        // k = 7, 27, 47 and so on: never a partner address, since those have k % 5 == 4. The "#"
        // is what the exclusion filter below looks for.
        if (k % 20 == 7)
            address += QStringLiteral("#reviews");
        // The first round of addresses keeps its case, and only repeats are changed: with 20000
        // distinct, record 20001 is record 1 in capitals. With 100000 distinct there are no
        // repeats and so no capitals.
        if (i >= distinct && i % 3 == 0)
            address = address.toUpper();
        list.append({address, k % 10 == 3 ? QStringLiteral("nofollow") : QString()});
    }
    return list;
}

// Builds the records once, outside the timed loop, and harvests them anew in each pass.
void harvest(benchmark::State &state, const QLocale &locale, bool filters)
{
    const QList<LinkRecord> input = records(100000, int(state.range(0)));
    SearchOptions options;
    // The mask and exclusion texts are set in either case; the flags alone tell the two kinds of
    // run apart.
    options.internalOnly = filters;
    options.useMask = filters;
    options.mask = QStringLiteral("/catalog/");
    options.useExclusion = filters;
    options.exclusion = QStringLiteral("#");
    qsizetype kept = 0;
    for (auto _ : state) {
        // A fresh list each pass, so no pass starts with the entries or the memory of the one
        // before; freeing it is part of the measured time.
        QList<LinkEntry> list;
        Harvest::harvest(list, input, field, options, locale);
        kept = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["entries"] = double(kept);
}

void BM_Harvest_AllFilters_ru(benchmark::State &state)
{
    harvest(state, QLocale(QLocale::Russian, QLocale::Russia), true);
}
void BM_Harvest_NoFilters_ru(benchmark::State &state)
{
    harvest(state, QLocale(QLocale::Russian, QLocale::Russia), false);
}
// The same records and filters as the Russian run, so the difference between the two is the cost
// of the locale.
void BM_Harvest_AllFilters_C(benchmark::State &state)
{
    harvest(state, QLocale::c(), true);
}

} // namespace

// Argument: how many different addresses the 100,000 records hold.
BENCHMARK(BM_Harvest_AllFilters_ru)->Arg(100000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Harvest_NoFilters_ru)->Arg(100000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Harvest_AllFilters_C)->Arg(100000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
