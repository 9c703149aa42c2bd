#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

// The main function of a benchmark that needs an application object.
enum class BenchEngine { None, Page };

// Windows offscreen unless a platform is given; with the page engine, also without its sandbox
// and GPU.
inline void prepareGuiEnvironment(BenchEngine engine)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (engine == BenchEngine::Page) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
}

inline int runGuiBenchmarks(int argc, char **argv, BenchEngine engine)
{
    prepareGuiEnvironment(engine);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
