#!/bin/bash
# A whole session of the real program, as a player plays it: the title and its start menu,
# a new game on the first scenario map with typed Japanese names, the briefing, a road and a farm
# built, fast speed, a save under a typed name, the quit question; then the program
# again, the save loaded (its log starting with a line naming the save), the day's events
# in the log box, and the game windows (balance sheet, profit and loss, invasion); the
# colony window builds a facility in the first run, then two bakeries and a market, and the
# market's window lists both bakeries as suppliers of bread.
# Clicks go to the places the program's own layout tables give its controls; every step
# is kept as a screenshot in the artefacts and checked on pixels or files.
# Usage: app_game_session.sh <win build tree> <zvgame.exe> <input_helper.exe> <artefacts folder>
source "$(dirname "$0")/game_harness.sh" app_game_session "$@"

# Japanese names, typed the way an input method hands over its result (a Unicode key
# event a character): they must arrive whole in the boxes, in config.ini and in the save.
SAVE_NAME="海風の記録"
SAVE="$FOLDER/sav/$SAVE_NAME.zvs"
CONFIG="$FOLDER/config.ini"
PLAYER="海野太郎"
FIRM="海風商会"
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
# A line of config.ini, whole (Shift-JIS, without its carriage return).
config_has() { tr -d '\r' < "$CONFIG" | LC_ALL=C grep -qaxF "$1"; }
rm -rf "$FOLDER/sav"
cp "$CONFIG" "$ARTEFACTS/app_game_session-config.ini.before"
# No names from an earlier game: the new-game dialog's edits start empty.
sed -i -e 's/^firmname=.*/firmname=\r/' -e 's/^playername=.*/playername=\r/' "$CONFIG"

# The view starts on map01's first colony, the hero's camp at (34,24); the capital stands
# on its east side at (35,24).
map_view_for $(scenario_size map01) 34 24

# --- The first run: a new game, building, speed, the save.
start_to_title
# The title's sea, waited for: a window of the display's previous program can still be
# going away when the first rich picture shows.
sea_shown() {
  shot title
  IFS=, read -r R G B <<< "$(at 150 680)"
  [ "$B" -gt 100 ] && [ "$B" -gt "$R" ]
}
wait_until 30 sea_shown || fail "no sea on the title screen: $R,$G,$B"
open_start_menu
say "start menu"

start_new_game 1 "$PLAYER" "$FIRM"
wait_briefing
config_has "playername=$(sjis "$PLAYER")" ||
  fail "config.ini lacks the typed player name: $(iconv -f CP932 -t UTF-8 -c "$CONFIG" | grep name)"
config_has "firmname=$(sjis "$FIRM")" ||
  fail "config.ini lacks the typed firm name: $(iconv -f CP932 -t UTF-8 -c "$CONFIG" | grep name)"
say "new game"

into_paused_game paused
BEFORE="$SHOT"

# Rectangles (w x h + x + y) of the screen: the cash line, the date, the first log line
# and a part of the map around the capital that no window covers.
CASH="$(data_table table/controlgroup.csv | awk -F, '$1 == 1103 { print $5 "x" $6 "+" $3 "+" $4 }')"
DATE="$(rect_of infobox 15001)"
LOG_LINE="$(rect_of logbox 6011)"
MAP_PART="300x250+200+330"
[ -n "$CASH" ] && [ -n "$DATE" ] && [ -n "$LOG_LINE" ] || fail "no rectangles: cash $CASH, date $DATE, log $LOG_LINE"

