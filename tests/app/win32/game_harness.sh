#!/bin/bash
# The harness the game's tests under Wine share, sourced by each scenario script: starts
# the real program in the test environment, waits for its window, drives it through the
# input helper (keys and clicks at points of the game's client area, its message boxes),
# takes screenshots of the client area and reads its pixels, and checks how it ended
# (exit code, "Log.txt" closing with an empty allocator list).
#
#   source game_harness.sh <name> <win build tree> <zvgame.exe> <input_helper.exe> <artefacts folder>
#
# Every failure ends the program, so that it cannot outlive the test.
set -uo pipefail

HARNESS_NAME="$1"; TREE="$2"; PROGRAM="$3"; HELPER="$4"; ARTEFACTS="$5"
# The program runs from its own folder: every path is made absolute first.
mkdir -p "$ARTEFACTS"
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
TREE="$(cd "$TREE" && pwd)"; PROGRAM="$(absolute "$PROGRAM")"; HELPER="$(absolute "$HELPER")"
ARTEFACTS="$(cd "$ARTEFACTS" && pwd)"
HARNESS_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
RUN="$HARNESS_ROOT/scripts/wine-run.sh"
FOLDER="$(dirname "$PROGRAM")"
# Replaces a folder by a copy of the program's folder as built: its data, maps and
# settings, without saves, log or build files.
copy_program_folder() { # <program folder> <copy>
  rm -rf "$2"
  mkdir -p "$2"
  (cd "$1" && tar --exclude=CMakeFiles --exclude=sav --exclude=Log.txt --exclude=.exit_code -cf - .) |
    (cd "$2" && tar -xf -) ||
    { echo "$HARNESS_NAME: the program folder could not be copied" >&2; exit 1; }
}
# Each session runs from a copy of the program's folder of its own, under the build tree
# and named after it: sessions on different display lanes run side by side without
# sharing a log, a settings file or saves, and the build's own folder stays as built.
copy_program_folder "$FOLDER" "$TREE/$HARNESS_NAME"
FOLDER="$TREE/$HARNESS_NAME"
PROGRAM="$FOLDER/$(basename "$PROGRAM")"
RUNNER=""
# The game's client area on the screen, set by game_window: x y width height.
CLIENT_X=0; CLIENT_Y=0; CLIENT_W=0; CLIENT_H=0

eval "$("$RUN" --tree "$TREE" --env)"

say() { echo "$HARNESS_NAME: [${SECONDS}s] $*"; }

# Runs Wine's taskkill with the Japanese environment.
wine_taskkill() {
  (cd /tmp && without_helper env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 wine taskkill "$@" /IM zvgame.exe >/dev/null 2>&1)
}

fail() {
  echo "$HARNESS_NAME: $*" >&2
  if [ -f "$FOLDER/.exit_code" ]; then
    echo "$HARNESS_NAME: the program ended with exit code $(cat "$FOLDER/.exit_code")" >&2
  elif [ -n "$RUNNER" ] && kill -0 "$RUNNER" 2>/dev/null; then
    # (game_wait_exit in a command substitution took the code: RUNNER stays set here)
    echo "$HARNESS_NAME: the program is still running" >&2
  fi
  if [ -f "$FOLDER/Log.txt" ]; then
    echo "--- Log.txt" >&2
    iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | tr -d '\r' | tail -n 60 >&2
    echo "---" >&2
  fi
  if [ -n "$RUNNER" ] && [ ! -f "$FOLDER/.exit_code" ] && kill -0 "$RUNNER" 2>/dev/null; then wine_taskkill /F; fi
  exit 1
}

[ -n "${DISPLAY:-}" ] || fail "the test environment has no display (is it started?)"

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

