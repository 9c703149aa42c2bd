// Throughput of UrlEncode and UrlDecode on 100 MB of mixed Cyrillic and ASCII text: the forms that
// return a fresh array, the forms that append into a buffer reused from run to run, and memcpy into
// a reused buffer of the same size as the ceiling.
#include "base/urlcodec.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr qsizetype TargetSize = 100 * 1000 * 1000;

// UTF-8 text of about 100 MB: Russian and English words, digits, spaces and query signs.
QByteArray mixedText()
{
    const QByteArray words[] = {
        QString::fromUtf8("купить ").toUtf8(),
        "seo ",
        QString::fromUtf8("окна ").toUtf8(),
        "tools ",
        QString::fromUtf8("Москва ").toUtf8(),
        "2012 ",
        "q=1&p=2 ",
        QString::fromUtf8("недорого, ").toUtf8(),
        "www.example.com/path ",
        QString::fromUtf8("ёлка-палка ").toUtf8(),
    };
    QByteArray text;
    text.reserve(TargetSize + 64);
    for (size_t i = 0; text.size() < TargetSize; i = (i * 7 + 3) % std::size(words))
        text += words[i];
    return text;
}

const QByteArray &input()
{
    static const QByteArray text = mixedText();
    return text;
}

const QByteArray &encodedInput()
{
    static const QByteArray text = UrlEncode(input(), 1).left(TargetSize);
    return text;
}

void BM_UrlEncode(benchmark::State &state)
{
    const QByteArray &text = input();
    for (auto _ : state)
        benchmark::DoNotOptimize(UrlEncode(text, qint8(state.range(0))));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_UrlEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UrlDecode(benchmark::State &state)
{
    const QByteArray &text = encodedInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(UrlDecode(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_UrlDecode)->Unit(benchmark::kMillisecond);

void BM_UrlEncodeAppend(benchmark::State &state)
{
    const QByteArray &text = input();
    QByteArray buffer;
    for (auto _ : state) {
        buffer.truncate(0);
        UrlEncodeAppend(text, qint8(state.range(0)), buffer);
        benchmark::DoNotOptimize(buffer.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_UrlEncodeAppend)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UrlDecodeAppend(benchmark::State &state)
{
    const QByteArray &text = encodedInput();
    QByteArray buffer;
    for (auto _ : state) {
        buffer.truncate(0);
        UrlDecodeAppend(text, buffer);
        benchmark::DoNotOptimize(buffer.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_UrlDecodeAppend)->Unit(benchmark::kMillisecond);

void BM_MemcpyReused(benchmark::State &state)
{
    const QByteArray &text = input();
    QByteArray buffer(text.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(buffer.data(), text.constData(), size_t(text.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_MemcpyReused)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