# A road dragged along three tiles east of the capital, then a farm below it: each shows
# on the map and costs money.
click_at "$(build_button 3002)"
read -r X1 Y1 <<< "$(tile_point 36 24)"
read -r X2 Y2 <<< "$(tile_point 38 24)"
helper drag "$X1" "$Y1" "$X2" "$Y2" || fail "the road's drag was not taken"
ROAD_RECT="$((X2 - X1 + TILE_W))x${TILE_H}+$((X1 - TILE_W / 2))+$((Y1 - TILE_H / 2))"
# While the button is held the planned tiles already show over the map, so the road's own
# frame is the one whose cash line has changed too: on a loaded machine the screenshot can
# come before the frame that took the release.
road_built() { shot road; changed "$BEFORE" "$SHOT" "$ROAD_RECT" && changed "$BEFORE" "$SHOT" "$CASH"; }
wait_until 60 road_built || true
ROAD="$SHOT"
changed "$BEFORE" "$ROAD" "$ROAD_RECT" || fail "no road on the map"
changed "$BEFORE" "$ROAD" "$CASH" || fail "the road cost nothing"
click_at "$(build_button 3004)"
read -r X Y <<< "$(tile_point 35 26)"
click "$X" "$Y"
FARM_RECT="${TILE_W}x${TILE_H}+$((X - TILE_W / 2))+$((Y - TILE_H / 2))"
# The map marks the tile under the pointer: the farm's frame is the one whose cash line
# has changed too.
farm_built() { shot farm; changed "$ROAD" "$SHOT" "$FARM_RECT" && changed "$ROAD" "$SHOT" "$CASH"; }
wait_until 60 farm_built || true
FARM="$SHOT"
changed "$ROAD" "$FARM" "$FARM_RECT" || fail "no farm on the map"
changed "$ROAD" "$FARM" "$CASH" || fail "the farm cost nothing"
click_at "$(build_button 3001)"
say "a road and a farm"

# The colony window of the capital: a facility built from its list joins its facilities.
# It comes while the view is still where the game put it: on a map larger than the screen
# a press on the minimap's speed buttons may also move the view to the minimap's cell
# under the pointer.
follow_view 35 24 302
colony_shown() { shot colony; dark_blue "$(at 300 90)"; }
double_until "$(tile_point 35 24)" colony_shown || fail "no colony window for the capital"
COLONY="$SHOT"
click_at "$(list_row_point colonywnd 25222 0)"
click_at "$(layout_point colonywnd 25223)"
built() { shot colony-built; changed "$COLONY" "$SHOT" "$(rect_of colonywnd 25212)"; }
wait_until 60 built || fail "no facility joined the colony's list"

# Two bakeries and a market in the capital. The armoury just built leaves the market, the
# brewery and the bakery as the build list's first rows (an armoury or a market stands
# once); the town's own list holds the armoury, both bakeries and the market in the
# order they were built. Each bakery makes bread, chosen in its own window; the market's
# window, bread chosen, lists both bakeries as suppliers, told apart by their numbers
# (app_game_session-two-bakeries.png).
OWNED="$(rect_of colonywnd 25212)"
# (wait_until calls its test without arguments: the tests read globals.)
build_from_row() { # <row of the build list> <name of the screenshot>
  STEP_BEFORE="$SHOT"; STEP_NAME="$2"
  click_at "$(list_row_point colonywnd 25222 "$1")"
  click_at "$(layout_point colonywnd 25223)"
  grown() { shot "$STEP_NAME"; changed "$STEP_BEFORE" "$SHOT" "$OWNED"; }
  wait_until 60 grown || fail "nothing joined the colony's list from row $1"
}
build_from_row 2 bakery-built
build_from_row 2 second-bakery-built
build_from_row 0 market-built
# Each bakery's window from the town's list, over the colony window as it stands now.
COLONY="$SHOT"
for row in 1 2; do
  open_facility "$row" "bakery-$row"
  choose_product 0 "bakery-$row-bread"
  close_facility
