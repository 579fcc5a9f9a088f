#!/bin/bash
# Makes the movies the Windows DirectShow movie tests play, with GStreamer's command-line
# tools from Debian (gstreamer1.0-tools, -plugins-good), so that no encoded movie is kept
# in the repository: 20 frames of 64 x 48 at 10 frames a second, frame k flat in the
# colour that names k (FrameColor in tests/media/movie_fixtures.h) above a still grey
# band in the bottom third, as AVI files of motion JPEG, of raw BGR frames and of raw YUY2
# frames (which reach the renderer as YUV, to be converted there).
# Usage: make_movie_fixtures.sh <output folder>
set -euo pipefail
OUT="$1"
if ! command -v gst-launch-1.0 >/dev/null; then
  echo "make_movie_fixtures: gst-launch-1.0 is missing (scripts/setup.sh installs gstreamer1.0-tools)" >&2
  exit 1
fi
mkdir -p "$OUT"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
W=64
H=48
FRAMES=20
levels=(48 112 176 240)
octal() { printf '\\%03o\\%03o\\%03o' "$1" "$2" "$3"; }
band=""
for ((x = 0; x < W; x++)); do
  v=$((32 + (x * 37) % 160))
  band+=$(octal $v $v $v)
done
for ((k = 0; k < FRAMES; k++)); do
  r=${levels[$((k & 3))]}
  g=${levels[$(((k >> 2) & 3))]}
  b=$(((k >> 4) != 0 ? 192 : 64))
  pixel=$(octal $r $g $b)
  row=""
  for ((x = 0; x < W; x++)); do row+=$pixel; done
  for ((y = 0; y < H; y++)); do
    if ((y >= H * 2 / 3)); then printf '%b' "$band"; else printf '%b' "$row"; fi
  done
done >"$WORK/frames.rgb"
source="filesrc location=$WORK/frames.rgb ! rawvideoparse format=rgb width=$W height=$H framerate=10/1 ! videoconvert"
gst-launch-1.0 -q $source ! jpegenc quality=95 ! avimux ! filesink location="$WORK/clip_mjpeg.avi"
gst-launch-1.0 -q $source ! video/x-raw,format=BGR ! avimux ! filesink location="$WORK/clip_raw.avi"
gst-launch-1.0 -q $source ! video/x-raw,format=YUY2 ! avimux ! filesink location="$WORK/clip_yuy2.avi"
mv "$WORK/clip_mjpeg.avi" "$WORK/clip_raw.avi" "$WORK/clip_yuy2.avi" "$OUT/"
