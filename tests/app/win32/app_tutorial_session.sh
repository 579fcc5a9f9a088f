#!/bin/bash
# The tutorial played in the real program: the tutorial map chosen from the start menu's
# new game, the briefing closed as its first step asks, then step by step with the
# actions each step names up to its last page, and an action a step does not name
# (another tool's button, a farm on the wrong tile) left undone with the step where it
# was. The tutorial window's place and text on the screen, the map and the cash line show
# each step; each arrow a step shows is drawn pointing at the tile or the control the step
# names; the profit-and-loss statement the tutorial opens after a week shows that week's
# figures; the end button lifts the tutorial's hold on the game's buttons. The tutorial's
# table is played as a spreadsheet saves it: a first line of commas, and the map's number
# padded to the twelve cells of a step. Then the scenario decided at fast speed, its outcome
# in the log box's title, and there again after a save and a load; the war played out to the
# end-of-game window.
# Usage: app_tutorial_session.sh <win build tree> <zvgame.exe> <input_helper.exe> <artefacts folder>
source "$(dirname "$0")/game_harness.sh" app_tutorial_session "$@"

CONFIG="$FOLDER/config.ini"
cp "$CONFIG" "$ARTEFACTS/app_tutorial_session-config.ini.before"
sed -i -e 's/^firmname=.*/firmname=\r/' -e 's/^playername=.*/playername=\r/' "$CONFIG"
restore_config() { cp "$ARTEFACTS/app_tutorial_session-config.ini.before" "$CONFIG"; }
trap restore_config EXIT

# The first line that is not empty names the map, as in every table; empty rows are no
# steps.
TUTORIAL_TABLE="$FOLDER/table/tutorialdata.csv"
LC_ALL=C awk 'NR == 1 { sub(/\r$/, ""); printf ",,,,,,,,,,,\r\n%s,,,,,,,,,,,\r\n", $0; next } { print }' \
  "$TUTORIAL_TABLE" > "$TUTORIAL_TABLE.new" && mv "$TUTORIAL_TABLE.new" "$TUTORIAL_TABLE"
grep -aq $'^,,,,,,,,,,,\r$' "$TUTORIAL_TABLE" && grep -aqE $'^[0-9]+,,,,,,,,,,,\r$' "$TUTORIAL_TABLE" ||
  fail "the tutorial's table is not padded: $(head -2 "$TUTORIAL_TABLE" | tr -d '\r')"

map_view_for $(scenario_size tutorial)
# The steps (the first row that is not empty holds the map's number, then a step a row),
# read once: a step's dialog place, arrows, expected control and values, and text (cells
# from 1).
mapfile -t STEPS < <(data_table table/tutorialdata.csv | grep -v '^,*$')
step_cell() { local -a cells; IFS=, read -ra cells <<< "${STEPS[$(($1 + 1))]}"; echo "${cells[$(($2 - 1))]}"; }
# Where the tutorial window's title bar and text are when a step shows.
step_title() { echo "$(($(step_cell "$1" 1) + 60)) $(($(step_cell "$1" 2) + 10))"; }
# The tutorial window's layout: its place, and its text's rectangle there.
read -r TUTORIAL_X TUTORIAL_Y < <(data_table table/dialogs.csv | awk -F, '$1 == "tutorialdlg" { print $2, $3; exit }')
IFS='x+' read -r TEXT_W TEXT_H TEXT_X TEXT_Y <<< "$(rect_of tutorialdlg 91003)"
# The tutorial's text rectangle at a step.
step_text() {
  echo "${TEXT_W}x${TEXT_H}+$((TEXT_X + $(step_cell "$1" 1) - TUTORIAL_X))+$((TEXT_Y + $(step_cell "$1" 2) - TUTORIAL_Y))"
}
# A control of the tutorial window at a step: its centre "x y".
step_point() {
  local x y
  read -r x y <<< "$(layout_point tutorialdlg "$2")"
  echo "$((x + $(step_cell "$1" 1) - TUTORIAL_X)) $((y + $(step_cell "$1" 2) - TUTORIAL_Y))"
}
CASH="$(data_table table/controlgroup.csv | awk -F, '$1 == 1103 { print $5 "x" $6 "+" $3 "+" $4 }')"
[ -n "$CASH" ] || fail "no cash line in the layouts"

