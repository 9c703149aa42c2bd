#pragma once

#include "referer/refererrun.h"

#include <QStringList>
#include <benchmark/benchmark.h>

// One run of the eight generators over the lines, one engine's log at a time, as the window
// takes it.
inline void generateForEveryEngine(const QStringList &lines, const Referer::RunOptions &options)
{
    const Referer::KeywordList keywords(lines);
    for (Referer::Engine engine : Referer::AllEngines) {
        QString log;
        Referer::GenRefs(engine, keywords, options, log);
        benchmark::DoNotOptimize(log);
    }
}
