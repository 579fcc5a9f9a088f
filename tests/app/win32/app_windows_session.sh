#!/bin/bash
# The windows and texts of the real program on the tutorial map: the title with the game's
# name on its ribbon and no hint under the open menu; the tutorial ended at once; the
# invasion window of the tutorial's one nation, its army sprites inside the window, its
# nation buttons blank without a neighbour, its heading counting the stop the hero is
# drawn at once he has marched on; the balance sheet's week steps; a save under an empty
# name refused, a long name typed at once after it (the name box still taking the keys)
# saved with its message on one line, and one under the offered name written at once; help
# opening or the player told why it cannot. Then a game on the first scenario map: the
# colony window's build list where the player scrolled it after a build, and the facility
# window of the longest names, with a supplier previewed beside its map excerpt.
# Usage: app_windows_session.sh <win build tree> <zvgame.exe> <input_helper.exe> <artefacts folder>
source "$(dirname "$0")/game_harness.sh" app_windows_session "$@"

# How many colours a rectangle (WxH+X+Y) of a screenshot shows: 1 where nothing is written
# over a flat background.
colours_in() { convert "$1" -crop "$2" +repage -format '%k' info:; }

CONFIG="$FOLDER/config.ini"
cp "$CONFIG" "$ARTEFACTS/app_windows_session-config.ini.before"
sed -i -e 's/^firmname=.*/firmname=\r/' -e 's/^playername=.*/playername=\r/' "$CONFIG"
restore() {
  cp "$ARTEFACTS/app_windows_session-config.ini.before" "$CONFIG"
  rm -rf "$FOLDER/sav"
}
trap restore EXIT
rm -rf "$FOLDER/sav"

GUIDE="$(data_table table/controlgroup.csv | awk -F, '$1 == 1101 { print $5 "x" $6 "+" $3 "+" $4 }')"
SUBGUIDE="$(data_table table/controlgroup.csv | awk -F, '$1 == 1104 { print $5 "x" $6 "+" $3 "+" $4 }')"
HINT="$(data_table table/controlgroup.csv | awk -F, '$1 == 1201 { print $5 "x" $6 "+" $3 "+" $4 }')"
RIBBON="$(data_table table/controlgroup.csv | awk -F, '$1 == 1203 { print $5 "x" $6 "+" $3 "+" $4 }')"
[ -n "$GUIDE" ] && [ -n "$SUBGUIDE" ] && [ -n "$HINT" ] && [ -n "$RIBBON" ] ||
  fail "no rectangles: guide $GUIDE, sub-guide $SUBGUIDE, hint $HINT, ribbon $RIBBON"

# --- The title: the game's name written on the ribbon, the hint gone once the menu is
# open. The screen is the title picture but for what is written over it (points that
# differ from the picture beyond the 16-bit screen's rounding).
PICTURE="$FOLDER/res/pic/title.png"
over_picture() { compare -metric AE -fuzz 8% -crop "$2" "$PICTURE" "$1" null: 2>&1 | sed 's/ .*//'; }
start_to_title
hint_drawn() { shot title-hint; [ "$(over_picture "$SHOT" "$HINT")" -gt 100 ]; }
wait_until 60 hint_drawn || fail "the title's hint did not show: $(over_picture "$SHOT" "$HINT") points"
[ "$(over_picture "$SHOT" "$RIBBON")" -gt 100 ] || fail "no name on the ribbon: $(over_picture "$SHOT" "$RIBBON") points"
open_start_menu
[ "$(over_picture "$SHOT" "$HINT")" -lt 20 ] || fail "the hint stays drawn under the open menu: $(over_picture "$SHOT" "$HINT") points"
say "title: the name on the ribbon, no hint under the menu"