# A tile's rectangle "WxH+X+Y" on the screen.
tile_rect() { read -r x y <<< "$(tile_point "$1" "$2")"; echo "${TILE_W}x${TILE_H}+$((x - TILE_W / 2))+$((y - TILE_H / 2))"; }
# Where a control of a layout is drawn, "x1 y1 x2 y2": the build window closes up the
# place of its hidden canal button (see build_button).
control_box() { # <layout> <id>
  local w h x y cx cy
  IFS='x+' read -r w h x y <<< "$(rect_of "$1" "$2")"
  [ -n "$y" ] || fail "no control $2 in the layout $1"
  if [ "$1" = buildtool ]; then
    read -r cx cy <<< "$(build_button "$2")"
    y=$((cy - h / 2))
  fi
  echo "$x $y $((x + w - 1)) $((y + h - 1))"
}
# The layout and id "name id" of the control with the id, or of the one whose text is
# the caption: <id>, or "" <caption>.
find_control() {
  data_table table/dialogs.csv | awk -F, -v id="$1" -v text="${2:-}" '
    $1 != "" && $1 !~ /^[0-9]+$/ { name = $1; next }
    !found && ((id != "" && $1 == id) || (id == "" && $8 == text)) { found = 1; print name, $1 }'
}
# Where a step's arrows must point, "x1 y1 x2 y2": the tile the step names (a step on the
# map, or a page that names a tile), the control it waits for, or on a page the control
# its text names first between 「」.
step_target() {
  local step="$1" control a b found
  control="$(step_cell "$step" 8)"; a="$(step_cell "$step" 9)"; b="$(step_cell "$step" 10)"
  if [ "$control" = 1 ] || { [ "$control" = 0 ] && [ "$a" -ge 0 ] && [ "$b" -ge 0 ]; }; then
    local w h x y
    IFS='x+' read -r w h x y <<< "$(tile_rect "$a" "$b")"
    echo "$x $y $((x + w - 1)) $((y + h - 1))"
    return
  fi
  if [ "$control" = 0 ]; then
    found="$(find_control "" "$(step_cell "$step" 12 | sed -n 's/」.*//; /「/ { s/.*「//; p; }')")"
  else
    found="$(find_control "$control")"
  fi
  [ -n "$found" ] || fail "step $step: nothing in the layouts for its arrow to point at"
  control_box $found
}
# The point "x y" of the arrow a marker draws on the last screenshot: its white glyph in
# the marker's box (x, y, width, height), and the glyph's end on the side it points to
# (down, up, left, right). The glyph is the white points that touch another: the grass
# beneath has white flowers of a point each.
arrow_tip() { # <direction> <x> <y> <width> <height>
  convert "$SHOT" -crop "$4x$5+$2+$3" +repage txt:- |
    sed -n 's/^\([0-9]*\),\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3 \4 \5/p' |
    awk -v dir="$1" -v ox="$2" -v oy="$3" '
      $3 > 235 && $4 > 235 && $5 > 235 { white[$1 "," $2] = 1 }
      END {
        for (p in white) {
          split(p, xy, ",")
          touching = 0
          for (dx = -1; dx <= 1; dx++)
            for (dy = -1; dy <= 1; dy++)
              if ((dx || dy) && ((xy[1] + dx) "," (xy[2] + dy)) in white) touching = 1
          if (!touching) continue
          if (!n || xy[1] < x0) x0 = xy[1]; if (!n || xy[1] > x1) x1 = xy[1]
          if (!n || xy[2] < y0) y0 = xy[2]; if (!n || xy[2] > y1) y1 = xy[2]
          n++
        }
        if (n < 8) exit 1
        cx = ox + int((x0 + x1) / 2); cy = oy + int((y0 + y1) / 2)
        if (dir == "down") print cx, oy + y1; else if (dir == "up") print cx, oy + y0
        else if (dir == "left") print ox + x0, cy; else print ox + x1, cy
      }'
}
# An arrow's point reaches this far beyond its drawn end: an arrow stops a few points
# short of what it points at.
ARROW_REACH=8
# Every arrow the step shows is drawn at the step's marker place and points into what the
# step names (step_target).
check_arrows() {
  local step="$1" flags mx my bit id dir dx dy w h tip tx ty px py x1 y1 x2 y2
  flags="$(step_cell "$step" 5)"; mx="$(step_cell "$step" 6)"; my="$(step_cell "$step" 7)"
  for bit in 2 4 8 16; do
    [ $((flags / bit % 2)) = 1 ] || continue
    case $bit in
      2) id=91010 dir=down dx=0 dy=1 ;; 4) id=91011 dir=up dx=0 dy=-1 ;;
      8) id=91012 dir=left dx=-1 dy=0 ;; 16) id=91013 dir=right dx=1 dy=0 ;;
    esac
    IFS='x+' read -r w h _ _ <<< "$(rect_of tutorialdlg "$id")"
    tip="$(arrow_tip "$dir" "$mx" "$my" "$w" "$h")" || fail "step $step: no arrow drawn at its marker's place ($mx,$my)"
    read -r tx ty <<< "$tip"
    px=$((tx + dx * ARROW_REACH)); py=$((ty + dy * ARROW_REACH))
    read -r x1 y1 x2 y2 <<< "$(step_target "$step")"
    [ "$px" -ge "$x1" ] && [ "$px" -le "$x2" ] && [ "$py" -ge "$y1" ] && [ "$py" -le "$y2" ] ||
      fail "step $step: the arrow ($dir, drawn to $tx,$ty) points at ($px,$py), outside ($x1,$y1)-($x2,$y2)"
    say "step $step: the arrow ($dir) ends at ($tx,$ty), in front of ($x1,$y1)-($x2,$y2)"
  done
}

