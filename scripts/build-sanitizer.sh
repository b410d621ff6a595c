#!/usr/bin/env bash
# Configures (once) a Debug build with one sanitizer option on and builds one target.
# Usage: build-sanitizer.sh BUILD_DIR CMAKE_OPTION TARGET
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 option=$2 target=$3
if [ ! -f "$build/build.ninja" ]; then
  # Line tables are all a sanitizer's report reads (functions, files and lines); full
  # debug information made the unoptimised objects several times larger to write and link.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVORPANE_UNITY=ON "-D$option=ON"
fi
cmake --build "$build" -j "$(nproc)" --target "$target"
