#!/bin/bash
# Starts the program under Wine on the test environment's private X display, waits for
# its window, takes a screenshot of the display, closes the window as the close button
# would and checks that the program ends cleanly with an empty allocator list in its log.
# Usage: app_window_screenshot.sh <win build tree> <zvgame.exe> <picture out>
set -uo pipefail
TREE="$1"; PROGRAM="$2"; PICTURE="$3"
ROOT="$(cd "$(dirname "$0")/../../.." && pwd)"
RUN="$ROOT/scripts/wine-run.sh"
# A failure ends the program too, so that it cannot outlive the test and be taken for the
# next run's.
fail() {
  echo "app_window_screenshot: $*" >&2
  # What the program itself says: whether it is still running, its exit code and its log.
  if [ -f "$FOLDER/.exit_code" ]; then
    echo "app_window_screenshot: the program ended with exit code $(cat "$FOLDER/.exit_code")" >&2
  elif [ -n "${RUNNER:-}" ]; then
    echo "app_window_screenshot: the program is still running" >&2
  fi
  if [ -f "$FOLDER/Log.txt" ]; then
    echo "--- Log.txt" >&2
    iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | tr -d '\r' | tail -n 60 >&2
    echo "---" >&2
  fi
  if [ -n "${RUNNER:-}" ] && [ ! -f "$FOLDER/.exit_code" ]; then
    (cd /tmp && env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 wine taskkill /F /IM zvgame.exe >/dev/null 2>&1)
  fi
  exit 1
}

# Runs a check until it passes (0), gives up (2) or the time limit (seconds) is up: a
# loaded machine makes each check slower, so the limit is time, not a number of tries.
wait_until() {
  local limit="$1"; shift
  local deadline=$((SECONDS + limit))
  while [ $SECONDS -lt $deadline ]; do
    "$@"
    case $? in 0) return 0 ;; 2) return 1 ;; esac
    sleep 0.2
  done
  return 1
}

eval "$("$RUN" --tree "$TREE" --env)"
[ -n "${DISPLAY:-}" ] || fail "the test environment has no display (is it started?)"
FOLDER="$(dirname "$PROGRAM")"
# A run that failed half-way can leave its exit code behind.
rm -f "$FOLDER/Log.txt" "$FOLDER/.exit_code"

(cd "$FOLDER" && "$RUN" --tree "$TREE" "$PROGRAM"; echo $? > "$FOLDER/.exit_code") &
RUNNER=$!

# The window: the program's top-level X window that is mapped.
WINDOW=""
find_window() {
  WINDOW="$(xwininfo -root -tree 2>/dev/null | grep '("zvgame.exe"' | grep -v 'Default IME' | awk '{print $1}' | head -1)"
  [ -n "$WINDOW" ] && xwininfo -id "$WINDOW" | grep -q 'IsViewable' && return 0
  WINDOW=""
  # A program that has ended will not open a window any more.
  [ -f "$FOLDER/.exit_code" ] && return 2
  return 1
}
wait_until 150 find_window
[ -n "$WINDOW" ] || fail "no window appeared"
sleep 1  # let it paint

mkdir -p "$(dirname "$PICTURE")"
# Wine makes and destroys helper windows while the program starts; one vanishing during
# the capture fails it (BadDrawable), so the capture is tried again a few times.
shoot() { xwd -root -silent 2>/dev/null | convert xwd:- "$PICTURE" 2>/dev/null; }
wait_until 20 shoot || fail "no screenshot"
COLOURS="$(identify -format '%k' "$PICTURE")"
GEOMETRY="$(xwininfo -id "$WINDOW" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')"
echo "app_window_screenshot: window $WINDOW $GEOMETRY, picture $PICTURE with $COLOURS colours"
[ "$COLOURS" -gt 1 ] || fail "the picture is a single colour: no window drawn"

# The window holds the configured client area (config.ini: 1024 x 768) inside a thin
# frame and carries the program's title. (Where it is placed is the engine tests' part.)
read -r W H < <(xwininfo -id "$WINDOW" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
{ [ "$W" -ge 1024 ] && [ "$W" -le 1064 ] && [ "$H" -ge 768 ] && [ "$H" -le 808 ]; } ||
  fail "the window is $W x $H: no 1024 x 768 client area in it"
TITLE="$(LC_ALL=C.UTF-8 xprop -id "$WINDOW" _NET_WM_NAME 2>/dev/null)"
case "$TITLE" in
  *"港町の富を行商人に託そう"*) ;;
  *) fail "the window's title is not the program's: $TITLE" ;;
esac

# The close button's message; the program takes it as a close request and ends.
(cd /tmp && env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 wine taskkill /IM zvgame.exe >/dev/null 2>&1)
wait_until 60 test -f "$FOLDER/.exit_code"
[ -f "$FOLDER/.exit_code" ] || fail "the program did not end after its close request"
CODE="$(cat "$FOLDER/.exit_code")"; rm -f "$FOLDER/.exit_code"
[ "$CODE" = 0 ] || fail "exit code $CODE"
LAST="$(iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | tr -d '\r' | grep -v '^[0-9]*:[[:space:]]*$' | tail -1)"
case "$LAST" in
  *"Total size:0(0.000kb)  Alloc num:0"*) ;;
  *) fail "the log does not end with an empty allocator list: $LAST" ;;
esac
echo "app_window_screenshot: ok"
