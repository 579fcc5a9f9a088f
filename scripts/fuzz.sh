#!/bin/bash
# Long fuzzing runs of the file readers with libFuzzer (clang, ASan/UBSan).
# Usage: scripts/fuzz.sh [seconds per target, default 600] [target names...]
# Targets are tests/fuzz/fuzz_<name>.cpp; each starts from its seed corpus in
# tests/fuzz/corpus/<name>/ and keeps what it finds in build/fuzz/corpus/<name>/.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SECONDS_EACH="${1:-600}"; shift || true
TREE="$ROOT/build/fuzz"
"$ROOT/scripts/setup.sh" --no-win-deps
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$TREE" -G Ninja -DZV_LIBFUZZER=ON -DBUILD_TESTING=OFF \
  -DZV_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
names=("$@")
if [ ${#names[@]} = 0 ]; then
  for f in "$ROOT"/tests/fuzz/fuzz_*.cpp; do n="$(basename "$f" .cpp)"; names+=("${n#fuzz_}"); done
fi
targets=(); for n in "${names[@]}"; do targets+=("fuzz_$n"); done
cmake --build "$TREE" --target "${targets[@]}"
rc=0
for n in "${names[@]}"; do
  mkdir -p "$TREE/corpus/$n" "$TREE/crashes/$n"
  echo "=== fuzz_$n for $SECONDS_EACH s"
  if ! "$TREE/tests/fuzz/fuzz_$n" -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
        -artifact_prefix="$TREE/crashes/$n/" "$TREE/corpus/$n" "$ROOT/tests/fuzz/corpus/$n"; then
    echo "fuzz_$n: FAILED (artifacts in $TREE/crashes/$n)"; rc=1
  fi
done
exit $rc
