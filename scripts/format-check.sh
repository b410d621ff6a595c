#!/usr/bin/env bash
# Fails, naming the files, when a tracked C or C++ source does not follow .clang-format:
# layout is the formatter's, so a change never carries a reformatting of lines it did not
# mean to touch. `git ls-files ... | xargs clang-format -i` mends them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t fora < <(git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 -P "$(nproc)" -n 50 \
  clang-format --dry-run 2>&1 | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#fora[@]} -gt 0 ]; then
  printf '%s\n' "${fora[@]}"
  echo "format-check: ${#fora[@]} file(s) differ from .clang-format (clang-format -i mends them)"
  exit 1
fi
