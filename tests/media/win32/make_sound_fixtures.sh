#!/bin/bash
# Makes the sound files the Windows sound tests play, with Debian's encoders, so that no
# encoded sound is kept in the repository: an MP3 of a 1 kHz tone (lame, with ID3v2 and
# ID3v1 tags) and a 181-second Ogg Vorbis file of two tones (oggenc), one second longer
# than a sound may be to be decoded whole; and a 20-second 32 kbit/s MP3 of a 440 Hz tone,
# whose PCM is twenty times its size, for the DirectShow path's growing block.
# Usage: make_sound_fixtures.sh <output folder>
set -euo pipefail
OUT="$1"
mkdir -p "$OUT"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
sox -n -r 44100 -b 16 -c 1 "$WORK/tone.wav" synth 2 sine 1000 vol 0.5
lame --quiet -b 128 --tt "zv tone" --add-id3v2 "$WORK/tone.wav" "$WORK/tone1k.mp3"
sox -n -r 44100 -b 16 -c 1 "$WORK/low.wav" synth 20 sine 440 vol 0.5
lame --quiet -b 32 --resample 44.1 "$WORK/low.wav" "$WORK/tone440low.mp3"
# 441.7 Hz and 293.3 Hz: neither repeats after a second or an eighth of one, so a stale or
# skipped piece of the stream ring would not line up with what should be heard.
sox -n -r 44100 -b 16 -c 1 "$WORK/long.wav" synth 181 sine 441.7 sine 293.3 remix 1,2 vol 0.4
oggenc -Q -q 0 -o "$WORK/long181.ogg" "$WORK/long.wav"
mv "$WORK/tone1k.mp3" "$WORK/tone440low.mp3" "$WORK/long181.ogg" "$OUT/"
