#pragma once
// The main of a benchmark without windows: a core application around the run.
#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

namespace bench {

inline int ExecutaSemTela(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