# --- The new-game dialog and a game on the tutorial map, the tutorial ended at its first
# free step.
start_new_game 0 Taro Umikaze
wait_briefing
click_at "$(layout_point briefingdlg 26001)"
# The tutorial's step 1 is where the tutorial data puts it; its end button.
read -r TX TY <<< "$(data_table table/tutorialdata.csv | awk -F, 'NR == 3 { print $1, $2 }')"
read -r LX LY <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "tutorialdlg" { print $2, $3; exit }')"
read -r EX EY <<< "$(layout_point tutorialdlg 91001)"
tutorial_shown() { shot tutorial; dark_blue "$(at $((TX + 60)) $((TY + 10)))"; }
wait_until 20 tutorial_shown || fail "no tutorial window"
click $((EX + TX - LX)) $((EY + TY - LY))
tutorial_gone() { shot tutorial-ended; ! dark_blue "$(at $((TX + 60)) $((TY + 10)))"; }
wait_until 20 tutorial_gone || fail "the tutorial did not end"
pause_game paused
say "the tutorial map, paused"

# --- The balance sheet of the first week: both week steps greyed out.
click_at "$(layout_point infotool 4001)"
read -r BX BY <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "bswnd" { print $2 + 150, $3 + 10; exit }')"
wait_dialog balance-sheet "$BX" "$BY"
# With a window open the tool windows are greyed: the screen to compare the invasion
# window's with.
REFERENCE="$SHOT"
click_at "$(layout_point bswnd 5001)"
wait_closed balance-sheet-closed "$BX" "$BY"

# --- The invasion window: every stop of the nation and both armies inside the window; the
# minimap's part to the right of the window stays as it was under the balance sheet.
read -r IX IY IW IH <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "invwnd" { print $2, $3, $4, $5; exit }')"
read -r MX MY MW MH <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "minimap" { print $2, $3, $4, $5; exit }')"
OUTSIDE="$((MX + MW - IX - IW - 2))x$((IY + IH - MY))+$((IX + IW + 2))+$MY"
click_at "$(layout_point infotool 4003)"
wait_dialog invasion $((IX + 150)) $((IY + 10))
sleep 1
shot invasion
INVASION="$SHOT"
[ "$(differing "$REFERENCE" "$SHOT" "$OUTSIDE")" = 0 ] ||
  fail "the invasion window drew outside itself in $OUTSIDE: $(differing "$REFERENCE" "$SHOT" "$OUTSIDE") points"
# One nation: neither nation button has a neighbour to name, and neither shows anything
# on its face (its middle, inside the frame).
for id in 5431 5433; do
  IFS='x+' read -r BW BH BX BY <<< "$(rect_of invwnd $id)"
  FACE="$((BW - 16))x$((BH - 10))+$((BX + 8))+$((BY + 5))"
  [ "$(colours_in "$SHOT" "$FACE")" -le 2 ] || fail "the nation button $id without a neighbour shows something"
done
# The evil army's view: its own heading, then a while of its sprites.
click_at "$(layout_point invwnd 5403)"
switched() { shot invasion-evil; changed "$INVASION" "$SHOT" "$(rect_of invwnd 5402)"; }
wait_until 60 switched || fail "the invasion window did not switch to the evil army's view"
sleep 1
shot invasion-evil
[ "$(differing "$REFERENCE" "$SHOT" "$OUTSIDE")" = 0 ] || fail "the evil army's view drew outside the window"
click_at "$(layout_point invwnd 5401)"
wait_closed invasion-closed $((IX + 150)) $((IY + 10))
say "the invasion window keeps its sprites inside, its nation buttons blank"

# --- A day or two on the hero has marched to the capital next to his camp (staying or on
# its doorstep, drawn at the second stop): the heading counts that stop, not the camp.
DATE="$(rect_of infobox 15001)"
shot before-march
BEFORE_MARCH="$SHOT"
click_at "$(layout_point minimap 2012)"
a_day_on() { shot marching; changed "$BEFORE_MARCH" "$SHOT" "$DATE"; }
wait_until 60 a_day_on || fail "no day passed"
pause_game marched
click_at "$(layout_point infotool 4003)"
wait_dialog invasion-marched $((IX + 150)) $((IY + 10))
changed "$INVASION" "$SHOT" "$(rect_of invwnd 5402)" ||
  fail "the heading still counts the camp with the hero at the capital"