done
open_facility 3 market
click_at "$(list_row_point facilitywnd 25311 2)"
# Two rows of suppliers, each holding text (an empty row is one or two flat colours). The
# market may open with its bread already chosen, so the rows are judged on their own, not
# against the screenshot before the click.
read -r ROW_H < <(data_table table/controls.csv | awk -F, '$1 == "listview" { print $16; exit }')
IFS='x+' read -r LIST_W _ LIST_X _ <<< "$(rect_of facilitywnd 25321)"
# A supplier's row (from 0) where the list names the facility: the name column between the
# link mark's (24 points) and the price's (64, and the scroll bar beside it), a point in
# from the row's edges.
supplier_row() {
  local y
  read -r _ y <<< "$(list_row_point facilitywnd 25321 "$1")"
  echo "$((LIST_W - 6 - 24 - 64 - 24))x$((ROW_H - 2))+$((LIST_X + 3 + 24))+$((y - ROW_H / 2 + 1))"
}
holds_text() { [ "$(convert "$SHOT" -crop "$1" +repage -format %k info:)" -gt 4 ]; }
listed() { shot two-bakeries; holds_text "$(supplier_row 0)"; }
both_listed() { listed && holds_text "$(supplier_row 1)"; }
wait_until 60 both_listed || true
listed || fail "the market lists no supplier of bread ($SHOT)"
holds_text "$(supplier_row 1)" || fail "the market lists one bakery, not two ($SHOT)"
# The two rows name a type, its number and the town: "<bakery> 1（<town>）" and
# "<bakery> 2（<town>）". They must differ, and only where the numbers stand: a narrow
# place (a glyph's width) with the same writing on its left and on its right. The rows'
# shades alternate, within 10% of each other, so points are compared with that leeway.
# NAMES_APART says where they differ, or why they are not told apart.
told_apart() { # <first row's picture> <second row's picture> <difference picture>
  local differ dw dx iw ix
  differ="$(compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | sed 's/ .*//')"
  [ "$differ" -gt 0 ] || { NAMES_APART="they show the same name"; return 1; }
  compare -fuzz 10% "$1" "$2" -compose src -highlight-color white -lowlight-color black "$3"
  IFS='x+' read -r dw _ dx _ <<< "$(convert "$3" -format '%@' info:)"
  IFS='x+' read -r iw _ ix _ <<< "$(convert "$1" -fuzz 10% -format '%@' info:)"
  NAMES_APART="they differ in $dw points of width at $dx, in names written from $ix to $((ix + iw))"
  [ "$dw" -le "$ROW_H" ] && [ "$dx" -gt "$((ix + ROW_H))" ] && [ "$((dx + dw))" -lt "$((ix + iw - ROW_H))" ]
}
for row in 0 1; do
  convert "$SHOT" -crop "$(supplier_row "$row")" +repage "$ARTEFACTS/app_game_session-supplier-$row.png" ||
    fail "no crop of the supplier row $row"
done
told_apart "$ARTEFACTS/app_game_session-supplier-0.png" "$ARTEFACTS/app_game_session-supplier-1.png" \
  "$ARTEFACTS/app_game_session-supplier-difference.png" ||
  fail "the market's two supplier rows are not told apart by their numbers: $NAMES_APART ($SHOT)"
close_facility
say "two bakeries told apart in the market's supplier list: $NAMES_APART"
click_at "$(layout_point colonywnd 25201)"
colony_closed() { shot colony-closed; ! dark_blue "$(at 300 90)"; }
wait_until 60 colony_closed || fail "the colony window stayed open"
FARM="$SHOT"
say "a facility in the capital"

# Fast speed: the date moves; paused again, it holds.
click_at "$(layout_point minimap 2013)"
date_moved() { shot fast; changed "$FARM" "$SHOT" "$DATE"; }
wait_until 60 date_moved || fail "the date did not move at fast speed"
pause_game paused-again
PAUSED="$SHOT"
sleep 2
shot still-paused
changed "$PAUSED" "$SHOT" "$DATE" && fail "the date moved while paused"
say "fast speed"

# The save under a typed name: through the game menu and the save dialog, its offered
# name replaced.
save_game_as "$SAVE_NAME"
[ "$(head -c 3 "$SAVE")" = "zvs" ] || fail "the save's magic: $(head -c 8 "$SAVE" | od -c)"
VERSION="$(od -An -tu4 -j132 -N4 "$SAVE" | tr -d ' ')"
[ "$VERSION" = 10001 ] || fail "the save's version: $VERSION"
SAVED_ON="$(od -An -tu4 -j136 -N4 "$SAVE" | tr -d ' ')"
[ "$SAVED_ON" = "$(date +%Y%m%d)" ] || [ "$SAVED_ON" = "$(date -d yesterday +%Y%m%d)" ] || fail "the save's date: $SAVED_ON"
cmp -s <(dd if="$SAVE" bs=1 skip=141 count=128 2>/dev/null) <(dd if="$FOLDER/maps/map01.zvm" bs=1 skip=136 count=128 2>/dev/null) ||
  fail "the save's title is not the chosen map's"
