#!/bin/bash
# Starts the program under Wine on the test environment's private X display, waits for
# its window and its title screen (kept as a screenshot of the client area), closes the
# window as the close button would, answers the quit question with OK and checks that
# the program ends cleanly with an empty allocator list in its log.
# Usage: app_window_screenshot.sh <win build tree> <zvgame.exe> <input_helper.exe> <picture out>
source "$(dirname "$0")/game_harness.sh" app_window_screenshot "$1" "$2" "$3" "$(dirname "$4")"
PICTURE="$4"

game_start
game_window 150

# The title screen: a painted harbour of hundreds of colours once its pictures are
# loaded and presented (a window that presents nothing shows one or two).
mkdir -p "$(dirname "$PICTURE")"
title_shown() {
  capture "$PICTURE" -crop "${CLIENT_W}x${CLIENT_H}+${CLIENT_X}+${CLIENT_Y}" +repage || return 1
  [ "$(identify -format '%k' "$PICTURE")" -gt 200 ]
}
wait_until 180 title_shown || fail "the title screen is not shown ($(identify -format '%k' "$PICTURE" 2>/dev/null) colours)"
say "picture $PICTURE with $(identify -format '%k' "$PICTURE") colours"
# The sea fills the lower left of the title picture: blue above red.
IFS=, read -r R G B < <(pixel "$PICTURE" 150 680)
[ "$B" -gt 100 ] && [ "$B" -gt "$R" ] || fail "no sea at (150,680) of the title screen: $R,$G,$B"

# The configured client area (config.ini: 1024 x 768).
{ [ "$CLIENT_W" = 1024 ] && [ "$CLIENT_H" = 768 ]; } || fail "the client area is $CLIENT_W x $CLIENT_H, not 1024 x 768"
# One of the program's X windows carries its title (Wine adds helpers of its own with
# other names or none: the IME's, the Direct3D device's).
titled_window() {
  local window title
  for window in $(xwininfo -root -tree 2>/dev/null | grep '("zvgame.exe"' | awk '{print $1}'); do
    title="$(LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME 2>/dev/null)"
    case "$title" in *"港町の富を行商人に託そう"*) return 0 ;; esac
  done
  return 1
}
wait_until 20 titled_window || fail "no window of the program carries its title"

# The caption's buttons show their symbols, drawn with Marlett, not the letters that stand
# for them in its character map ("0 1 r") as another font draws them: the minimise button's
# glyph is a bar along its lower edge, where the digit 0 would fill most of its height.
# The picture covers the right end of the caption above the client area; the buttons'
# faces are the three light runs of their top row.
CAPTION="$(dirname "$PICTURE")/app_window-caption.png"
wait_until 20 capture "$CAPTION" -crop "90x28+$((CLIENT_X + CLIENT_W - 84))+$((CLIENT_Y - 28))" +repage ||
  fail "no picture of the caption"
minimise_glyph_rows() {
  convert "$1" -colorspace gray -depth 8 txt:- | tail -n +2 | sed 's/[:(),]/ /g' | awk '
    { g[$1 "," $2] = $3; if ($1 + 1 > w) w = $1 + 1; if ($2 + 1 > h) h = $2 + 1 }
    END {
      for (y = 0; y < h && !top; ++y) {
        runs = 0; len = 0
        for (x = 0; x <= w; ++x) {
          if (x < w && g[x "," y] >= 200) { if (!len) start = x; ++len; continue }
          if (len >= 10) { ++runs; if (runs == 1) { a = start; b = x - 1 } }
          len = 0
        }
        if (runs == 3) top = y + 1
      }
      if (!top) { print -1; exit }
      for (y = top; y < h; ++y) {
        dark = 0
        for (x = a; x <= b; ++x) if (g[x "," y] < 60) dark = 1
        rows += dark
      }
      print rows + 0
    }'
}
ROWS="$(minimise_glyph_rows "$CAPTION")"
[ "$ROWS" -ge 0 ] || fail "no caption buttons found in $CAPTION"
[ "$ROWS" -le 3 ] || fail "the minimise button shows a character $ROWS rows high, not its bar (see $CAPTION)"
say "caption buttons drawn with their symbols"

# The close button's message: the program asks the quit question, and OK ends it.
wine_taskkill
DIALOG="$(game_dialog 30)" || fail "no quit question after the close request"
say "asked: $(echo "$DIALOG" | tr '\n' ' ')"
helper answer ok || fail "the question did not take OK"
CODE="$(game_wait_exit 60)"
[ "$CODE" = 0 ] || fail "exit code $CODE"
check_log_clean
say "ok"