# The input helper under Wine, one process for the whole session: a Wine process start
# costs a third of a second or more, and a session sends a hundred commands. It reads a
# command a line (words parted by tabs) from one pipe and answers on another, ending each
# answer with "input_helper: done <exit code>"; it ends when the session's end closes the
# pipe. Programs the session starts later are not given the pipes (see without_helper):
# one that outlived the session would keep the helper waiting for commands.
HELPER_PIPES="$(mktemp -d "${TMPDIR:-/tmp}/zv-helper.XXXXXX")"
mkfifo "$HELPER_PIPES/commands" "$HELPER_PIPES/answers"
(cd /tmp && exec env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 wine "$HELPER" serve \
  <"$HELPER_PIPES/commands" >"$HELPER_PIPES/answers" 2>/dev/null) &
exec {HELPER_IN}>"$HELPER_PIPES/commands" {HELPER_OUT}<"$HELPER_PIPES/answers"
rm -rf "$HELPER_PIPES"
without_helper() { "$@" {HELPER_IN}>&- {HELPER_OUT}<&-; }

# A command to the input helper; its output on stdout, its exit code as the function's.
helper() {
  local line
  (IFS=$'\t'; printf '%s\n' "$*") >&"$HELPER_IN" || { echo "$HARNESS_NAME: the input helper is gone" >&2; return 1; }
  while IFS= read -r line <&"$HELPER_OUT"; do
    line="${line%$'\r'}"
    case "$line" in
      "input_helper: done "*) return "${line#input_helper: done }" ;;
    esac
    printf '%s\n' "$line"
  done
  echo "$HARNESS_NAME: the input helper ended" >&2
  return 1
}

# Starts the program from its folder (where its data and settings are), under Wine as
# scripts/play.sh starts it, and keeps the exit code of its own process, which tells a
# fault in its end (a signal after the program's code was set) that Wine's own "start
# /wait" would hide behind the program's code.
game_start() {
  rm -f "$FOLDER/Log.txt" "$FOLDER/.exit_code"
  (cd "$FOLDER" && without_helper "$RUN" --tree "$TREE" "$PROGRAM"; echo $? > "$FOLDER/.exit_code") &
  RUNNER=$!
}

# Waits for the game's window (seconds) and takes its client area's place.
game_window() {
  local found
  found="$(helper window "$1")" || fail "no window appeared"
  read -r CLIENT_X CLIENT_Y CLIENT_W CLIENT_H <<< "$found"
  [ -n "$CLIENT_H" ] || fail "the window's client area is unknown: $found"
  say "client area ${CLIENT_W}x${CLIENT_H} at ($CLIENT_X, $CLIENT_Y)"
}

# One capture of the whole display into a picture, with import's options (a crop...):
# one program reads, crops and writes it, a quarter quicker than import piped to convert.
# The root window is read as it is. xwd is not used: with Wine's OpenGL child window of
# another visual on the display (the Direct3D device's), it pieces the picture together
# visual by visual and paints a popup over the game (the native name box) black,
# although the display shows it. A failed read is tried again by callers under wait_until.
capture() {
  local picture="$1"; shift
  import -silent -window root "$@" "$picture" 2>/dev/null
}

# A screenshot of the game's client area into the artefacts: <name>.png.
screenshot() {
  local picture="$ARTEFACTS/$HARNESS_NAME-$1.png"
  wait_until 20 capture "$picture" -crop "${CLIENT_W}x${CLIENT_H}+${CLIENT_X}+${CLIENT_Y}" +repage ||
    fail "no screenshot"
  echo "$picture"
}

# The colour "r,g,b" of a point (logical pixels) of a screenshot.
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# The game's message box: caption and text, one a line (UTF-8), after waiting (seconds).
# A byte that is no Shift-JIS (damaged data quoted in the text) is left out, not taken
# for a missing box.
game_dialog() {
  local text
  text="$(helper dialog "$1")" || return 1
  printf '%s\n' "$text" | iconv -c -f CP932 -t UTF-8
  return 0
}

# A key held for a few frames, again and again until the game answers with a message
# box (the game reads keys once a frame, and its first frames come a while after its
# window); the box's caption and text. Fails after (seconds).
key_until_dialog() {
  local key="$1" limit="$2" dialog="" deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    helper key "$key" 200 || fail "no key sent"
    if dialog="$(game_dialog 1)"; then
      echo "$dialog"
      return 0
    fi
  done
  fail "no message box after $key within $limit seconds"
}

