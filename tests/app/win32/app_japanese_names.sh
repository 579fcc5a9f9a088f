#!/bin/bash
# Japanese names typed into the real program the way an input method hands over its
# result (one Unicode key event a character): the new game's player and firm names and
# the name of a save arrive whole, in the boxes, in config.ini and in the save.
# Usage: app_japanese_names.sh <win build tree> <zvgame.exe> <input_helper.exe> <artefacts folder>
source "$(dirname "$0")/game_harness.sh" app_japanese_names "$@"

PLAYER="海野太郎"
FIRM="海風商会"
SAVE_NAME="海風の記録"
SAVE="$FOLDER/sav/$SAVE_NAME.zvs"
CONFIG="$FOLDER/config.ini"
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }
# A line of config.ini, whole (Shift-JIS, without its carriage return).
config_has() { tr -d '\r' < "$CONFIG" | LC_ALL=C grep -qaxF "$1"; }

cp "$CONFIG" "$ARTEFACTS/app_japanese_names-config.ini.before"
restore() {
  cp "$ARTEFACTS/app_japanese_names-config.ini.before" "$CONFIG"
  rm -f "$SAVE"
}
trap restore EXIT
rm -f "$SAVE"
sed -i -e 's/^firmname=.*/firmname=\r/' -e 's/^playername=.*/playername=\r/' "$CONFIG"

start_to_title
open_start_menu
start_new_game 1 "$PLAYER" "$FIRM"
wait_briefing
config_has "playername=$(sjis "$PLAYER")" ||
  fail "config.ini lacks the typed player name: $(iconv -f CP932 -t UTF-8 -c "$CONFIG" | grep name)"
config_has "firmname=$(sjis "$FIRM")" ||
  fail "config.ini lacks the typed firm name: $(iconv -f CP932 -t UTF-8 -c "$CONFIG" | grep name)"
say "new game named"

click_at "$(layout_point briefingdlg 26001)"
closed() { shot game; [ "$(at 300 180)" != "$BRIEFING_BAR" ]; }
wait_until 20 closed || fail "the briefing did not close"
save_game_as "$SAVE_NAME"
# The save holds both names as the game's text.
LC_ALL=C grep -qaF "$(sjis "$PLAYER")" "$SAVE" || fail "the save lacks the player's name"
LC_ALL=C grep -qaF "$(sjis "$FIRM")" "$SAVE" || fail "the save lacks the firm's name"
cp "$SAVE" "$ARTEFACTS/app_japanese_names-save.zvs"
say "saved under the typed name"

closed_save() { shot saved; ! dark_blue "$(at 200 188)"; }
wait_until 20 closed_save || fail "the save dialog stayed open"
quit_game
say "done"
