#!/bin/bash
# Builds the native benchmarks optimised and without sanitizers, and runs them all.
# Usage: scripts/bench.sh [benchmark filter regex]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TREE="$ROOT/build/bench"
"$ROOT/scripts/setup.sh" --no-win-deps
cmake -S "$ROOT" -B "$TREE" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_SANITIZE=OFF >/dev/null
cmake --build "$TREE"
for b in $(find "$TREE/tests" -maxdepth 1 -type f -name '*_bench' | sort); do
  echo "=== $(basename "$b")"
  "$b" ${1:+--benchmark_filter="$1"}
done