# Waits (seconds) for the program to end; prints its exit code.
game_wait_exit() {
  wait_until "$1" test -f "$FOLDER/.exit_code" || fail "the program did not end"
  cat "$FOLDER/.exit_code"
  rm -f "$FOLDER/.exit_code"
  RUNNER=""
}

# The program is still running after (seconds).
game_still_running() {
  sleep "$1"
  [ ! -f "$FOLDER/.exit_code" ] || fail "the program ended: exit code $(cat "$FOLDER/.exit_code")"
}

# The log's last line is the allocator's empty list: nothing leaked.
check_log_clean() {
  local last
  last="$(iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | tr -d '\r' | grep -v '^[0-9]*:[[:space:]]*$' | tail -1)"
  case "$last" in
    *"Alloc num:0"*) ;;
    *) fail "the log does not end with an empty allocator list: $last" ;;
  esac
}

# The program's own data beside it (Shift-JIS), as UTF-8 lines without carriage returns.
# Readers take it whole: one that stops early would break the pipe.
data_table() { iconv -f CP932 -t UTF-8 "$FOLDER/$1" | tr -d '\r'; }

# The centre "x y" of a control of a dialog layout (logical pixels, the dialog where its
# layout puts it): layout name, control id.
layout_point() {
  data_table table/dialogs.csv | awk -F, -v name="$1" -v id="$2" '
    $1 == name { inside = 1; x = $2; y = $3; next }
    inside && $1 == "" { inside = 0 }
    inside && $1 == id && !found { found = 1; print x + $3 + int($5 / 2), y + $4 + int($6 / 2) }
    END { if (!found) exit 1 }' || fail "no control $2 in the layout $1"
}

# The centre "x y" of a button of the build window: the window closes up the place of the
# hidden canal button (3003), so the buttons below it sit one place higher than the layout
# puts them.
build_button() {
  local x y canal next
  read -r x y <<< "$(layout_point buildtool "$1")"
  if [ "$1" -gt 3003 ]; then
    read -r _ canal <<< "$(layout_point buildtool 3003)"
    read -r _ next <<< "$(layout_point buildtool 3004)"
    y=$((y - (next - canal)))
  fi
  echo "$x $y"
}