click_at "$(layout_point invwnd 5401)"
wait_closed invasion-marched-closed $((IX + 150)) $((IY + 10))
say "the heading counts the hero's stop"

# --- A save under an empty name: refused, the dialog open, a guide text, no file.
open_save_dialog() {
  click_at "$(layout_point infotool 4004)"
  wait_dialog game-menu 400 210
  click_at "$(layout_point gamemenubox 7003)"
  wait_dialog save-dialog 200 188
}
open_save_dialog
BEFORE_SAVE="$SHOT"
# Inside the name box's frame: the name's letters, or the bare box (one colour, the caret
# at its left edge lying outside).
IFS='x+' read -r NW NH NX NY <<< "$(rect_of saveloaddlg 31011)"
NAME_INSIDE="$((NW - 8))x$((NH - 8))+$((NX + 4))+$((NY + 4))"
[ "$(colours_in "$SHOT" "$NAME_INSIDE")" -gt 2 ] || fail "the save dialog offers no name"
click_at "$(layout_point saveloaddlg 31011)"
for _ in 1 2 3 4 5 6 7 8; do helper key backspace 60 || fail "no key sent"; done
# The save button is pressed on the emptied box only: the keys are taken a few a frame,
# and a save pressed on the offered name would say nothing about an empty one.
name_emptied() { shot name-emptied; [ "$(colours_in "$SHOT" "$NAME_INSIDE")" -le 2 ]; }
wait_until 20 name_emptied ||
  fail "the name box still shows a name after the click on it and the backspaces: $(colours_in "$SHOT" "$NAME_INSIDE") colours"
click_at "$(layout_point saveloaddlg 31002)"
refused() { shot empty-name; dark_blue "$(at 200 188)" && changed "$BEFORE_SAVE" "$SHOT" "$GUIDE"; }
wait_until 20 refused || fail "an empty save name was not refused with a guide text"
[ ! -e "$FOLDER/sav/.zvs" ] || fail "an empty name wrote sav/.zvs"
say "an empty save name refused"

# --- The name box takes the typing again after the refusal: a name typed at once, without
# a click on the box, is the one saved. It is longer than the guide line: the message
# keeps to the guide line, and the sub-guide line below it (empty while the pointer is
# over a window) stays as it was.
LONG_NAME="$(printf '港%.0s' $(seq 50))"
helper type "$LONG_NAME" || fail "the new name was not typed"
shot long-name-typed
BEFORE_LONG="$SHOT"
click_at "$(layout_point saveloaddlg 31002)"
# The box takes as many characters as it shows, so the name is the start of the typed one.
long_written() { compgen -G "$FOLDER/sav/港港港港港港港港港港港港港港港港港港港港港港*.zvs" > /dev/null; }
wait_until 20 long_written || fail "the name typed after the refusal was not saved: $(ls "$FOLDER/sav" 2>&1)"
# The pointer onto a window: a click on the default tool's button, which changes nothing.
click_at "$(build_button 3001)"
long_saved() { shot long-name-saved; ! dark_blue "$(at 200 188)" && changed "$BEFORE_LONG" "$SHOT" "$GUIDE"; }
wait_until 20 long_saved || fail "no message for the save under the long name"
[ "$(differing "$BEFORE_LONG" "$SHOT" "$SUBGUIDE")" = 0 ] ||
  fail "the message for the long name reached the line below: $(differing "$BEFORE_LONG" "$SHOT" "$SUBGUIDE") points"
rm -f "$FOLDER"/sav/港*.zvs
say "a name typed after the refusal saved, its message on one line"

