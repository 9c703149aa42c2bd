// The mask finder on two links of 10,000 characters: the logic, and "Определить" in the window
// with the colouring of both boxes.
#include "tools/ui/mask1.h"
#include "tools/maskfinder.h"

#include "guibenchmain.h"

#include <QApplication>
#include <QPushButton>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

// Two links of one site that share many short stretches: the worst case for the rule's searches.
std::pair<QString, QString> links()
{
    QString a = QStringLiteral("http://site.test/"), b = a;
    for (int i = 0; a.size() < 10000; ++i) {
        a += QString::number(i * 7919 % 10007) + u'/';
        b += QString::number(i * 6007 % 10009) + u'-';
    }
    return {a.left(10000), b.left(10000)};
}

void BM_CommonParts(benchmark::State &state)
{
    const auto [a, b] = links();
    qsizetype parts = 0;
    for (auto _ : state) {
        const QStringList found = MaskFinder::commonParts(a, b);
        parts = found.size();
        benchmark::DoNotOptimize(MaskFinder::colouredRanges(a, found));
        benchmark::DoNotOptimize(MaskFinder::colouredRanges(b, found));
    }
    state.counters["parts"] = double(parts);
}
BENCHMARK(BM_CommonParts)->Unit(benchmark::kMillisecond);

void BM_Determine(benchmark::State &state)
{
    const auto [a, b] = links();
    TForm2 form;
    for (auto _ : state) {
        state.PauseTiming();
        form.findChild<QTextEdit *>("RichEdit1")->setPlainText(a);
        form.findChild<QTextEdit *>("RichEdit2")->setPlainText(b);
        state.ResumeTiming();
        form.findChild<QPushButton *>("Button1")->click();
    }
}
BENCHMARK(BM_Determine)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, BenchEngine::None);
}
