#!/bin/bash
# Records the sound sink's monitor while the sound player plays one of its scenes through
# the library, then lets the player compare the recording with what it says should have
# been heard. The recording, the reference and the player's output are kept.
# Usage: sound_recorded.sh <win build tree> <sound_player.exe> <mode> <fixtures folder> <artefacts folder>
set -uo pipefail
TREE="$1"; PROGRAM="$2"; MODE="$3"; FIXTURES="$4"; OUT="$5"
ROOT="$(cd "$(dirname "$0")/../../.." && pwd)"
RUN="$ROOT/scripts/wine-run.sh"
fail() {
  [ -n "${SINK_PAREC:-}" ] && kill "$SINK_PAREC" 2>/dev/null
  echo "sound_recorded $MODE: $*" >&2
  exit 1
}
# shellcheck source=../../platform/win32/sink_recording.sh
. "$ROOT/tests/platform/win32/sink_recording.sh"

mkdir -p "$OUT"
RECORDING="$OUT/sound_$MODE.raw"
REFERENCE="$OUT/sound_$MODE.reference.raw"
SEGMENTS="$OUT/sound_$MODE.segments.txt"
sink_connect
# The sound server mixes in real time, and one scheduling hiccup of the machine can bend a
# stretch of the recording even when the test runs alone. A fault of the library shows in
# every take; a hiccup does not come back, so a scene gets up to three takes.
for TAKE in 1 2 3; do
  rm -f "$REFERENCE" "$SEGMENTS"
  sink_start_recording "$RECORDING"
  "$RUN" --tree "$TREE" "$PROGRAM" "$MODE" "Z:$FIXTURES" "Z:$REFERENCE" "Z:$SEGMENTS"
  CODE=$?
  sink_stop_recording
  [ "$CODE" = 0 ] || fail "the player ended with code $CODE"
  echo "sound_recorded $MODE: take $TAKE: $(sink_seconds "$RECORDING") s recorded from $SINK.monitor"
  if "$RUN" --tree "$TREE" "$PROGRAM" analyse "Z:$RECORDING" "Z:$REFERENCE" "Z:$SEGMENTS"; then
    echo "sound_recorded $MODE: ok"
    exit 0
  fi
  cp "$RECORDING" "$OUT/sound_$MODE.take$TAKE.raw"
  echo "sound_recorded $MODE: take $TAKE is not what was played (kept as sound_$MODE.take$TAKE.raw)"
done
fail "the recording is not what was played, in three takes"