# The save holds both names as the game's text.
LC_ALL=C grep -qaF "$(sjis "$PLAYER")" "$SAVE" || fail "the save lacks the player's name"
LC_ALL=C grep -qaF "$(sjis "$FIRM")" "$SAVE" || fail "the save lacks the firm's name"
cp "$SAVE" "$ARTEFACTS/app_game_session-$SAVE_NAME.zvs"
closed_save() { shot saved; ! dark_blue "$(at 200 188)"; }
wait_until 60 closed_save || fail "the save dialog stayed open"
SAVED="$SHOT"
say "saved: $(stat -c %s "$SAVE") bytes"

quit_game

# --- The second run: the save loaded.
start_to_title
open_start_menu
click_at "$(layout_point gamestartmenubox 7102)"
wait_dialog load-dialog 200 188
click_at "$(list_row_point saveloaddlg 31010 0)"
click_at "$(layout_point saveloaddlg 31002)"
# A loaded game runs at play speed: the screenshot comes before its first day ends.
closed_load() { shot loaded; ! dark_blue "$(at 200 188)"; }
wait_until 60 closed_load || fail "the load dialog stayed open"
LOADED="$SHOT"
changed "$SAVED" "$LOADED" "$DATE" && fail "the loaded game's date is not the saved one"
# The log's lines are not saved: the loaded game's log starts with a line naming the save
# (the first run's log was empty when the game had just begun).
changed "$BEFORE" "$LOADED" "$LOG_LINE" || fail "the log box is empty after the load"
# The road and the farm are there, and the map around them is the saved one but for an
# army's sprite (at most one tile's points), which may show another step of its walk. A
# load centres the view on the first colony, as a new game does; the view at the save may
# have moved by a few tiles since, so the saved map is matched at its best whole-tile offset.
changed "$BEFORE" "$LOADED" "$ROAD_RECT" || fail "no road on the loaded map"
changed "$BEFORE" "$LOADED" "$FARM_RECT" || fail "no farm on the loaded map"
read -r MAP_DIFF MAP_DX MAP_DY <<< "$(differing_by_tiles "$SAVED" "$LOADED" "$MAP_PART" $((TILE_W * TILE_H)))"
[ "$MAP_DIFF" -le $((TILE_W * TILE_H)) ] ||
  fail "the map differs from the saved one in $MAP_PART: $MAP_DIFF points at best (view moved by $MAP_DX,$MAP_DY tiles)"
[ "$MAP_DX $MAP_DY" = "0 0" ] || say "the view at the save was $MAP_DX,$MAP_DY tiles from the loaded one"
pause_game paused-after-load
say "loaded"

# Saved again at once, the loaded game gives the same file (unless a day of play speed
# ended before the pause: then the days differ, and the bytes with them).
if ! changed "$SAVED" "$SHOT" "$DATE"; then
  save_game_as "${SAVE_NAME}b"
  cmp "$SAVE" "$FOLDER/sav/${SAVE_NAME}b.zvs" >&2 || fail "the loaded game saved again differs from its save"
  say "saved again: the same bytes"
else
  say "a day ended before the pause: the second save is not compared"
fi

# Days at fast speed: the log box tells the day's events.
click_at "$(layout_point minimap 2013)"
logged() { shot log; changed "$LOADED" "$SHOT" "$LOG_LINE"; }
wait_until 90 logged || fail "no event in the log box"
pause_game log-paused
say "events logged"

# The game windows: each opens over the map and closes with its button.
window_round() { # name layout close-id button-id
  local x y tx ty
  read -r x y <<< "$(layout_point "$2" "$3")"
  # A point of the title bar that no other window covers.
  read -r tx ty < <(data_table table/dialogs.csv | awk -F, -v n="$2" '$1 == n { print $2 + 150, $3 + 10; exit }')
  click_at "$(layout_point infotool "$4")"
  wait_dialog "$1" "$tx" "$ty"
  click "$x" "$y"
  wait_closed "$1-closed" "$tx" "$ty"
}
window_round balance-sheet bswnd 5001 4001
window_round profit-and-loss plwnd 5101 4002
window_round invasion invwnd 5401 4003
say "windows"

quit_game
# The program's folder as it was: the settings back, the saves gone (kept in the artefacts).
cp "$ARTEFACTS/app_game_session-config.ini.before" "$CONFIG"
rm -rf "$FOLDER/sav"
say "ok"
