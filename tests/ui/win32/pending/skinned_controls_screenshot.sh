#!/bin/bash
# Runs ui_skinned_controls.exe under Wine on the test environment's private display,
# takes a screenshot (kept as an artefact) and checks it against what the program says
# it drew: pixels of the skin picture at the places where the skins' slices must be,
# and text in the skins' text colours inside the text boxes.
# Usage: skinned_controls_screenshot.sh <win build tree> <ui_skinned_controls.exe> <data folder> <picture out>
set -uo pipefail
TREE="$1"; PROGRAM="$2"; DATA="$3"; PICTURE="$4"
ROOT="$(cd "$(dirname "$0")/../../../.." && pwd)"
RUN="$ROOT/scripts/wine-run.sh"
WORK="$(mktemp -d)"
EXPECT="$WORK/expectations.txt"
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "skinned_controls_screenshot: $*" >&2
  touch "$EXPECT.done"
  exit 1
}

# Runs a check until it passes or the time limit (seconds) is up.
wait_until() {
  local limit="$1"; shift
  local deadline=$((SECONDS + limit))
  while [ $SECONDS -lt $deadline ]; do
    "$@" && return 0
    [ -f "$WORK/.exit_code" ] && return 1
    sleep 0.2
  done
  return 1
}

eval "$("$RUN" --tree "$TREE" --env)"
[ -n "${DISPLAY:-}" ] || fail "the test environment has no display (is it started?)"
# The program takes Windows paths: Z: is the Unix root.
("$RUN" --tree "$TREE" "$PROGRAM" "Z:$DATA" "Z:$EXPECT"; echo $? > "$WORK/.exit_code") &
wait_until 150 test -s "$EXPECT" || fail "the program wrote no expectations (exit code $(cat "$WORK/.exit_code" 2>/dev/null))"
sleep 0.5

mkdir -p "$(dirname "$PICTURE")"
xwd -root -silent | convert xwd:- "$PICTURE" || fail "no screenshot"
touch "$EXPECT.done"
wait_until 60 test -f "$WORK/.exit_code" || fail "the program did not end"
CODE="$(cat "$WORK/.exit_code")"
[ "$CODE" = 0 ] || fail "exit code $CODE"

# "r g b" of a pixel of a picture.
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -1 | sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'; }

# The screen has 16-bit colour: a channel may be off by the bits it lost.
close_to() {
  local a b
  read -r -a a <<< "$1"; read -r -a b <<< "$2"
  for i in 0 1 2; do
    local d=$(( a[i] - b[i] )); [ $d -lt 0 ] && d=$(( -d ))
    [ $d -le 8 ] || return 1
  done
}

SKIN="$DATA/res/pic/skin.png"
failures=0
while read -r kind a b c d rest; do
  case "$kind" in
    pixel)
      shot="$(pixel "$PICTURE" "$a" "$b")"; want="$(pixel "$SKIN" "$c" "$d")"
      if close_to "$shot" "$want"; then echo "ok   $rest at $a,$b: $shot"
      else echo "FAIL $rest at $a,$b: $shot, the skin has $want"; failures=$((failures + 1)); fi ;;
    text)
      read -r r g bl name <<< "$rest"
      count="$(convert "$PICTURE" -crop "${c}x${d}+$a+$b" +repage -fuzz 6% -fill magenta -opaque "rgb($r,$g,$bl)" \
               -fill black +opaque magenta -fill white -opaque magenta -format '%[fx:int(mean*w*h+0.5)]' info:)"
      if [ "$count" -ge 30 ]; then echo "ok   $name: $count pixels in rgb($r,$g,$bl)"
      else echo "FAIL $name: $count pixels in rgb($r,$g,$bl)"; failures=$((failures + 1)); fi ;;
  esac
done < "$EXPECT"
[ $failures = 0 ] || fail "$failures checks failed (picture: $PICTURE)"
echo "skinned_controls_screenshot: ok"