# Whether a screenshot shows the tutorial at a step within the seconds given: its title
# bar where the step puts it and a text other than the one of the screenshot before (the
# previous step's).
PREVIOUS=""
reached_step() { # <step> <seconds>
  local step="$1" x y text
  read -r x y <<< "$(step_title "$step")"
  text="$(step_text "$step")"
  at_step() { shot "step$step"; dark_blue "$(at "$x" "$y")" && { [ -z "$PREVIOUS" ] || changed "$PREVIOUS" "$SHOT" "$text"; }; }
  wait_until "$2" at_step
}
# Waits until the tutorial shows a step, then checks its arrows.
wait_step() {
  local x y
  read -r x y <<< "$(step_title "$1")"
  reached_step "$1" 60 || fail "the tutorial is not at step $1: title bar $(at "$x" "$y") at ($x,$y)"
  PREVIOUS="$SHOT"
  check_arrows "$1"
}
# A double click that moves the tutorial to the step: both clicks sent for one frame, as
# on a loaded machine a second click sent after the first one's frame may come after the
# double-click time and count as a click of its own. The game can still take them in two
# frames, as two clicks, which the tutorial refuses: then they are given again (three
# times at most), each once the step has had its time to show.
double_step() { # <point> <step>
  local x y
  read -r x y <<< "$1"
  for _ in 1 2 3; do
    helper quick "$x" "$y" 2 || fail "the double click at $x,$y was not taken"
    reached_step "$2" 20 && break
  done
  wait_step "$2"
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
# The mine's button beside the farm's is not this step's either. Under the pointer it
# glows gold as every button does, beside the road's that is on; once the pointer has
# moved on to the farm's, the farm's is lit and neither the road's nor the mine's.
click_at "$(build_button 3005)"
still_step 4 mine-button
click_at "$(build_button 3004)"
wait_step 5
lit() { local x y r g b; read -r x y <<< "$(build_button "$1")"; IFS=, read -r r g b <<< "$(at $((x - 40)) "$y")"; [ "$g" -gt 150 ]; }
lit 3004 || fail "the farm's button is not lit"
lit 3002 && fail "the road's button is still lit beside the farm's"
lit 3005 && fail "the mine's button is lit beside the farm's"
FARM_COLUMN="$(step_cell 5 9)"; FARM_ROW="$(step_cell 5 10)"
[ "$(step_cell 5 8)" = 1 ] || fail "step 5 does not ask for a tile: $(step_cell 5 8)"
say "the farm button: step 5, a farm on ($FARM_COLUMN,$FARM_ROW)"

# The farm on the tile right of the step's: not built, no money spent, the same step.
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
wait_until 60 unbuilt || fail "something was built on the refused tile: $CHANGE points changed"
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
say "the game menu refused"

# The lists of the tutorial's windows as the game fills them: a row (from 0) is the place
# of its key among the keys the list shows, in order.
row_of() { # <key> <keys...>
  local key="$1" i=0 k
  shift
  for k in "$@"; do
    [ "$k" = "$key" ] && { echo "$i"; return; }
    i=$((i + 1))
  done
  fail "no row $key among: $*"
}
# A facility window's goods: those its type handles, in its table row's order.
type_goods() { data_table table/facility.csv | awk -F, -v type="$1" '$1 == type { for (i = 11; i <= NF; i++) printf "%s ", $i }'; }
# A hero's colony's list of what can be built: the secondary, market and warehouse types
# that are not the evil side's, in the table's order, less the market types it has.
buildable_types() {
  data_table table/facility.csv | awk -F, -v have=" $* " 'NR > 1 {
    f = $4; kinds = int(f / 32) % 16; evil = int(f / 512) % 2; market = int(f / 64) % 4
    if (kinds && !evil && !(market && index(have, " " $1 " "))) printf "%s ", $1 }'
}
# What the session has built: facility ids in build order from 0, their types and what
# each makes; the facilities in the capital.
TYPES=(401); OUTPUTS=(-1); AT_CAPITAL=()
capital_types() { local id; for id in "${AT_CAPITAL[@]}"; do printf '%s ' "${TYPES[$id]}"; done; }
# A facility window's suppliers of goods: the other facilities that make them, by id.
suppliers_of() { local id; for id in "${!OUTPUTS[@]}"; do [ "${OUTPUTS[$id]}" = "$1" ] && printf '%s ' "$id"; done; }
# The first material of goods, from the goods table.
material_of() { data_table table/goods.csv | awk -F, -v goods="$1" '$1 == goods { print $3 }'; }
step_key() { step_cell "$1" 9; }

