#!/bin/bash
# Builds everything and runs every test: the native tree (Linux, ASan/UBSan), a small
# native tree of the threaded media code under ThreadSanitizer, and the Windows tree
# (mingw-w64, run under Wine). Installs what is missing first.
# Exits non-zero when anything fails. Extra arguments go to every ctest run
# (for example -L display, -LE sound, -R model_).
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
JOBS="${ZV_JOBS:-$(nproc)}"
NATIVE="${ZV_NATIVE_TREE:-$ROOT/build/native}"
TSAN="${ZV_TSAN_TREE:-$ROOT/build/tsan}"
WIN="${ZV_WIN_TREE:-$ROOT/build/win}"
start=$(date +%s)

"$ROOT/scripts/setup.sh" || { echo "test: set-up failed"; exit 1; }

status=0
summary=()
# Where the time goes, phase by phase, for the closing summary.
phases=("set-up $(( $(date +%s) - start )) s")
phase_start=$(date +%s)
phase_done() { local now; now=$(date +%s); phases+=("$1 $((now - phase_start)) s"); phase_start=$now; }

run_tree() {
  local name="$1" tree="$2" configure="$3"
  echo "=== $name: configure and build ($tree)"
  if ! "$configure" "$tree" >"$tree.configure.log" 2>&1; then
    mkdir -p "$tree"; cat "$tree.configure.log"
    echo "test: $name configure failed"; status=1; summary+=("$name: configure failed"); return
  fi
  if ! cmake --build "$tree" -j "$JOBS"; then
    echo "test: $name build failed"; status=1; summary+=("$name: build failed"); phase_done "$name build"; return
  fi
  phase_done "$name build"
  echo "=== $name: tests"
  local out="$tree/ctest.log"
  # Under Wine a test program now and then fails within its first second and passes when
  # run again (twice in some twenty full runs, once on CI with no output at all): there a
  # failed test runs once more, and the summary names every test that needed it.
  local retry=()
  if [ "$name" = win ]; then retry=(--repeat until-pass:2); fi
  ctest --test-dir "$tree" -j "$JOBS" --output-on-failure "${retry[@]}" "${@:4}" 2>&1 | tee "$out"
  local rc=${PIPESTATUS[0]}
  if [ "$rc" != 0 ]; then status=1; fi
  summary+=("$name: $(grep -E 'tests passed|No tests were found' "$out" | tail -1)")
  local again
  again="$(sed -n 's/^ *[0-9]*\/*[0-9]* *Test *#[0-9]*: \([^ ]*\) .*\*\*\*.*/\1/p' "$out" | sort -u | tr '\n' ' ')"
  if [ -n "$again" ]; then summary+=("$name: failed at least once (output above): $again"); fi
  phase_done "$name tests"
}

# The code whose threads meet (a movie's decode thread and the main thread, stream sounds'
# refills beside play and stop) under ThreadSanitizer: a small native tree of its own with
# only the movie and stream-sound tests.
configure_tsan() { "$ROOT/scripts/configure-native.sh" "$1" -DZV_THREAD_SANITIZER=ON; }

mkdir -p "$ROOT/build"
# Each display lane runs the tests that need a display, a game session among them, one
# after another, beside the other tests: one lane for each few cores. Two lanes on two
# busy cores halve the lanes' chain, but there the sessions' frames and the timed display
# tests fell behind their limits (a frame time not logged within 30 s, a title not shown,
# a present's median gap of 88 ms against 64). Eight cores carry three lanes: the Windows
# tests took 523 s instead of 608 s with two, every session well inside its limits.
if [ -z "${ZV_DISPLAY_LANES:-}" ]; then
  if [ "$JOBS" -ge 8 ]; then export ZV_DISPLAY_LANES=3
  elif [ "$JOBS" -ge 4 ]; then export ZV_DISPLAY_LANES=2
  else export ZV_DISPLAY_LANES=1; fi
fi
# The Windows tests' Wine prefixes (a wineboot for lane 0, a copy for each display lane)
# are made beside the native build, which needs none of them: made by the tests' own start,
# they held every Windows test back for half a minute. That start then finds them ready
# and only starts the servers.
mkdir -p "$WIN"
( "$ROOT/scripts/wine-run.sh" --tree "$WIN" --start --lanes $((ZV_DISPLAY_LANES + 1))
  "$ROOT/scripts/wine-run.sh" --tree "$WIN" --stop ) >"$WIN.prefix.log" 2>&1 &
prefixes=$!
# The trees build and test one after another. The native build was tried beside the
# Windows tests at idle priority (SCHED_IDLE), on the cores their display lane leaves
# free: on two cores it slowed that lane by 8%, the stress map's median frame from 13 to
# 17 ms, and a sound recording that must run alone failed once, for a run 1% shorter.
run_tree native "$NATIVE" "$ROOT/scripts/configure-native.sh" "$@"
run_tree tsan "$TSAN" configure_tsan "$@"
# The Windows tree's end-to-end game must end with the native tree's bytes: after a full
# native run above, a missing native hash is a failure, not a skipped comparison.
if [ $# = 0 ]; then export ZV_REQUIRE_NATIVE_HASH=1; fi
wait "$prefixes" || echo "test: the Wine prefixes were not made ahead (see $WIN.prefix.log); the tests make them"
run_tree win "$WIN" "$ROOT/scripts/configure-win.sh" "$@"
# Never leave the test environment's servers behind, even after an interrupted run.
"$ROOT/scripts/wine-run.sh" --tree "$WIN" --stop

echo "=== summary ($(( $(date +%s) - start )) s on $(nproc) cores)"
for line in "${summary[@]}"; do echo "$line"; done
echo "time: $(IFS=,; echo "${phases[*]}" | sed 's/,/, /g')"
exit $status
