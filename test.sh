#!/usr/bin/env bash
# Sets up, builds and runs every test. Starts a private Firebird server on 127.0.0.1
# for the server tests and stops it on every exit path.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup.sh
# An include that crosses the rooms' table fails the run before anything is built.
python3 scripts/layering.py
# So does a source whose layout differs from .clang-format.
bash scripts/format-check.sh
bash scripts/build.sh
echo "test.sh: set-up and build took ${SECONDS} s"

run=$(mktemp -d /tmp/vorpane-test.XXXXXX)
cleanup() { bash scripts/fbserver.sh stop "$run/fb" || true; rm -rf "$run"; }
trap cleanup EXIT INT TERM
bash scripts/fbserver.sh start "$run/fb"
# shellcheck disable=SC1091
. "$run/fb/env"
export VORPANE_TEST_REQUIRE_SERVER=1
if [ "$(id -u)" -ne 0 ]; then
  export FIREBIRD_LOCK="$run/lock"
  mkdir -p "$FIREBIRD_LOCK"
fi

set +e
# Twice the cores: many tests spend their time waiting on a child till, a peer or the
# database, and every wait in them is on a condition, not a fixed time.
(cd build && ctest --output-on-failure -j "$(( $(nproc) * 2 ))" --timeout 600)
code=$?
echo "test.sh: the test suite ended at ${SECONDS} s"
# The sale records once more under AddressSanitizer: a leak or a double free fails the run.
bash scripts/asan-registros.sh || { [ "$code" -ne 0 ] || code=1; }
# The table files' damaged-file run under the same sanitizers (and libFuzzer with clang).
bash scripts/asan-dbf.sh || { [ "$code" -ne 0 ] || code=1; }
# The item-sale thread's suite under ThreadSanitizer: a race with the worker fails the run.
bash scripts/tsan-thread.sh || { [ "$code" -ne 0 ] || code=1; }
set -e
echo "test.sh: the sanitizer runs ended at ${SECONDS} s"
exit $code