# Step 6: the cursor's button; step 7: a double click on the farm opens its window.
click_at "$(build_button 3001)"
wait_step 7
double_step "$(tile_point "$FARM_COLUMN" "$FARM_ROW")" 8
# Step 8: the farm's crop, a double click in its goods list; step 9 closes the window.
KEY="$(step_key 8)"
double_step "$(list_row_point facilitywnd 25311 "$(row_of "$KEY" $(type_goods "${TYPES[0]}"))")" 9
OUTPUTS[0]="$KEY"
click_at "$(layout_point facilitywnd 25301)"
wait_step 10
click_at "$(step_point 10 91002)"
wait_step 11
say "the farm's window: step 11"

# Step 11: a double click on the capital opens its window; two buildings from its list,
# each chosen and then built with the build button.
double_step "$(tile_point "$(step_cell 11 9)" "$(step_cell 11 10)")" 12
for STEP in 12 14; do
  TYPE="$(step_key "$STEP")"
  click_at "$(list_row_point colonywnd 25222 "$(row_of "$TYPE" $(buildable_types $(capital_types)))")"
  wait_step $((STEP + 1))
  click_at "$(layout_point colonywnd 25223)"
  wait_step $((STEP + 2))
  AT_CAPITAL+=("${#TYPES[@]}")
  TYPES+=("$TYPE"); OUTPUTS+=(-1)
