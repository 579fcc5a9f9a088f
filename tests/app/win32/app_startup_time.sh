#!/bin/bash
# How long the player waits at launch: the program is started several times, its prologue
# is clicked away as soon as frames run, and its log's own lines give the milliseconds from
# launch to the first presented frame and to the title screen. The median of the runs must
# stay within the bounds (ZV_FIRST_FRAME_LIMIT_MS and ZV_TITLE_LIMIT_MS override them).
# Most of a start under Wine is Wine's own (its OpenGL driver, the device) and grows fast
# with the machine's load: on 8 cores the first frame came after 2.6-3.8 s at a load of 6,
# after 5-9 s at a load of 13, so the bounds leave room for a loaded machine and still
# refuse the 12-20 s starts the program once had.
# Usage: app_startup_time.sh <win build tree> <zvgame.exe> <input_helper.exe> <artefacts folder>
source "$(dirname "$0")/game_harness.sh" app_startup_time "$@"

RUNS="${ZV_STARTUP_RUNS:-3}"
FIRST_FRAME_LIMIT="${ZV_FIRST_FRAME_LIMIT_MS:-10000}"
TITLE_LIMIT="${ZV_TITLE_LIMIT_MS:-12000}"

# The milliseconds of a start-up line of the log ("... (起動から N ms)"), empty while it
# has none.
logged_ms() {
  iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" 2>/dev/null | tr -d '\r' | grep "$1" | head -1 |
    sed -n 's/.*(起動から \([0-9]*\) ms).*/\1/p'
}
title_logged() { [ -n "$(logged_ms タイトル画面を表示しました)" ]; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

FIRST_FRAMES=""
TITLES=""
for run in $(seq "$RUNS"); do
  game_start
  game_window 150
  # A click skips the prologue. It is handed over at once, press and release, so that it
  # waits in the window's queue for the first frame, which counts it: the title comes a
  # frame later, as for a player who clicks while the window is still black. Clicks go on
  # until the log has the title.
  skipped() {
    title_logged && return 0
    helper quick 300 650 > /dev/null 2>&1
    title_logged
  }
  wait_until 90 skipped || fail "run $run: the log has no title line"
  FIRST="$(logged_ms 最初の画面を表示しました)"
  TITLE="$(logged_ms タイトル画面を表示しました)"
  [ -n "$FIRST" ] || fail "run $run: the log has no first-frame line"
  [ "$FIRST" -le "$TITLE" ] || fail "run $run: the title ($TITLE ms) before the first frame ($FIRST ms)"
  say "run $run: first frame after $FIRST ms, title after $TITLE ms"
  FIRST_FRAMES="$FIRST_FRAMES $FIRST"
  TITLES="$TITLES $TITLE"
  # What the title shows once it is up: the painted harbour, its sea at the lower left.
  shot "title-$run"
  [ "$(identify -format '%k' "$SHOT")" -gt 200 ] || fail "run $run: the title screen is not drawn"
  key_until_dialog escape 60 > /dev/null
  helper answer ok || fail "the quit question did not take OK"
  CODE="$(game_wait_exit 60)"
  [ "$CODE" = 0 ] || fail "exit code $CODE"
  check_log_clean
done

FIRST_MEDIAN="$(echo $FIRST_FRAMES | tr ' ' '\n' | median)"
TITLE_MEDIAN="$(echo $TITLES | tr ' ' '\n' | median)"
say "median of $RUNS runs: first frame $FIRST_MEDIAN ms (at most $FIRST_FRAME_LIMIT), title $TITLE_MEDIAN ms (at most $TITLE_LIMIT)"
[ "$FIRST_MEDIAN" -le "$FIRST_FRAME_LIMIT" ] || fail "the first frame came after $FIRST_MEDIAN ms"
[ "$TITLE_MEDIAN" -le "$TITLE_LIMIT" ] || fail "the title came after $TITLE_MEDIAN ms"
say "ok"