# --- The offered name saves at once: the dialog gone and the file there within seconds.
open_save_dialog
START=$SECONDS
click_at "$(layout_point saveloaddlg 31002)"
# Wine names the file in UTF-8 on this side.
OFFERED="$FOLDER/sav/セーブデータ1.zvs"
saved() { shot saved; ! dark_blue "$(at 200 188)" && [ -f "$OFFERED" ]; }
wait_until 20 saved || fail "the offered name did not save: $(ls "$FOLDER/sav" 2>&1)"
say "saved under the offered name in $((SECONDS - START)) s"

# --- Help from the game menu: a window of the help viewer, or a guide text saying why not.
click_at "$(layout_point infotool 4004)"
wait_dialog game-menu 400 210
MENU_OPEN="$SHOT"
click_at "$(layout_point gamemenubox 7008)"
# The answer is help's own: the guide line's message, or a viewer's window over the map
# below the menu. A rectangle over the menu would change with the help button's hover
# highlight alone, before help had answered.
read -r GX GY GW GH <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "gamemenubox" { print $2, $3, $4, $5; exit }')"
BELOW_MENU="${GW}x200+$GX+$((GY + GH + 12))"
answered() { shot help; changed "$MENU_OPEN" "$SHOT" "$GUIDE" || changed "$MENU_OPEN" "$SHOT" "$BELOW_MENU"; }
wait_until 20 answered || fail "help did nothing: no viewer and no message"
say "help answered"
click_at "$(layout_point gamemenubox 7007)"
menu_closed() { shot menu-closed; ! dark_blue "$(at 400 210)"; }
wait_until 20 menu_closed || fail "the game menu stayed open"

# --- A game on the first scenario map, in its town ミスティア, whose facilities' names are
# the longest the maps give.
click_at "$(layout_point infotool 4004)"
wait_dialog game-menu 400 210
click_at "$(layout_point gamemenubox 7002)"
fill_new_game 1 Taro Umikaze
into_paused_game map01
read -r MAP_COLUMNS MAP_ROWS <<< "$(scenario_size map01)"
map_view_for "$MAP_COLUMNS" "$MAP_ROWS"
# The town lies off the first screen: a press on its cell of the minimap's picture puts it
# in the middle of the view. The picture fills the minimap's client area (inside the frame
# skin's borders) below a band of 20 points, the map centred in a square of its longer
# side; the view keeps at most 5 cells beyond the map's edges.
read -r MX MY MW MH <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "minimap" { print $2, $3, $4, $5; exit }')"
read -r LEFT RIGHT TOP BOTTOM < <(data_table table/graphbox.csv |
  awk -F, '$0 == "frame" { f = NR } f && NR == f + 4 { split($0, w, ",") } f && NR == f + 5 { print w[4], w[6], $2, $8; exit }')
SIDE=$((MAP_COLUMNS > MAP_ROWS ? MAP_COLUMNS : MAP_ROWS))
PW=$((MW - LEFT - RIGHT)); PH=$((MH - TOP - BOTTOM - 20))
TOWN_COLUMN=11; TOWN_ROW=30
click $((MX + LEFT + (2 * (TOWN_COLUMN + (SIDE - MAP_COLUMNS) / 2) + 1) * PW / (2 * SIDE))) \
  $((MY + TOP + 20 + (2 * (TOWN_ROW + (SIDE - MAP_ROWS) / 2) + 1) * PH / (2 * SIDE)))
clamp() { local v=$1; [ "$v" -lt -5 ] && v=-5; [ "$v" -gt "$2" ] && v=$2; echo "$v"; }
SCROLL_X=$(clamp $((TOWN_COLUMN - 512 / TILE_W)) $((MAP_COLUMNS - 1024 / TILE_W + 5)))
SCROLL_Y=$(clamp $((TOWN_ROW - 384 / TILE_H)) $((MAP_ROWS - 768 / TILE_H + 5)))
colony_shown() { shot colony; dark_blue "$(at 300 90)"; }
double_until "$(tile_point $TOWN_COLUMN $TOWN_ROW)" colony_shown || fail "no colony window for ミスティア"

