#!/usr/bin/env bash
# Configures (once) and builds the till, its tests and benchmarks into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VORPANE_BUILD:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$build" -j "$(nproc)"
