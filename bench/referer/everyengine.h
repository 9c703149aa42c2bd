#pragma once

#include "referer/generatorrun.h"

#include <QStringList>
#include <benchmark/benchmark.h>

// One run of the eight generators over the lines, as the window makes it.
inline void generateForEveryEngine(const QStringList &lines, const Referer::RunOptions &options)
{
    Referer::Run run(lines);
    Referer::Run::Hooks hooks;
    hooks.logged = [](const QString &log) { benchmark::DoNotOptimize(log); };
    run.generate({Referer::AllEngines.begin(), Referer::AllEngines.end()}, options, hooks);
}
