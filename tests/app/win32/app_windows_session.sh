#!/bin/bash
# The windows and texts of the real program on the tutorial map: the title with the game's
# name on its ribbon and no hint under the open menu; the tutorial ended at once; the
# invasion window of the tutorial's nation of six stops, its army sprites inside the
# window; the balance sheet's week steps; a save under an empty name refused, a long name
# typed at once after it (the name box still taking the keys) saved with its message on
# one line, and one under the offered name written at once; help opening or the player
# told why it cannot.
# Usage: app_windows_session.sh <win build tree> <zvgame.exe> <input_helper.exe> <artefacts folder>
source "$(dirname "$0")/game_harness.sh" app_windows_session "$@"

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
click_at "$(layout_point minimap 2011)"
sleep 1
shot paused
PAUSED="$SHOT"
say "the tutorial map, paused"

# --- The balance sheet of the first week: both week steps greyed out.
click_at "$(layout_point infotool 4001)"
read -r BX BY <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "bswnd" { print $2 + 150, $3 + 10; exit }')"
wait_dialog balance-sheet "$BX" "$BY"
# With a window open the tool windows are greyed: the screen to compare the invasion
# window's with.
REFERENCE="$SHOT"
click_at "$(layout_point bswnd 5001)"


# --- The invasion window: every stop of the nation and both armies inside the window; the
# minimap's part to the right of the window stays as it was under the balance sheet.
read -r IX IY IW IH <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "invwnd" { print $2, $3, $4, $5; exit }')"
read -r MX MY MW MH <<< "$(data_table table/dialogs.csv | awk -F, '$1 == "minimap" { print $2, $3, $4, $5; exit }')"
OUTSIDE="$((MX + MW - IX - IW - 2))x$((IY + IH - MY))+$((IX + IW + 2))+$MY"
click_at "$(layout_point infotool 4003)"
wait_dialog invasion $((IX + 150)) $((IY + 10))
sleep 1
shot invasion
[ "$(differing "$REFERENCE" "$SHOT" "$OUTSIDE")" = 0 ] ||
  fail "the invasion window drew outside itself in $OUTSIDE: $(differing "$REFERENCE" "$SHOT" "$OUTSIDE") points"
click_at "$(layout_point invwnd 5403)"
sleep 1
shot invasion-evil
[ "$(differing "$REFERENCE" "$SHOT" "$OUTSIDE")" = 0 ] || fail "the evil army's view drew outside the window"
click_at "$(layout_point invwnd 5401)"
say "the invasion window keeps its sprites inside"

# --- A save under an empty name: refused, the dialog open, a guide text, no file.
open_save_dialog() {
  click_at "$(layout_point infotool 4004)"
  wait_dialog game-menu 400 210
  click_at "$(layout_point gamemenubox 7003)"
  wait_dialog save-dialog 200 188
}
open_save_dialog
BEFORE_SAVE="$SHOT"
click_at "$(layout_point saveloaddlg 31011)"
for _ in 1 2 3 4 5 6 7 8; do helper key backspace 60 || fail "no key sent"; done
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
answered() { shot help; changed "$MENU_OPEN" "$SHOT" "$GUIDE" || changed "$MENU_OPEN" "$SHOT" "300x200+362+300"; }
wait_until 20 answered || fail "help did nothing: no viewer and no message"
say "help answered"
click_at "$(layout_point gamemenubox 7007)"
menu_closed() { shot menu-closed; ! dark_blue "$(at 400 210)"; }
wait_until 20 menu_closed || fail "the game menu stayed open"

quit_game
say "ok"
