#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <sys/resource.h>
#include <vector>

// Whole-process timing for the crawl benchmarks.
namespace ProcessTime {

inline double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Wall-clock seconds of the process run to its end (-1 when it did not end, or failed); its
// processor seconds are added to cpu.
inline double seconds(const QString &program, const QStringList &arguments, const QString &folder, double &cpu)
{
    const double cpuBefore = childCpuSeconds();
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(1800000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    const double wall = clock.nsecsElapsed() / 1e9;
    cpu += childCpuSeconds() - cpuBefore;
    return wall;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace ProcessTime
