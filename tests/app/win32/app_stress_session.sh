#!/bin/bash
# The program's frame time on the stress map beside the default map's, at each zoom: the
# stress map (240 x 240 cells, tests/ui/stress_map.h) is written by the map generator
# into the test's own copy of the program folder, where the program lists it first among
# its maps. One run of the program: a new game on the first scenario map through the start
# menu, its four zooms; then a new game on the stress map through the game menu, its four
# zooms. At each zoom the map is screenshotted (kept in the artefacts) and the program's
# own frame-time line (ZV_FRAME_TIMES) is read from its log: the median and the longest
# frame of a group of frames. Before the zooms of the first map, the balance sheet and the
# colony window are opened for the first time, and the longest frame of the group that
# draws each (its texts' glyphs all new) is taken. The figures are printed side by side
# and kept in the artefacts as app_stress_session-frame-times.txt; a frame fits when it
# takes 16.7 ms, a window's first frame when it takes 33 ms.
# Usage: app_stress_session.sh <win build tree> <zvgame.exe> <input_helper.exe> <artefacts folder>
#                              <ui_stress_map_writer.exe>
set -uo pipefail
[ $# -eq 5 ] || { echo "usage: $0 <tree> <zvgame.exe> <input_helper.exe> <artefacts> <stress map writer>" >&2; exit 2; }
WRITER="$(cd "$(dirname "$5")" && pwd)/$(basename "$5")"
# The harness runs the program from its own copy of the program's folder, where the
# stress map is written: the build's own folder keeps its maps.
source "$(dirname "$0")/game_harness.sh" app_stress_session "$1" "$2" "$3" "$4"
# Whatever ends the script ends the program too.
trap '[ -z "$RUNNER" ] || [ -f "$FOLDER/.exit_code" ] || wine_taskkill /F' EXIT

# The stress map, first in the list (its list position is 0).
(cd "$FOLDER" && env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 wine "$WRITER" . maps/stress240.zvm 2>&1 | tr -d '\r') >&2 ||
  fail "the stress map writer failed"
[ "$(head -c 3 "$FOLDER/maps/stress240.zvm" 2>/dev/null)" = "zvm" ] || fail "no stress map written"
sed -i -e 's/^firmname=.*/firmname=\r/' -e 's/^playername=.*/playername=\r/' "$FOLDER/config.ini"

# The four zooms of the game shown, smallest tiles first: each screenshotted and its frame
# times put in TIMES[<map>-<zoom>]. The map must fill its part of the screen with more
# than a few colours (it is drawn).
declare -A TIMES
measure_zooms() { # map label
  local zoom figures colours
  for _ in 1 2 3; do click_at "$(layout_point minimap 2002)"; done
  for zoom in 3 2 1 0; do
    [ "$zoom" = 3 ] || click_at "$(layout_point minimap 2001)"
    figures="$(next_frame_times 180)" || exit 1
    TIMES[$1-$zoom]="$figures"
    shot "$1-zoom$zoom"
    colours="$(convert "$SHOT" -crop 300x250+200+330 +repage -format '%k' info:)"
    [ "$colours" -gt 8 ] || fail "$1 at zoom $zoom: the map part shows $colours colours"
    say "$1, zoom $zoom: median and longest $figures ms"
  done
}

export ZV_FRAME_TIMES=1
start_to_title
open_start_menu
start_new_game 2 Taro Umikaze
into_paused_game map01-game
# The first opening of the balance sheet and of the colony window (the capital's, east of
# the hero's camp at (34,24)): their texts' new glyphs are all made in the window's first
# frame, the longest of its group.
open_balance_sheet() { click_at "$(layout_point infotool 4001)"; }
OPENING_BALANCE="$(frame_times_around 120 open_balance_sheet)" || exit 1
read -r BX BY <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "bswnd" { print $2 + 150, $3 + 10; exit }')"
wait_dialog balance-sheet "$BX" "$BY"
click_at "$(layout_point bswnd 5001)"
balance_closed() { shot balance-closed; ! dark_blue "$(at "$BX" "$BY")"; }
wait_until 60 balance_closed || fail "the balance sheet stayed open"
say "balance sheet's first opening: median and longest $OPENING_BALANCE ms"
map_view_for $(scenario_size map01) 34 24
follow_view 35 24 302
open_colony() { double_at "$(tile_point 35 24)"; }
OPENING_COLONY="$(frame_times_around 120 open_colony)" || exit 1
wait_dialog colony 300 90
click_at "$(layout_point colonywnd 25201)"
colony_closed() { shot colony-closed; ! dark_blue "$(at 300 90)"; }
wait_until 60 colony_closed || fail "the colony window stayed open"
say "colony window's first opening: median and longest $OPENING_COLONY ms"
measure_zooms map01
# The two games are told apart by their minimaps: the first scenario map (80 x 52 cells)
# is centred in the square picture with black bands above and below, the stress map
# (240 x 240) fills it. The point lies in the upper band, inside the minimap's picture.
MAP01_SMALL="$ARTEFACTS/app_stress_session-map01-zoom3.png"

click_at "$(layout_point infotool 4004)"
wait_dialog game-menu 400 210
click_at "$(layout_point gamemenubox 7002)"
fill_new_game 0 Jiro Yamakaze
into_paused_game stress-game
measure_zooms stress
STRESS_SMALL="$ARTEFACTS/app_stress_session-stress-zoom3.png"
black() { [ "$(pixel "$1" 880 480)" = "0,0,0" ]; }
black "$MAP01_SMALL" || fail "the first map's minimap has no black band at (880,480): $(pixel "$MAP01_SMALL" 880 480)"
black "$STRESS_SMALL" && fail "the stress map's minimap does not reach (880,480)"

quit_game

# The figures side by side; a median over 16.7 ms is marked.
REPORT="$ARTEFACTS/app_stress_session-frame-times.txt"
{
  echo "Frame time of the program under Wine, median / longest of a group of frames (ms)"
  printf '%-8s' "zoom"
  for zoom in 0 1 2 3; do printf '%22s' "$zoom"; done
  echo
  for map in map01 stress; do
    printf '%-8s' "$map"
    for zoom in 0 1 2 3; do
      read -r median longest <<< "${TIMES[$map-$zoom]}"
      mark=" "
      awk -v m="$median" 'BEGIN { exit !(m > 16.7) }' && mark="!"
      printf '%22s' "$median / $longest$mark"
    done
    echo
  done
  echo "(! the median is over 16.7 ms)"
  for opening in "balance sheet:$OPENING_BALANCE" "colony window:$OPENING_COLONY"; do
    read -r median longest <<< "${opening#*:}"
    mark=""
    awk -v l="$longest" 'BEGIN { exit !(l > 33) }' && mark=" (over 33 ms)"
    echo "first opening of the ${opening%%:*}: longest frame $longest ms$mark, median $median ms"
  done
} > "$REPORT"
cat "$REPORT"
rm -rf "$FOLDER"
say "ok"
