#!/bin/bash
# The first screen of every shipped scenario at the default zoom, as a new player meets it:
# one run of the program, the first scenario through the start menu and each further map
# through the game menu's new game, the tutorial last (its window holds the game menu
# back), the briefing closed and the game paused. Each screen is kept in
# the artefacts (app_scenario_screens-<row>.png) and must show land over the whole map
# area: the view may look past a map's edge by a few cells when the first colony lies near
# it, so a small share of black is allowed, not a black margin around a small map.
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
done
quit_game
say "ok"