done
say "two buildings: step 16"

# Each building's window from the colony's list of what it has: its goods (a double click
# makes a workshop's product; a click chooses what a market sells), then the supplier of
# what it needs (the product's material, or what the market sells), then closed.
for STEP in 16 20; do
  ID="$(step_key "$STEP")"
  double_step "$(list_row_point colonywnd 25212 "$(row_of "$ID" "${AT_CAPITAL[@]}")")" $((STEP + 1))
  GOODS="$(step_key $((STEP + 1)))"
  POINT="$(list_row_point facilitywnd 25311 "$(row_of "$GOODS" $(type_goods "${TYPES[$ID]}"))")"
  if [ "$(step_cell $((STEP + 1)) 11)" = 1 ]; then
    double_step "$POINT" $((STEP + 2))
    OUTPUTS[$ID]="$GOODS"
    GOODS="$(material_of "$GOODS")"
  else
    click_at "$POINT"
    wait_step $((STEP + 2))
  fi
  double_step "$(list_row_point facilitywnd 25321 "$(row_of "$(step_key $((STEP + 2)))" $(suppliers_of "$GOODS"))")" $((STEP + 3))
  click_at "$(layout_point facilitywnd 25301)"
  wait_step $((STEP + 4))
done
click_at "$(layout_point colonywnd 25201)"
wait_step 25
say "the chain: step 25"

# Step 25: fast speed, as the page says, until a week has passed: short runs, each
# stopped with the pause button, until the info box's week number has changed (the game
# runs at most one day a frame, however slow the machine).
read -r DX DY <<< "$(rect_of infobox 15001 | awk -F'[x+]' '{ print $3, $4 }')"
WEEK_DIGIT="12x24+$DX+$DY"
WEEK1="$PREVIOUS"
for RUN in 1 2 3 4 5 6 7 8 9 10; do
  click_at "$(layout_point minimap 2013)"
  sleep 0.3
  pause_game week-run
  changed "$WEEK1" "$SHOT" "$WEEK_DIGIT" && break
done
changed "$WEEK1" "$SHOT" "$WEEK_DIGIT" || fail "no week passed at fast speed"
click_at "$(step_point 25 91002)"
wait_step 26
# The balance sheet, then the profit-and-loss statement.
click_at "$(layout_point infotool 4001)"
wait_step 27
click_at "$(layout_point bswnd 5001)"
wait_step 28
click_at "$(layout_point infotool 4002)"
wait_step 29
say "the profit-and-loss statement: step 29"
# It shows the week that has just closed: the next week's step leads on to the current
# one (its button is not greyed out), and the sales and the net income are figures of
# several digits, not the 0 of a week without a day booked.
read -r X Y <<< "$(layout_point plwnd 5105)"
NEXT_WEEK="$(at $((X - 30)) "$Y")"
IFS=, read -r R G B <<< "$NEXT_WEEK"
[ $((R - B)) -gt 40 ] || fail "the statement shows the current week: its next-week step is greyed out ($NEXT_WEEK)"
ink_width() { # <layout> <id>: the width of what is written in a control, in points
  local w h x y
  IFS='x+' read -r w h x y <<< "$(rect_of "$1" "$2")"
  convert "$SHOT" -crop "${w}x${h}+$x+$y" +repage -fuzz 20% -trim -format '%w' info: 2>/dev/null
}
for id in 5150 5166; do
  WIDTH="$(ink_width plwnd "$id")"
  [ "${WIDTH:-0}" -gt 20 ] || fail "figure $id of the statement is no amount: ${WIDTH:-no} points wide"
  say "figure $id: $WIDTH points wide"
done
click_at "$(layout_point plwnd 5101)"
wait_step 30

