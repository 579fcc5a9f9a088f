#!/bin/bash
# Shell functions for tests that record the monitor of the test environment's sound sink
# while a Windows program plays: sourced, not run. The recording is raw signed 16-bit mono
# at 44100 Hz. Callers set ROOT (the repository), TREE (the Windows build tree) and define
# fail() before using them.
SINK_RATE=44100
SINK_RAW=(-t raw -r "$SINK_RATE" -e signed-integer -b 16 -c 1)
SINK_PAREC=""

# Joins the tree's own sound server (not the user's) and checks it answers.
sink_connect() {
  eval "$("$ROOT/scripts/wine-run.sh" --tree "$TREE" --env)"
  [ -n "${PULSE_SERVER:-}" ] || fail "the test environment names no sound server"
  pactl info >/dev/null 2>&1 || fail "no sound server at $PULSE_SERVER (is the environment started?)"
  SINK="$(pactl get-default-sink 2>/dev/null)"
  [ -n "$SINK" ] || fail "the sound server has no default sink"
}

# Starts recording into the file and returns once the server sees the recording.
sink_start_recording() {
  local recording="$1"
  mkdir -p "$(dirname "$recording")"
  parec -d "$SINK.monitor" --raw --format=s16le --rate="$SINK_RATE" --channels=1 --latency-msec=50 \
    >"$recording" 2>"$recording.log" &
  SINK_PAREC=$!
  for _ in $(seq 100); do
    [ -n "$(pactl list short source-outputs 2>/dev/null)" ] && break
    kill -0 "$SINK_PAREC" 2>/dev/null || fail "parec ended at once: $(cat "$recording.log")"
    sleep 0.05
  done
  [ -n "$(pactl list short source-outputs 2>/dev/null)" ] || fail "the recording did not connect"
  sleep 0.3
}

# Lets the server's own latency pass, then ends the recording.
sink_stop_recording() {
  sleep 0.5
  [ -n "$SINK_PAREC" ] && kill "$SINK_PAREC" 2>/dev/null
  [ -n "$SINK_PAREC" ] && wait "$SINK_PAREC" 2>/dev/null
  SINK_PAREC=""
}

# Seconds of a raw recording.
sink_seconds() { awk -v b="$(stat -c %s "$1" 2>/dev/null || echo 0)" -v r="$SINK_RATE" 'BEGIN { print b / 2 / r }'; }
