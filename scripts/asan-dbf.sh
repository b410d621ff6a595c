#!/usr/bin/env bash
# The table layer's damaged-file run (tables, indexes, the undo journal), the register
# file's reader on damaged lines and the DAV files' import of damaged files, in build-asan/
# under AddressSanitizer and UndefinedBehaviorSanitizer: a read past a file, a leak or undefined
# behaviour on any of the seeded damages fails. With clang, the libFuzzer entries then run a
# bounded, seeded batch each.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
bash scripts/build-sanitizer.sh "$build" VORPANE_ASAN tests_dbf_asan
bash scripts/build-sanitizer.sh "$build" VORPANE_ASAN tests_cadastros_asan
bash scripts/build-sanitizer.sh "$build" VORPANE_ASAN tests_davs_asan

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build/tests/data/dbf/tests_dbf_asan" --gtest_brief=1
# The back office's register file read from damaged lines.
"$build/tests/data/integracao/tests_cadastros_asan" --gtest_brief=1
# DAV files damaged byte by byte through the sale screen's import step.
"$build/tests/fiscal/tests_davs_asan" --gtest_brief=1

if command -v clang++ >/dev/null; then
  cmake --build "$build" --target fuzz_dbf fuzz_dav
  "$build/tests/data/dbf/entrada_fuzz_dbf" -seed=60 -runs=200 -max_len=64 2>&1 | tail -n 3
  "$build/tests/data/dbf/jornal_fuzz_dbf" -seed=61 -runs=100000 -max_len=512 2>&1 | tail -n 3
  "$build/tests/fiscal/entrada_fuzz_dav" -seed=62 -runs=40000 -max_len=512 2>&1 | tail -n 3
fi