# The end button closes the tutorial on its last page; the game menu opens then.
click_at "$(step_point 30 91001)"
read -r X Y <<< "$(step_title 30)"
ended() { shot ended; ! dark_blue "$(at "$X" "$Y")"; }
wait_until 60 ended || fail "the end button did not close the tutorial"
click_at "$(layout_point infotool 4004)"
menu_open() { shot game-menu; changed "$AT_STEP6" "$SHOT" "$MENU_BAR" && dark_blue "$(at "$MENU_X" "$MENU_Y")"; }
wait_until 60 menu_open || fail "no game menu after the tutorial ended: $(at "$MENU_X" "$MENU_Y")"
click_at "$(layout_point gamemenubox 7007)"
say "ended"

# --- The scenario decided while play goes on: at fast speed the chain the tutorial built
# earns its goal within a few weeks; the result window says so, and once it is closed the
# log box keeps the outcome in its title (kept as a screenshot) and Log.txt has its line.
read -r LX LY LW <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "logbox" { print $2, $3, $4; exit }')"
LOG_TITLE="${LW}x24+$LX+$LY"
shot before-decided
BEFORE_DECIDED="$SHOT"
read -r RX RY <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "scenarioresultdlg" { print $2 + 100, $3 + 12; exit }')"
click_at "$(layout_point minimap 2013)"
result_shown() {
  local r g b
  shot result
  IFS=, read -r r g b <<< "$(at "$RX" "$RY")"
  [ "$r" -gt 150 ] && [ "$g" -lt 110 ] && [ "$b" -lt 90 ]
}
wait_until 180 result_shown || fail "no scenario result at fast speed: $(at "$RX" "$RY")"
click_at "$(layout_point minimap 2011)"
click_at "$(layout_point scenarioresultdlg 25601)"
result_closed() { ! result_shown; }
wait_until 60 result_closed || fail "the result window did not close"
shot decided-logbox
DECIDED="$SHOT"
changed "$BEFORE_DECIDED" "$SHOT" "$LOG_TITLE" || fail "the log box's title does not show the outcome"
say "the scenario decided, its outcome in the log box's title"

# --- The decided game saved and loaded again: the log's lines are gone, but the outcome
# is the game's and is back in the title, the same as before the save.
pause_game decided-paused
rm -rf "$FOLDER/sav"
save_game_as decided
wait_closed save-closed 200 188
click_at "$(layout_point infotool 4004)"
wait_dialog game-menu 400 210
click_at "$(layout_point gamemenubox 7004)"
wait_dialog load-dialog 200 188
click_at "$(list_row_point saveloaddlg 31010 0)"
click_at "$(layout_point saveloaddlg 31002)"
wait_closed loaded 200 188
title_back() { shot loaded-logbox; ! changed "$DECIDED" "$SHOT" "$LOG_TITLE"; }
wait_until 30 title_back || fail "after the load the log box's title is not the decided one ($SHOT)"
say "loaded: the outcome is back in the log box's title"

# --- The war played out at fast speed: the hero wins it alone (the tutorial's firm sells
# bread, no arms), and the end of the game says so without crediting the firm with his
# arms (kept as a screenshot).
read -r GX GY <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "gameoverwnd" { print $2 + 380, $3 + 12; exit }')"
click_at "$(layout_point minimap 2013)"
over_shown() { # <screenshot name>
  local r g b
  shot "$1"
  IFS=, read -r r g b <<< "$(at "$GX" "$GY")"
  [ "$r" -gt 150 ] && [ "$g" -lt 110 ] && [ "$b" -lt 90 ]
}
wait_until 240 over_shown game-over || fail "no end of the game at fast speed: $(at "$GX" "$GY")"
say "the war over: $SHOT"
click_at "$(layout_point gameoverwnd 25501)"
over_closed() { ! over_shown game-over-closed; }
wait_until 60 over_closed || fail "the end-of-game window did not close"

quit_game
iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | grep -q "シナリオの結果は「\(完全\)\?勝利」" ||
  fail "Log.txt has no line of the scenario's outcome"
say "ok"
