/*
 * Collects the messages of the gtest failures a piece of code reports, keeping them out of the
 * running test's own result.
 */
#include "Failures.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

QStringList FailuresOf(const std::function<void()>& codigo)
{
    ::testing::TestPartResultArray resultados;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &resultados);
        // The enclosing block ends the interception before the results are read, so later failures
        // are reported normally.
        codigo();
    }
    QStringList falhas;
    for (int i = 0; i < resultados.size(); ++i)
        if (resultados.GetTestPartResult(i).failed())
            falhas << QString::fromUtf8(resultados.GetTestPartResult(i).message());
    return falhas;
}

bool AnyContains(const QStringList& falhas, const QString& texto)
{
    for (const auto& f : falhas)
        if (f.contains(texto))
            return true;
    return false;
}
