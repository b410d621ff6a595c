#!/usr/bin/env bash
# Builds the record suites under AddressSanitizer in build-asan/ and runs them: a leak, a
# double free or a use after free of a sale record fails the run. The sale screen's key hold
# runs there too: a handler of F11's that outlived its work's frame fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
bash scripts/build-sanitizer.sh "$build" VORPANE_ASAN tests_registros_asan
bash scripts/build-sanitizer.sh "$build" VORPANE_ASAN tests_teclas_asan

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
"$build/tests/tests_registros_asan" --gtest_brief=1
# F11's work raising, then a window taking the focus: nothing of the key hold may outlive
# the work's frame.
ASAN_OPTIONS=$ASAN_OPTIONS:detect_stack_use_after_return=1 QT_QPA_PLATFORM=offscreen \
  "$build/tests/core/tela/tests_teclas_asan" --gtest_brief=1