# The centre "x y" of a row (from 0) of a list view in a dialog layout: below the list's
# header, rows of the height the list's style gives.
list_row_point() {
  local x top style height inset
  read -r x top style < <(data_table table/dialogs.csv | awk -F, -v name="$1" -v id="$2" '
    $1 == name { inside = 1; dx = $2; dy = $3; next }
    inside && $1 == "" { inside = 0 }
    inside && $1 == id && !found { found = 1; print dx + $3 + int($5 / 2), dy + $4, $2 }')
  [ -n "$style" ] || fail "no list $2 in the layout $1"
  # The list view's style: its row height and top inset are the sixth and eighth extras.
  read -r height inset < <(data_table table/controls.csv | awk -F, -v s="$style" '$1 == s && !found { found = 1; print $16, $18 }')
  [ -n "$inset" ] || fail "no style $style for the list $2"
  echo "$x $((top + inset + height + height * $3 + height / 2))"
}

# The rectangle "WxH+X+Y" of a control of a dialog layout (logical pixels).
rect_of() {
  data_table table/dialogs.csv | awk -F, -v name="$1" -v id="$2" '
    $1 == name { inside = 1; x = $2; y = $3; next }
    inside && $1 == "" { inside = 0 }
    inside && $1 == id && !found { found = 1; print $5 "x" $6 "+" x + $3 "+" y + $4 }'
}

# Clicks at points of the client area; *_at take the "x y" a layout gives.
click() { helper click "$1" "$2" || fail "the click at $1,$2 was not taken"; }
click_at() { local x y; read -r x y <<< "$1"; click "$x" "$y"; }
double_at() { local x y; read -r x y <<< "$1"; helper double "$x" "$y" || fail "the double click at $x,$y was not taken"; }
# A double click at "x y", again (three times at most) until the check passes: the game
# times a double click by its frames, and a click it took as two only chose what lay there.
# Each is given its time before the next, as a second double click on what the first one
# opened would act on that instead.
double_until() { # <"x y"> <check>
  for _ in 1 2 3; do
    double_at "$1"
    wait_until 20 "$2" && return 0
  done
  return 1
}

# The last screenshot of the client area (shot NAME takes it) and the colour of its points.
SHOT=""
shot() { SHOT="$(screenshot "$1")"; }
at() { pixel "$SHOT" "$1" "$2"; }
# A dialog's title bar carries the frame skin's dark blue: the dialog is shown.
dark_blue() {
  local r g b
  IFS=, read -r r g b <<< "$1"
  [ "$b" -gt 40 ] && [ "$b" -gt $((r + 20)) ] && [ "$r" -lt 80 ]
}
# Waits until a screenshot shows a dialog's body at a point, or fails with why.
wait_dialog() {
  local name="$1" x="$2" y="$3"
  shown() { shot "$name"; dark_blue "$(at "$x" "$y")"; }
  wait_until 60 shown || fail "$name: no dialog at ($x,$y): $(at "$x" "$y")"
}
# Waits until a screenshot shows no dialog's body at a point any more.
wait_closed() {
  local name="$1" x="$2" y="$3"
  gone() { shot "$name"; ! dark_blue "$(at "$x" "$y")"; }
  wait_until 60 gone || fail "$name: a dialog stays at ($x,$y)"
}

# The game speed the info box's icon shows on the last screenshot: pause, play or fast,
# told by the colour of a point of the icon's disc (red, green or blue in the picture
# "pictgraph", whose three speed icons are read once), or none when the point has none of
# the three.
SPEED_COLOURS=""
speed_shown() {
  local x y r g b speed cr cg cb d best=none fewest=48
  IFS='x+' read -r _ _ x y <<< "$(rect_of infobox 15002)"
  if [ -z "$SPEED_COLOURS" ]; then
    for speed in pause:320 play:360 fast:400; do
      SPEED_COLOURS+="${speed%:*},$(pixel "$FOLDER/res/pic/pictgraph.png" $((${speed#*:} + 4)) 174) "
    done
  fi
  IFS=, read -r r g b <<< "$(at $((x + 4)) $((y + 14)))"
  for speed in $SPEED_COLOURS; do
    IFS=, read -r speed cr cg cb <<< "$speed"
    d=$(((r > cr ? r - cr : cr - r) + (g > cg ? g - cg : cg - g) + (b > cb ? b - cb : cb - b)))
    if [ "$d" -lt "$fewest" ]; then fewest=$d; best=$speed; fi
  done
  echo "$best"
}
# Waits until a screenshot (kept under the name) shows the speed in the info box. The
# frame that takes a speed button's click draws its icon and runs the clock at that speed:
# once the pause shows, the date shown stays.
wait_speed() { # <pause|play|fast> <screenshot name>
  SPEED_WANTED="$1"; SPEED_SHOT="$2"
  at_speed() { shot "$SPEED_SHOT"; [ "$(speed_shown)" = "$SPEED_WANTED" ]; }
  wait_until 60 at_speed || fail "the info box shows the speed $(speed_shown), not $1 ($SHOT)"
}
# The minimap's pause button, and the pause awaited (the screenshot named).
pause_game() { click_at "$(layout_point minimap 2011)"; wait_speed pause "$1"; }
# How many points of two screenshots differ inside a rectangle (WxH+X+Y); whether any do.
differing() {
  compare -metric AE -crop "$3" "$1" "$2" null: 2>&1 | sed 's/ .*//'
}
changed() { [ "$(differing "$1" "$2" "$3")" -gt 0 ]; }
# How many points differ between a rectangle (WxH+X+Y) of the second screenshot and the
# same rectangle of the first moved by whole tiles (up to five each way): the same map seen
# from a view scrolled by a few tiles. The nearest offsets are tried first, and the first
# one at which at most <limit> points differ is taken. Prints "points columns rows" (the
# fewest points found when no offset is within the limit).
differing_by_tiles() { # <first> <second> <rectangle> <limit>
  local w h x y dx dy d n best="" at=""
  IFS='x+' read -r w h x y <<< "$3"
  for d in 0 1 2 3 4 5 6 7 8 9 10; do
    for dy in -5 -4 -3 -2 -1 0 1 2 3 4 5; do
      for dx in -5 -4 -3 -2 -1 0 1 2 3 4 5; do
        [ $((${dx#-} + ${dy#-})) -eq "$d" ] || continue
        n=$(convert \( "$1" -crop "${w}x${h}+$((x + dx * TILE_W))+$((y + dy * TILE_H))" +repage \) \
          \( "$2" -crop "$3" +repage \) -compose difference -composite -threshold 0 -separate \
          -evaluate-sequence max -format '%[fx:round(mean*w*h)]' info:)
        if [ -z "$best" ] || [ "$n" -lt "$best" ]; then best=$n; at="$dx $dy"; fi
        if [ "$n" -le "$4" ]; then
          echo "$best $at"
          return
        fi
      done
    done
  done
  echo "$best $at"
}

# The map's tile "column row" under a point for a map of MAP_W x MAP_H tiles: the view
# starts at half the tiles' size, centred on the map's first colony (the hero's camp) when
# it is given, else on the map (a map that fits the screen stays centred).
map_view_for() { # <columns> <rows> [<first colony's column> <row>]
  MAP_W="$1"; MAP_H="$2"
  TILE_W=$(($(data_table consts.ini | sed -n 's/^tilewidth=//p') / 2))
  TILE_H=$(($(data_table consts.ini | sed -n 's/^tileheight=//p') / 2))
  if [ $# -ge 4 ]; then
    SCROLL_X=$(($3 - 512 / TILE_W))
    SCROLL_Y=$(($4 - 384 / TILE_H))
  else
    SCROLL_X=$(((MAP_W - 1024 / TILE_W) / 2))
    SCROLL_Y=$(((MAP_H - 768 / TILE_H) / 2))
  fi
}
tile_point() { echo "$((($1 - SCROLL_X) * TILE_W + TILE_W / 2)) $((($2 - SCROLL_Y) * TILE_H + TILE_H / 2))"; }

# Where the display's pointer does not follow a warp, the helper moves the game's window
# under it instead, and a frame that read the pointer on the way may have scrolled the
# view by edge steps (3 tiles each at the default zoom). Looks for a building (its id in
# the building table) on its tile where such steps would have put it, by its picture from
# the building sheet, and moves SCROLL_X and SCROLL_Y (tile_point) to follow. The view's
# own place is tried first, and the first place where at most a quarter of the tile's
# points differ (the ground behind the picture) is taken: elsewhere nearly all differ.
follow_view() { # <column> <row> <building id>
  local sheet_x sheet_y best="" best_d="" dx dy px py d
  shot before-follow
  read -r sheet_x sheet_y < <(data_table table/buildings.csv | awk -F, -v id="$3" '$1 == id { print $3, $4 }')
  [ -n "$sheet_y" ] || fail "no building $3 in the building table"
  convert "$FOLDER/res/pic/buildings.png" -crop "$((TILE_W * 2))x$((TILE_H * 2))+$sheet_x+$sheet_y" +repage \
    -filter point -resize "${TILE_W}x${TILE_H}!" "$ARTEFACTS/$HARNESS_NAME-building.png"
  for dx in 0 -3 3 -6 6; do
    for dy in 0 -3 3 -6 6; do
      read -r px py <<< "$(tile_point $(($1 - dx)) $(($2 - dy)))"
      [ "$px" -ge 16 ] && [ "$py" -ge 16 ] && [ "$px" -le 1008 ] && [ "$py" -le 752 ] || continue
      convert "$SHOT" -crop "${TILE_W}x${TILE_H}+$((px - TILE_W / 2))+$((py - TILE_H / 2))" +repage \
        "$ARTEFACTS/$HARNESS_NAME-candidate.png"
      d="$(compare -metric AE -fuzz 15% "$ARTEFACTS/$HARNESS_NAME-building.png" \
        "$ARTEFACTS/$HARNESS_NAME-candidate.png" null: 2>&1 | sed 's/ .*//')"
      if [ -z "$best_d" ] || [ "$d" -lt "$best_d" ]; then best_d="$d"; best="$dx $dy"; fi
      [ "$best_d" -gt $((TILE_W * TILE_H / 4)) ] || break 2
    done
  done
  rm -f "$ARTEFACTS/$HARNESS_NAME-candidate.png" "$ARTEFACTS/$HARNESS_NAME-building.png"
  [ -n "$best" ] || fail "no place for building $3"
  read -r dx dy <<< "$best"
  SCROLL_X=$((SCROLL_X + dx)); SCROLL_Y=$((SCROLL_Y + dy))
  [ "$dx" = 0 ] && [ "$dy" = 0 ] || say "the view moved by $dx,$dy tiles"
}
# The size "columns rows" of a shipped scenario map, from its generator's settings.
scenario_size() { sed -n 's/^size=\([0-9]*\)x\([0-9]*\)/\1 \2/p' "$HARNESS_ROOT/tools/mapgen/scenarios/$1.ini"; }

# The program started, up to its title screen.
start_to_title() {
  game_start
  game_window 150
  title_shown() { shot title; [ "$(identify -format '%k' "$SHOT")" -gt 200 ]; }
  wait_until 180 title_shown || fail "the title screen is not shown"
}

# The start menu: the first click on the title stops its ticker or, once the ticker has
# gone, opens the menu; a click that lands before the frames run is lost. Each click is
# given a few seconds to show the menu before the next.
open_start_menu() {
  menu_shown() { shot start-menu; dark_blue "$(at 470 326)"; }
  for _ in 1 2 3 4 5; do
    click 300 650
    wait_until 3 menu_shown && return 0
  done
  fail "no start menu"
}

# From the start menu, a new game on a row of the map list with typed names: the map row,
# the player's name, the firm's name. The new-map dialog's start button is clicked.
start_new_game() {
  click_at "$(layout_point gamestartmenubox 7101)"
  fill_new_game "$@"
}

# The new-map dialog, however it was opened: the map row, the player's name, the firm's
# name typed, the start button clicked.
fill_new_game() {
  wait_dialog new-game 300 140
  click_at "$(list_row_point newmapdlg 30010 "$1")"
  click_at "$(layout_point newmapdlg 30031)"
  helper type "$2" || fail "the player's name was not typed"
  click_at "$(layout_point newmapdlg 30033)"
  helper type "$3" || fail "the firm's name was not typed"
  shot new-game-named
  click_at "$(layout_point newmapdlg 30001)"
}

# The briefing: a message window with a red title bar; its colour there in BRIEFING_BAR.
BRIEFING_BAR=""
wait_briefing() {
  briefing_shown() {
    shot briefing
    local r g b
    IFS=, read -r r g b <<< "$(at 300 180)"
    [ "$r" -gt 150 ] && [ "$g" -lt 110 ] && [ "$b" -lt 90 ]
  }
  wait_until 60 briefing_shown || fail "no briefing: $(at 300 180)"
  BRIEFING_BAR="$(at 300 180)"
}

# The briefing of a new game closed and the game paused (the minimap's pause button);
# the screenshot named by the argument shows the paused game after the briefing.
into_paused_game() {
  local name="$1"
  wait_briefing
  click_at "$(layout_point briefingdlg 26001)"
  closed() { shot "$name"; [ "$(at 300 180)" != "$BRIEFING_BAR" ]; }
  wait_until 60 closed || fail "the briefing did not close"
  pause_game "$name"
}

# Escape, OK to the quit question: the program ends with 0 and a clean log. The question
# is waited for before it is answered: on a busy machine the frame that reads the key
# comes well after the key, and an answer looked for at once found no box.
quit_game() {
  local code
  key_until_dialog escape 60 > /dev/null
  helper answer ok || fail "the quit question did not take OK"
  code="$(game_wait_exit 60)"
  [ "$code" = 0 ] || fail "exit code $code"
  check_log_clean
}

# A save under a typed name (a name without a folder): through the game menu and the save
# dialog, its offered name replaced; waits for the file in the program's sav folder.
save_game_as() {
  click_at "$(layout_point infotool 4004)"
  wait_dialog game-menu 400 210
  click_at "$(layout_point gamemenubox 7003)"
  wait_dialog save-dialog 200 188
  click_at "$(layout_point saveloaddlg 31011)"
  helper type "$1" || fail "the save's name was not typed"
  click_at "$(layout_point saveloaddlg 31002)"
  wait_until 60 test -f "$FOLDER/sav/$1.zvs" || fail "no save written: $(ls -la "$FOLDER/sav" 2>&1)"
}

# The facility window over the colony window, COLONY being the caller's screenshot of the
# colony window alone: opened from a row of the colony's list of its facilities, its
# heading showing where the colony window alone showed other points, and closed once that
# place shows the colony window alone again.
open_facility() { # <row of the colony's list> <screenshot>
  FACILITY_SHOT="$2"
  facility_shown() { shot "$FACILITY_SHOT"; changed "$COLONY" "$SHOT" "$(rect_of facilitywnd 25302)"; }
  double_until "$(list_row_point colonywnd 25212 "$1")" facility_shown || fail "no facility window for row $1"
}
close_facility() {
  click_at "$(layout_point facilitywnd 25301)"
  facility_closed() { shot colony-again; ! changed "$COLONY" "$SHOT" "$(rect_of facilitywnd 25302)"; }
  wait_until 60 facility_closed || fail "the facility window stayed open"
}
# A double click on a row of the facility window's goods list chooses the product: the
# window fills again, naming it.
choose_product() { # <row> <screenshot>
  PRODUCT_BEFORE="$SHOT"; PRODUCT_SHOT="$2"
  product_chosen() { shot "$PRODUCT_SHOT"; changed "$PRODUCT_BEFORE" "$SHOT" "$(rect_of facilitywnd 25310)"; }
  double_until "$(list_row_point facilitywnd 25311 "$1")" product_chosen || fail "no product chosen"
}

# The program's frame-time lines in its log (written with ZV_FRAME_TIMES set), as UTF-8.
logged_frame_lines() { iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | tr -d '\r' | grep "フレーム時間"; }
# The "median longest" milliseconds of the program's frame-time line with the given number,
# once it is logged (within seconds).
frame_times_of_line() { # <line> <seconds>
  local target="$1" figures
  frame_line_logged() { [ "$(logged_frame_lines | wc -l)" -ge "$target" ]; }
  wait_until "$2" frame_line_logged || fail "no frame time logged within $2 seconds"
  figures="$(logged_frame_lines | sed -n "${target}p" | sed -n 's/.*中央値 \([0-9.]*\) ms, 最長 \([0-9.]*\) ms.*/\1 \2/p')"
  [ -n "$figures" ] || fail "a frame-time line without figures: $(logged_frame_lines | sed -n "${target}p")"
  echo "$figures"
}
# The "median longest" milliseconds of the next whole group of frames the program logs
# within (seconds): the group under way began before the caller changed what is shown,
# so the one after it is taken.
next_frame_times() { frame_times_of_line $(($(logged_frame_lines | wc -l) + 2)) "$1"; }
# The "median longest" milliseconds of the group of frames in which a command's effect is
# drawn (a window's first frame): the command runs just after a group was logged, so the
# whole of what it starts falls into the next group, which is waited for (seconds).
frame_times_around() { # <seconds> <command> [args]
  local limit="$1" begun
  shift
  begun=$(($(logged_frame_lines | wc -l) + 1))
  started() { [ "$(logged_frame_lines | wc -l)" -ge "$begun" ]; }
  wait_until "$limit" started || fail "no frame time logged within $limit seconds"
  "$@"
  frame_times_of_line $((begun + 1)) "$limit"
}
