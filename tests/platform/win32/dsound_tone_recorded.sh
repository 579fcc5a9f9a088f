#!/bin/bash
# Records the monitor of the test environment's sound sink while a Windows program plays a
# 1 kHz tone through DirectSound, and checks the recording: the tone arrived, about as long
# and as loud as it was played, with nearly all its energy around 1 kHz. Fails if nothing
# reaches the sink. The recording is kept (raw, signed 16-bit mono, 44100 Hz).
# Usage: dsound_tone_recorded.sh <win build tree> <dsound_tone.exe> <recording out>
set -uo pipefail
TREE="$1"; PROGRAM="$2"; RECORDING="$3"
ROOT="$(cd "$(dirname "$0")/../../.." && pwd)"
RUN="$ROOT/scripts/wine-run.sh"
fail() {
  [ -n "${SINK_PAREC:-}" ] && kill "$SINK_PAREC" 2>/dev/null
  echo "dsound_tone_recorded: $*" >&2
  exit 1
}
# shellcheck source=sink_recording.sh
. "$ROOT/tests/platform/win32/sink_recording.sh"
RAW=("${SINK_RAW[@]}")
# Arithmetic on decimals; the exit status is the comparison's.
check() { awk "BEGIN { exit !($1) }"; }
# One figure of sox's "stat" for a raw recording, after the given effects.
stat_of() {
  local file="$1" key="$2"; shift 2
  sox "${RAW[@]}" "$file" -n "$@" stat 2>&1 | awk -F: -v k="$key" '$1 ~ k { gsub(/ /, "", $2); print $2 }'
}

sink_connect
# Recording starts, and is seen by the server, before anything plays.
sink_start_recording "$RECORDING"

"$RUN" --tree "$TREE" "$PROGRAM"
CODE=$?
sink_stop_recording
[ "$CODE" = 0 ] || fail "the player ended with code $CODE"

SECONDS_RECORDED="$(sink_seconds "$RECORDING")"

# The sound itself: the recording without the silence before and after it.
TONE="$RECORDING.tone"
sox "${RAW[@]}" "$RECORDING" "${RAW[@]}" "$TONE" \
  silence 1 0.005 1% reverse silence 1 0.005 1% reverse 2>/dev/null
TONE_SECONDS="$(sink_seconds "$TONE")"
PEAK="$(stat_of "$RECORDING" 'Maximum amplitude')"
check "$TONE_SECONDS > 0.1" ||
  fail "nothing reached the sink: $SECONDS_RECORDED s recorded, peak ${PEAK:-0}"
RMS="$(stat_of "$TONE" 'RMS +amplitude')"
BAND_RMS="$(stat_of "$TONE" 'RMS +amplitude' sinc -t 50 900-1100)"
FREQUENCY="$(stat_of "$TONE" 'Rough +frequency')"
rm -f "$TONE"
echo "dsound_tone_recorded: $SECONDS_RECORDED s recorded from $SINK.monitor; sound $TONE_SECONDS s," \
     "peak $PEAK, RMS $RMS, RMS within 900-1100 Hz $BAND_RMS, about $FREQUENCY Hz"

# Played: 1.5 s at half of full scale, whose RMS is 0.354.
check "$TONE_SECONDS >= 1.4 && $TONE_SECONDS <= 2.0" || fail "the sound lasted $TONE_SECONDS s, not 1.5 s"
check "$RMS >= 0.25 && $RMS <= 0.45" || fail "RMS $RMS, not about 0.35"
check "$BAND_RMS >= 0.9 * $RMS" || fail "only $BAND_RMS of RMS $RMS lies within 900-1100 Hz"
check "$FREQUENCY >= 980 && $FREQUENCY <= 1020" || fail "the tone is about $FREQUENCY Hz, not 1000 Hz"
echo "dsound_tone_recorded: ok"
