#!/bin/bash
# The tutorial played in the real program: the tutorial map chosen from the start menu's
# new game, the briefing closed as its first step asks, then step by step with the
# actions each step names, and an action a step does not name (another tool's button, a
# farm on the wrong tile) left undone with the step where it was. The tutorial window's
# place and text on the screen, the map and the cash line show each step; the end button
# lifts the tutorial's hold on the game's buttons.
# Usage: app_tutorial_session.sh <win build tree> <zvgame.exe> <input_helper.exe> <artefacts folder>
source "$(dirname "$0")/game_harness.sh" app_tutorial_session "$@"

CONFIG="$FOLDER/config.ini"
cp "$CONFIG" "$ARTEFACTS/app_tutorial_session-config.ini.before"
sed -i -e 's/^firmname=.*/firmname=\r/' -e 's/^playername=.*/playername=\r/' "$CONFIG"
restore_config() { cp "$ARTEFACTS/app_tutorial_session-config.ini.before" "$CONFIG"; }
trap restore_config EXIT

map_view_for $(scenario_size tutorial)
# The shipped steps (row 0 holds the map's number, then a step a row): a step's dialog
# place, expected control and values.
step_cell() { data_table table/tutorialdata.csv | awk -F, -v row="$(($1 + 1))" -v cell="$2" 'NR == row + 1 { print $cell }'; }
# Where the tutorial window's title bar and text are when a step shows.
step_title() { echo "$(($(step_cell "$1" 1) + 60)) $(($(step_cell "$1" 2) + 10))"; }
# How far a step moves the tutorial window from its layout's place: "dx dy".
step_offset() {
  data_table table/dialogs.csv | awk -F, -v x="$(step_cell "$1" 1)" -v y="$(step_cell "$1" 2)" '
    $1 == "tutorialdlg" { print x - $2, y - $3; exit }'
}
# The tutorial's text rectangle at a step.
step_text() {
  local dx dy w h x y
  read -r dx dy <<< "$(step_offset "$1")"
  IFS='x+' read -r w h x y <<< "$(rect_of tutorialdlg 91003)"
  echo "${w}x${h}+$((x + dx))+$((y + dy))"
}
# A control of the tutorial window at a step: its centre "x y".
step_point() {
  local dx dy x y
  read -r dx dy <<< "$(step_offset "$1")"
  read -r x y <<< "$(layout_point tutorialdlg "$2")"
  echo "$((x + dx)) $((y + dy))"
}
CASH="$(data_table table/controlgroup.csv | awk -F, '$1 == 1103 { print $5 "x" $6 "+" $3 "+" $4 }')"
[ -n "$CASH" ] || fail "no cash line in the layouts"

# Waits until a screenshot shows the tutorial at a step: its title bar where the step
# puts it and a text other than the one of the screenshot before (the previous step's).
PREVIOUS=""
wait_step() {
  local step="$1" x y
  read -r x y <<< "$(step_title "$step")"
  at_step() { shot "step$step"; dark_blue "$(at "$x" "$y")" && { [ -z "$PREVIOUS" ] || changed "$PREVIOUS" "$SHOT" "$(step_text "$step")"; }; }
  wait_until 20 at_step || fail "the tutorial is not at step $step: title bar $(at "$x" "$y") at ($x,$y)"
  PREVIOUS="$SHOT"
}
# After an action the step does not expect: a while later, the step's text is the same.
still_step() {
  local step="$1" name="$2"
  sleep 1.5
  shot "step$step-$name"
  [ "$(differing "$PREVIOUS" "$SHOT" "$(step_text "$step")")" = 0 ] || fail "step $step moved on after $name"
}

start_to_title
open_start_menu
# The tutorial map is the first in the map list (its map number is the lowest).
start_new_game 0 Taro Umikaze
wait_briefing
# Step 0 asks for the briefing's close, the tutorial shown below it.
wait_step 0
click_at "$(layout_point briefingdlg 26001)"
wait_step 1
say "the briefing closed: step 1"

# Step 1: the next button.
click_at "$(step_point 1 91002)"
wait_step 2
[ "$(step_cell 2 8)" = 3002 ] || fail "step 2 does not ask for the road button: $(step_cell 2 8)"
# The farm's button is not this step's: nothing happens; the road's is.
click_at "$(build_button 3004)"
still_step 2 farm-button
click_at "$(build_button 3002)"
wait_step 3
say "the road button: step 3"

