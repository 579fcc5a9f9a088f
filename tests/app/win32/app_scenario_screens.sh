#!/bin/bash
# The first screen of every shipped scenario at the default zoom, as a new player meets it:
# one run of the program, the first scenario through the start menu and each further map
# through the game menu's new game, the tutorial last (its window holds the game menu
# back), the briefing closed and the game paused. Each screen is kept in
# the artefacts (app_scenario_screens-<row>.png) and must show land over the whole map
# area: the view may look past a map's edge by a few cells when the first colony lies near
# it, so a small share of black is allowed, not a black margin around a small map. On the
# sixth scenario the invasion window shows a nation of four stops (app_scenario_screens-
# invasion-four-stops.png).
# Usage: app_scenario_screens.sh <win build tree> <zvgame.exe> <input_helper.exe> <artefacts folder>
source "$(dirname "$0")/game_harness.sh" app_scenario_screens "$@"

CONFIG="$FOLDER/config.ini"
cp "$CONFIG" "$ARTEFACTS/app_scenario_screens-config.ini.before"
restore() {
  cp "$ARTEFACTS/app_scenario_screens-config.ini.before" "$CONFIG"
  [ -z "$RUNNER" ] || [ -f "$FOLDER/.exit_code" ] || wine_taskkill /F
}
trap restore EXIT

MAPS="$(ls "$FOLDER"/maps/*.zvm | wc -l)"
[ "$MAPS" -ge 7 ] || fail "only $MAPS maps in $FOLDER/maps"

# Black points of the map area on a grid: the part of the screen between the build window
# and the minimap, below the information windows and above the guide lines.
black_share() { # <screenshot> -> percent
  convert "$1" -crop 600x520+140+150 +repage -fill white +opaque black -fill black -opaque black \
    -colorspace gray -format '%[fx:int(100*(1-mean)+0.5)]' info:
}

# Points of the evil army's violet in a rectangle of the last screenshot.
violet_points() { # <rectangle WxH+X+Y>
  convert "$SHOT" -crop "$1" +repage -fx '(r > g + 0.063 && b > g + 0.11) ? 1 : 0' \
    -format '%[fx:int(mean * w * h + 0.5)]' info:
}

# The sixth scenario's second nation, ベルガ公国, has four stops: a capital, a town, a
# fort and a tower last. The invasion window's diagram draws each as what it is: the
# tower in the evil army's violet, the fort before it grey, as the fourth stop was drawn
# as the fortress when pictures went by place. Stops stand 160 apart from 20 left of the
# diagram's anchor, their buildings in the 56 rows from 40 above it.
invasion_on_four_stops() {
  local ax ay title_x title_y
  read -r ax ay <<< "$(rect_of invwnd 5499 | sed 's/.*+\([0-9]*\)+\([0-9]*\)$/\1 \2/')"
  read -r title_x title_y < <(data_table table/dialogs.csv | awk -F, '$1 == "invwnd" { print $2 + 150, $3 + 10 }')
  click_at "$(layout_point infotool 4003)"
  wait_dialog invasion "$title_x" "$title_y"
  FIRST_NATION="$SHOT"
  click_at "$(layout_point invwnd 5433)"
  stepped() { shot invasion-four-stops; changed "$FIRST_NATION" "$SHOT" "$(rect_of invwnd 5432)"; }
  wait_until 60 stepped || fail "the invasion window did not step to the next nation"
  local fort tower
  fort="$(violet_points "72x56+$((ax - 20 + 2 * 160))+$((ay - 40))")"
  tower="$(violet_points "72x56+$((ax - 20 + 3 * 160))+$((ay - 40))")"
  say "ベルガ公国: $fort violet points at the fort, $tower at the tower"
  [ "$tower" -ge 300 ] || fail "the fourth stop, a tower, is not drawn in the evil army's violet ($SHOT)"
  [ "$fort" -le 20 ] || fail "the third stop, a fort, is drawn in violet ($SHOT)"
  click_at "$(layout_point invwnd 5401)"
  wait_closed invasion-closed "$title_x" "$title_y"
}

start_to_title
open_start_menu
for row in $(seq 1 $((MAPS - 1))) 0; do
  if [ "$row" = 1 ]; then
    start_new_game 1 "海野太郎" "海風商会"
  else
    click_at "$(layout_point infotool 4004)"
    wait_dialog game-menu 400 210
    click_at "$(layout_point gamemenubox 7002)"
    fill_new_game "$row" "海野太郎" "海風商会"
  fi
  into_paused_game "$row"
  share="$(black_share "$SHOT")"
  say "scenario row $row: ${share}% of the map area black"
  [ "$share" -le 10 ] || fail "scenario row $row: ${share}% of the map area is black ($SHOT)"
  [ "$row" != 6 ] || invasion_on_four_stops
done
quit_game
say "ok"
