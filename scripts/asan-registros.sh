#!/usr/bin/env bash
# Builds the record suites under AddressSanitizer in build-asan/ and runs them: a leak, a
# double free or a use after free of a sale record fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
bash scripts/build-sanitizer.sh "$build" VORPANE_ASAN tests_registros_asan

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
"$build/tests/tests_registros_asan" --gtest_brief=1