# Step 3: a road on the tile the page names (the road tool does not ask the tutorial, so
# the page waits for its next button), then the next button.
read -r X Y <<< "$(tile_point "$(step_cell 3 9)" "$(step_cell 3 10)")"
click "$X" "$Y"
click_at "$(step_point 3 91002)"
wait_step 4
click_at "$(build_button 3004)"
wait_step 5
FARM_COLUMN="$(step_cell 5 9)"; FARM_ROW="$(step_cell 5 10)"
[ "$(step_cell 5 8)" = 1 ] || fail "step 5 does not ask for a tile: $(step_cell 5 8)"
say "the farm button: step 5, a farm on ($FARM_COLUMN,$FARM_ROW)"

# The farm on the tile right of the step's: not built, no money spent, the same step.
tile_rect() { read -r x y <<< "$(tile_point "$1" "$2")"; echo "${TILE_W}x${TILE_H}+$((x - TILE_W / 2))+$((y - TILE_H / 2))"; }
QUARTER_TILE=$((TILE_W * TILE_H / 4))
BEFORE_FARM="$PREVIOUS"
read -r X Y <<< "$(tile_point $((FARM_COLUMN + 1)) "$FARM_ROW")"
click "$X" "$Y"
still_step 5 wrong-tile
changed "$BEFORE_FARM" "$SHOT" "$CASH" && fail "the cash changed after a refused farm"
# On the step's tile: the farm stands, it cost money, the tutorial moves on.
read -r X Y <<< "$(tile_point "$FARM_COLUMN" "$FARM_ROW")"
click "$X" "$Y"
wait_step 6
CHANGE="$(differing "$BEFORE_FARM" "$SHOT" "$(tile_rect "$FARM_COLUMN" "$FARM_ROW")")"
[ "$CHANGE" -gt $((2 * QUARTER_TILE)) ] || fail "no farm on the map: $CHANGE points changed"
changed "$BEFORE_FARM" "$SHOT" "$CASH" || fail "the farm cost nothing"
# Nothing stands on the refused tile. The map marks the tile under the pointer, and the
# mark stays where the pointer last was over the map; under injected input the system may
# also tell the pointer's place late. So the refused tile is compared once the mark has
# followed the pointer to the farm's tile: a mark leaves, a building would stay. The
# capital's army stands above these tiles, its sprite moving by a few points even in a
# paused game: a facility fills most of its tile.
unbuilt() {
  shot step6-refused-tile
  CHANGE="$(differing "$BEFORE_FARM" "$SHOT" "$(tile_rect $((FARM_COLUMN + 1)) "$FARM_ROW")")"
  [ "$CHANGE" -lt "$QUARTER_TILE" ]
}
wait_until 10 unbuilt || fail "something was built on the refused tile: $CHANGE points changed"
say "the farm: step 6"

# The game menu's button is no step's: the menu stays shut while the tutorial runs. Its
# title bar's right part is clear of the tutorial window.
read -r MENU_X MENU_Y <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "gamemenubox" { print $2 + $4 - 40, $3 + 10; exit }')"
MENU_BAR="80x20+$((MENU_X - 60))+$((MENU_Y - 8))"
AT_STEP6="$PREVIOUS"
click_at "$(layout_point infotool 4004)"
sleep 1.5
shot menu-refused
changed "$AT_STEP6" "$SHOT" "$MENU_BAR" && fail "the game menu opened during the tutorial"
# The end button closes the tutorial; the game menu opens then.
click_at "$(step_point 6 91001)"
read -r X Y <<< "$(step_title 6)"
ended() { shot ended; ! dark_blue "$(at "$X" "$Y")"; }
wait_until 20 ended || fail "the end button did not close the tutorial"
click_at "$(layout_point infotool 4004)"
menu_open() { shot game-menu; changed "$AT_STEP6" "$SHOT" "$MENU_BAR" && dark_blue "$(at "$MENU_X" "$MENU_Y")"; }
wait_until 20 menu_open || fail "no game menu after the tutorial ended: $(at "$MENU_X" "$MENU_Y")"
click_at "$(layout_point gamemenubox 7007)"
say "ended"

quit_game
say "ok"
