#!/bin/bash
# Makes the movies the Windows DirectShow movie tests play, with GStreamer's command-line
# tools from Debian (gstreamer1.0-tools, -plugins-good), so that no encoded movie is kept
# in the repository: 20 frames of 64 x 48 at 10 frames a second, frame k flat in the
# colour that names k (FrameColor in tests/media/movie_fixtures.h) above a still grey
# band in the bottom third, as AVI files of motion JPEG, of raw BGR frames and of raw YUY2
# frames (which reach the renderer as YUV, to be converted there). And still pictures of
# odd sizes, 33 x 17 and 175 x 97, whose rows a decoder pads to four bytes, in motion JPEG,
# raw BGR, YUY2 and I420 (4 frames at 10 a second): four bands of colour above a grey
# ramp (OddPicture in tests/graphics/images/win32/image_movie_directshow_device_test.cpp).
# And the first frame alone in motion JPEG, cut inside that frame.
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

# The odd-sized picture: above the middle row, band x * 4 / W in its colour; from there
# down, grey 32 + 3 x t where t runs 0..64 and back along x + 2 y (period 128). Rows are
# padded to four bytes, as rawvideoparse reads them.
odd_movies() {
  local w=$1 h=$2 x y b t v p top="" ramp="" pad="" frame=""
  local colours=(240 48 112 48 240 176 112 176 240 176 112 48)
  for ((x = 0; x < w; x++)); do
    b=$((x * 4 / w))
    printf -v p '\\%03o\\%03o\\%03o' "${colours[3 * b]}" "${colours[3 * b + 1]}" "${colours[3 * b + 2]}"
    top+=$p
  done
  for ((x = 0; x < w + 2 * h; x++)); do
    t=$((x % 128))
    if ((t > 64)); then t=$((128 - t)); fi
    v=$((32 + 3 * t))
    printf -v p '\\%03o\\%03o\\%03o' $v $v $v
    ramp+=$p
  done
  for ((x = 3 * w; x % 4 != 0; x++)); do pad+='\000'; done
  for ((y = 0; y < h; y++)); do
    if ((y < h / 2)); then frame+=$top; else frame+=${ramp:$((12 * 2 * y)):$((12 * w))}; fi
    frame+=$pad
  done
  for ((b = 0; b < 4; b++)); do printf '%b' "$frame"; done >"$WORK/odd.rgb"
  local odd="filesrc location=$WORK/odd.rgb ! rawvideoparse format=rgb width=$w height=$h framerate=10/1 ! videoconvert"
  local name="$WORK/odd${w}x${h}"
  # The encoder is given whole 4:4:4 planes. Left to choose, it takes a packed format and
  # fills the right edge's partial block from memory it never wrote, so that the last
  # column's colour changed from one build of the file to the next; given I420 at an odd
  # width, it misreads the chroma rows. Its partial block still comes out tinted, and the
  # test leaves that block out.
  gst-launch-1.0 -q $odd ! video/x-raw,format=Y444 ! jpegenc quality=100 ! avimux ! filesink location="${name}_mjpeg.avi"
  gst-launch-1.0 -q $odd ! video/x-raw,format=BGR ! avimux ! filesink location="${name}_raw.avi"
  gst-launch-1.0 -q $odd ! video/x-raw,format=YUY2 ! avimux ! filesink location="${name}_yuy2.avi"
  gst-launch-1.0 -q $odd ! video/x-raw,format=I420 ! avimux ! filesink location="${name}_i420.avi"
}
odd_movies 33 17
odd_movies 175 97

# The first frame alone in motion JPEG, cut halfway through the frame's data: the headers
# are whole, the frame is not (a damaged file that DirectShow's parsers may wait on for
# ever).
head -c $((W * H * 3)) "$WORK/frames.rgb" >"$WORK/one.rgb"
gst-launch-1.0 -q filesrc location="$WORK/one.rgb" ! rawvideoparse format=rgb width=$W height=$H framerate=10/1 \
  ! videoconvert ! jpegenc quality=95 ! avimux ! filesink location="$WORK/one_mjpeg.avi"
movi=$(LC_ALL=C grep -obUaF movi "$WORK/one_mjpeg.avi" | head -1 | cut -d: -f1)
chunk=$((movi + 4))
case "$(dd if="$WORK/one_mjpeg.avi" bs=1 skip=$chunk count=4 status=none)" in
  00db | 00dc) ;;
  *) echo "make_movie_fixtures: the one-frame movie has no frame after its movi list" >&2; exit 1 ;;
esac
size=$(od -An -tu4 -j $((chunk + 4)) -N4 "$WORK/one_mjpeg.avi" | tr -d ' ')
head -c $((chunk + 8 + size / 2)) "$WORK/one_mjpeg.avi" >"$WORK/cut_one_frame_mjpeg.avi"
mv "$WORK/clip_mjpeg.avi" "$WORK/clip_raw.avi" "$WORK/clip_yuy2.avi" "$WORK"/odd*.avi "$WORK/cut_one_frame_mjpeg.avi" "$OUT/"