# The build list scrolled two rows down (two clicks on its lower arrow), the weaponsmith
# built by a double click on the last row in view: the list stays where it was, its rows
# above the weaponsmith's in their places.
IFS='x+' read -r LW LH LX LY <<< "$(rect_of colonywnd 25222)"
read -r ROW_H INSET < <(data_table table/controls.csv | awk -F, '$1 == "listview" { print $16, $18; exit }')
UNSCROLLED="$SHOT"
for _ in 1 2; do click $((LX + LW - INSET - 8)) $((LY + LH - INSET - 8)); done
# Two rows down: the rows that stood third to sixth stand first to fourth.
ROWS_W=$((LW - 2 * INSET - 16)); FIRST_ROW_Y=$((LY + INSET + ROW_H))
scrolled() {
  shot colony-scrolled
  [ "$(convert \( "$UNSCROLLED" -crop "${ROWS_W}x$((4 * ROW_H))+$((LX + INSET))+$((FIRST_ROW_Y + 2 * ROW_H))" +repage \) \
    \( "$SHOT" -crop "${ROWS_W}x$((4 * ROW_H))+$((LX + INSET))+$FIRST_ROW_Y" +repage \) -compose difference -composite \
    -threshold 10% -separate -evaluate-sequence max -format '%[fx:round(mean*w*h)]' info:)" = 0 ]
}
wait_until 60 scrolled || fail "the build list did not scroll two rows down ($SHOT)"
SCROLLED="$SHOT"
ABOVE="$((LW - 2 * INSET - 16))x$((5 * ROW_H))+$((LX + INSET))+$((LY + INSET + ROW_H))"
built() { shot colony-built; changed "$SCROLLED" "$SHOT" "$(rect_of colonywnd 25212)"; }
double_until "$(list_row_point colonywnd 25222 5)" built || fail "no facility joined the colony's list"
[ "$(differing "$SCROLLED" "$SHOT" "$ABOVE")" = 0 ] ||
  fail "the build list moved after the build: $(differing "$SCROLLED" "$SHOT" "$ABOVE") points"
# The foundry beside it, from the row above, where the list still is.
WEAPONSMITH="$SHOT"
foundry_built() { shot colony-foundry; changed "$WEAPONSMITH" "$SHOT" "$(rect_of colonywnd 25212)"; }
double_until "$(list_row_point colonywnd 25222 4)" foundry_built || fail "no foundry joined the colony's list"
say "the build list stays where the player had it"

# The facility windows, opened from the colony's list of its facilities and closed again.
COLONY="$SHOT"
HEADING="$(rect_of facilitywnd 25302)"
open_facility 1 facility-foundry
choose_product 0 foundry-steel
close_facility

# The weaponsmith's window: its name whole on its line, the band under it empty; its
# product chosen, the foundry in its supplier list, previewed by a click: the map excerpt
# comes beside the figures' labels, which stay as they were.
open_facility 0 facility
IFS='x+' read -r HW HH HX HY <<< "$HEADING"
IFS='x+' read -r _ _ _ PY <<< "$(rect_of facilitywnd 25310)"
BAND="${HW}x$((PY - HY - HH))+$HX+$((HY + HH))"
[ "$(colours_in "$SHOT" "$BAND")" = 1 ] || fail "the facility's name runs out of its line into $BAND"
choose_product 1 facility-product
PRODUCT="$SHOT"
click_at "$(list_row_point facilitywnd 25321 0)"
previewed() { shot facility-supplier; changed "$PRODUCT" "$SHOT" "$(rect_of facilitywnd 25360)"; }
wait_until 60 previewed || fail "no map excerpt for the supplier"
[ "$(differing "$PRODUCT" "$SHOT" "$(rect_of facilitywnd 25324)")" = 0 ] ||
  fail "the map excerpt covers the supplier's labels"
close_facility
click_at "$(layout_point colonywnd 25201)"
colony_closed() { shot colony-closed; ! dark_blue "$(at 300 90)"; }
wait_until 60 colony_closed || fail "the colony window stayed open"
say "the facility window of the longest names"

quit_game
say "ok"
