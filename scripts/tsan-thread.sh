#!/usr/bin/env bash
# Builds the item-sale thread suite under ThreadSanitizer in build-tsan/ and runs it: a data
# race between the worker and the user-interface thread fails the run. Qt itself is not
# instrumented, so races reported inside Qt's own code are suppressed (tsan-qt.supp).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-tsan
bash scripts/build-sanitizer.sh "$build" VORPANE_TSAN tests_thread_tsan

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-qt.supp"
QT_QPA_PLATFORM=offscreen "$build/tests/tests_thread_tsan" --gtest_brief=1
