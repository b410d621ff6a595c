#pragma once
// Runs a piece of test code with gtest's failure reporter replaced and returns the failures
// it reported, so tests of test helpers can check every failure, not only the first.
#include <QtCore/QStringList>
#include <functional>

QStringList FailuresOf(const std::function<void()>& codigo);
// True when some failure's message contains the text.
bool AnyContains(const QStringList& falhas, const QString& texto);
