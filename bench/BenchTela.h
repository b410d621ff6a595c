#pragma once
// The main of a benchmark that shows windows: an offscreen application around the run, and
// the caller's windows and the process-wide objects freed before it goes.
#include "core/config/Contexto.h"

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

inline int ExecutaComTela(int argc, char** argv, const std::function<void()>& liberaTelas)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    liberaTelas();
    Contexto().Libera();
    return 0;
}

} // namespace bench
