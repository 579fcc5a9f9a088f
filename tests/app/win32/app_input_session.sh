#!/bin/bash
# The mouse and Escape as a hurried player uses them, on the real program: a click whose
# press and release reach the game between two of its frames, a double click within one
# frame, a road drag released outside the window, and Escape in a window (it closes the
# window, asks nothing; over the bare map it asks, with Cancel the default). Every step is
# kept as a screenshot in the artefacts; the build window is kept on its own.
# Usage: app_input_session.sh <win build tree> <zvgame.exe> <input_helper.exe> <artefacts folder>
source "$(dirname "$0")/game_harness.sh" app_input_session "$@"

# The view starts on map01's first colony, the hero's camp at (34,24); the capital stands
# on its east side at (35,24).
map_view_for $(scenario_size map01) 34 24
CASH="$(data_table table/controlgroup.csv | awk -F, '$1 == 1103 { print $5 "x" $6 "+" $3 "+" $4 }')"
# A dialog box by the dark blue of its title bar at a point.
window_at() { shot "$1"; dark_blue "$(at "$2" "$3")"; }
no_window_at() { shot "$1"; ! dark_blue "$(at "$2" "$3")"; }
no_message_box() { ! helper dialog 2 > /dev/null; }
# Escape, pressed again while the check fails: a loaded machine's frame can miss a press
# (the game reads keys once a frame), but one the game saw never comes twice here, since
# the check passes after it.
escape_until() {
  for _ in 1 2 3 4; do
    helper key escape 200 || fail "no key sent"
    wait_until 6 "$@" && return 0
  done
  return 1
}

start_to_title
open_start_menu
start_new_game 1 "海野太郎" "海風商会"
wait_briefing
into_paused_game paused
convert "$SHOT" -crop "120x274+8+160" +repage "$ARTEFACTS/app_input_session-build-window.png"
say "a paused game at the default zoom"

# A quick click on the game menu's button opens the menu (once: a second count would shut it).
read -r X Y <<< "$(layout_point infotool 4004)"
helper quick "$X" "$Y" || fail "the quick click was not sent"
wait_until 60 window_at quick-click-menu 400 210 || fail "a quick click did not open the game menu"
sleep 1
window_at quick-click-menu-still 400 210 || fail "the game menu closed again"
say "quick click"

# Escape in the menu closes it and asks nothing.
escape_until no_window_at escape-menu 400 210 || fail "Escape did not close the game menu: $(game_dialog 1 | tr '\n' ' ')"
no_message_box || fail "Escape in a window asked the quit question"
say "Escape in a window"

# A double click within one frame on the capital opens its window; Escape closes it. The
# game can still take the clicks in two frames (as two clicks, choosing the capital): then
# they are given again, three times at most, each after its time to show the window.
follow_view 35 24 302
read -r X Y <<< "$(tile_point 35 24)"
quick_double_colony() {
  for _ in 1 2 3; do
    helper quick "$X" "$Y" 2 || fail "the quick double click was not sent"
    wait_until 20 window_at quick-double-colony 300 90 && return 0
  done
  return 1
}
quick_double_colony || fail "a double click within a frame did not open the colony window"
escape_until no_window_at escape-colony 300 90 || fail "Escape did not close the colony window: $(game_dialog 1 | tr '\n' ' ')"
no_message_box || fail "Escape in the colony window asked the quit question"
say "double click and Escape"

# A road dragged east of the capital and out of the window below: released there, it is
# built as far as it showed, and nothing stays of its preview.
click_at "$(build_button 3002)"
shot before-road
BEFORE="$SHOT"
read -r X1 Y1 <<< "$(tile_point 36 24)"
read -r X2 Y2 <<< "$(tile_point 38 24)"
helper dragout "$X1" "$Y1" "$X2" "$Y2" "$X2" 840 || fail "the drag out of the window was not taken"
ROAD_RECT="$((X2 - X1 + TILE_W))x${TILE_H}+$((X1 - TILE_W / 2))+$((Y1 - TILE_H / 2))"
# The road's frame is the one whose cash line has changed too (the planned tiles show over
# the map while the button is held).
road_out() { shot road-out; changed "$BEFORE" "$SHOT" "$ROAD_RECT" && changed "$BEFORE" "$SHOT" "$CASH"; }
wait_until 60 road_out || true
ROAD="$SHOT"
changed "$BEFORE" "$ROAD" "$ROAD_RECT" || fail "no road where the drag showed it"
changed "$BEFORE" "$ROAD" "$CASH" || fail "the road released outside cost nothing"
# The next click on another tile builds that tile alone.
read -r X Y <<< "$(tile_point 36 27)"
click "$X" "$Y"
road_after() { shot road-after; changed "$ROAD" "$SHOT" "$CASH"; }
wait_until 60 road_after || true
changed "$ROAD" "$SHOT" "${TILE_W}x${TILE_H}+$((X - TILE_W / 2))+$((Y - TILE_H / 2))" || fail "the next click built nothing"
changed "$ROAD" "$SHOT" "$CASH" || fail "the next click's road cost nothing"
click_at "$(build_button 3001)"
say "drag released outside"

# Over the bare map Escape asks, and Enter takes the default: Cancel. The game reads the
# key once a frame: Escape is pressed again until the question shows.
DIALOG="$(key_until_dialog escape 60)"
[ "$(echo "$DIALOG" | sed -n 2p)" = "ゲームを終了します。よろしいですか？" ] || fail "the question: $DIALOG"
screenshot quit-question > /dev/null
helper key enter 100 || fail "no key sent"
game_still_running 3
say "Enter on the quit question is Cancel"

quit_game
say "ok"
