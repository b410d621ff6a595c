#!/usr/bin/env bash
# Configures (once) and builds into build/: every target, or only the targets named
# (./run.sh builds just the program and its tools).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VORPANE_BUILD:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORPANE_UNITY=ON
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
