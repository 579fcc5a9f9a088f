#!/bin/bash
# The real program over damaged copies of its folder, as an unlucky or careless player
# leaves it, each run in a fresh copy beside the build's artefacts:
#   - a layout table with a bad value: the start-up report names the file and the line,
#     the program ends with exit code 0 after it, and no file is written;
#   - numbers outside their column's range (goods flags, a building's colour, the hero's
#     strength): each named in the report with its file, row and column;
#   - three damages in one run: a picture's name in files.ini with a byte that is no
#     Shift-JIS (shown escaped), a title picture of 37 x 23 (named with its size) and an
#     account row cut short and joined to the next (the account table named where the lost
#     account is missing); the report stays in front of the game's window when that is
#     clicked;
#   - the land picture cut short (loaded after the first frame): reported the same way;
#   - the title picture a motion-JPEG movie cut inside its frame: the open refuses it at
#     once, naming it in the log, and the report names the picture;
#   - a window width of 30000: a box at the start names the value and the default taken,
#     the window fits the screen, and config.ini does not keep it (config.ini.bad does);
#   - config.ini saved as UTF-16, and result.zvr cut inside its second record: one box at the
#     start says the settings were reset and where the file will be kept, and that one record
#     of the results is used and where the file went; at the end both are there as .bad,
#     byte for byte, and the next start, over the files the game wrote, tells nothing;
#   - a player name of 1 MB, a comment line and a width of "abc" in config.ini: a box at the
#     start tells the comment and both values, and at the end the file is kept byte for
#     byte; the new-game dialog opens within a time limit; with no tutorial table as well,
#     the game starts, and the tutorial's row cannot start;
#   - a tutorial step's text of 1030 bytes: the tutorial's row cannot start either, and,
#     chosen, shows the first fault (file, row, column) below the note;
#   - an empty line after the last line of every table: the game starts, and the tutorial
#     and a scenario play;
#   - UTF-8's byte order mark and an empty line above the first line of the army sprites'
#     table, the mark before the armies' strengths and files.ini (ASCII alone after it): the
#     game starts, and a scenario plays, the log noting the marks;
#   - the text table saved as UTF-8 with the mark, and a frame interval of "250ms": the
#     report names the mark with the file and the interval with its line;
#   - the decimals of the goods, land and transport tables written with exponents, signs
#     and blanks, and config.ini saved as UTF-8 without its mark with a Japanese firm name:
#     a box at the start says the settings were reset, the game starts, a scenario plays,
#     and the player's file is kept byte for byte;
#   - a save cut short: the load dialog refuses it on screen (screenshot) and stays open.
# Every run ends with a clean log.
# Usage: app_broken_data.sh <win build tree> <zvgame.exe> <input_helper.exe> <artefacts folder> <zvsim.exe>
set -uo pipefail
[ $# -eq 5 ] || { echo "usage: $0 <tree> <zvgame.exe> <input_helper.exe> <artefacts> <zvsim.exe>" >&2; exit 2; }
SIM="$(cd "$(dirname "$5")" && pwd)/$(basename "$5")"
SOURCE_FOLDER="$(cd "$(dirname "$2")" && pwd)"
# The harness runs the program from its own copy of the folder; each damage starts again
# from a fresh one.
source "$(dirname "$0")/game_harness.sh" app_broken_data "$1" "$2" "$3" "$4"
fresh_copy() { copy_program_folder "$SOURCE_FOLDER" "$FOLDER"; }
trap '[ -z "$RUNNER" ] || [ -f "$FOLDER/.exit_code" ] || wine_taskkill /F' EXIT
CONFIG="$FOLDER/config.ini"
# Escape, whatever window is open, and OK to the quit question: exit code 0, a clean log.
quit_now() {
  key_until_dialog escape 60 > /dev/null
  helper answer ok || fail "the quit question did not take OK"
  local code
  code="$(game_wait_exit 60)"
  [ "$code" = 0 ] || fail "exit code $code"
  check_log_clean
}
# Every file of the folder with its checksum: what a run must leave as it was.
checksums() { (cd "$FOLDER" && find . -type f ! -name Log.txt ! -name .exit_code -print0 | sort -z | xargs -0 md5sum); }
# OK to the start-up report: exit code 0, a clean log, and every file as it was before the
# start (the checksums given).
ends_after_report() { # <checksums before the start>
  helper answer ok || fail "the report did not take OK"
  local code
  code="$(game_wait_exit 60)"
  [ "$code" = 0 ] || fail "exit code $code after the report"
  check_log_clean
  [ "$(checksums)" = "$1" ] || fail "a failed start changed a file: $(diff <(echo "$1") <(checksums))"
}

# --- A layout with a width that is no number.
LINE="$(grep -an '^saveloaddlg,' "$FOLDER/table/dialogs.csv" | cut -d: -f1)"
[ -n "$LINE" ] || fail "no save dialog layout"
sed -i "${LINE}s/^saveloaddlg,62,178,900,/saveloaddlg,62,178,wide,/" "$FOLDER/table/dialogs.csv"
BEFORE="$(checksums)"
game_start
REPORT="$(game_dialog 150)" || fail "no start-up report"
capture "$ARTEFACTS/app_broken_data-report.png" || fail "no screenshot of the report"
say "report: $REPORT"
[ "$(echo "$REPORT" | sed -n 1p)" = "港町の富を行商人に託そう" ] || fail "the report's caption: $REPORT"
grep -qF "table/dialogs.csv($LINE)" <<< "$REPORT" || fail "the report does not name the file and line: $REPORT"
grep -qF "wide" <<< "$REPORT" || fail "the report does not say what is wrong: $REPORT"
ends_after_report "$BEFORE"
# (grep reads the whole log: one that stopped at the first match would break the pipe)
iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | grep -F "dialogs.csv($LINE)" > /dev/null || fail "the log does not name the line"
say "a broken layout is reported, exit code 0, nothing written"

# Starts the damaged copy, takes its start-up report (kept as a screenshot of the screen),
# checks that each expected text is in it, OK, exit code 0, a clean log, nothing written.
report_names() { # <name> <text>...
  local name="$1" before report text
  shift
  before="$(checksums)"
  game_start
  report="$(game_dialog 150)" || fail "$name: no start-up report"
  capture "$ARTEFACTS/app_broken_data-$name.png" || fail "no screenshot of the report"
  say "report: $report"
  for text in "$@"; do
    grep -qF "$text" <<< "$report" || fail "$name: the report does not say \"$text\": $report"
  done
  ends_after_report "$before"
}
# The line of a table (1-based) that begins with a prefix.
line_of() { grep -an "^$2" "$FOLDER/$1" | head -1 | cut -d: -f1; }

# --- Numbers outside their column's range: goods flags, a building's colour and the hero's
# strength too large for any number.
fresh_copy
GOODS="$(line_of table/goods.csv 101,)"; BUILDING="$(line_of table/buildings.csv 301,)"
HERO="$(line_of table/invasiondata.csv 100,)"
sed -i "${GOODS}s/^101,goods_wheat,-1,-1,16,/101,goods_wheat,-1,-1,99999999999,/" "$FOLDER/table/goods.csv"
sed -i "${BUILDING}s/^301,building_town,0,0,0,0,240,/301,building_town,0,0,0,0,99999999999,/" "$FOLDER/table/buildings.csv"
sed -i "${HERO}s/^100,/99999999999,/" "$FOLDER/table/invasiondata.csv"
report_names out-of-range "table/goods.csv($GOODS): 物資の5列目 \"99999999999\"" \
  "table/buildings.csv($BUILDING): 建物の7列目 \"99999999999\"" "table/invasiondata.csv($HERO): 強さの1列目 \"99999999999\""
say "numbers outside their range are refused naming the file, the row and the column"

# --- Three damages told in one report: the skin picture's name in files.ini with a byte
# that is no Shift-JIS after it (shown escaped), a title picture of 37 x 23 and a row of
# the account table cut short and joined to the next one (whose account the transactions
# then miss). A click on the game's window while the report is up leaves the report in
# front (the window behind it is black until the game has started).
fresh_copy
sed -i 's#^graphbox=res/pic/skin.png#graphbox=res/pic/skin.png\x8A#' "$FOLDER/files.ini"
convert -size 37x23 xc:'#204080' "$FOLDER/res/pic/title.png"
CUT="$(line_of table/accdata.csv 19,)"
LC_ALL=C awk -v cut="$CUT" 'NR == cut { sub(/,600,.*/, ",6"); printf "%s", $0; next } { print }' "$FOLDER/table/accdata.csv" \
  > "$FOLDER/table/accdata.new" && mv "$FOLDER/table/accdata.new" "$FOLDER/table/accdata.csv"
BEFORE="$(checksums)"
game_start
game_window 150
REPORT="$(game_dialog 150)" || fail "no report of the three damages"
say "report: $REPORT"
for TEXT in 'res/pic/skin.png\x8A ' "res/pic/title.png (37 x 23)" "table/accdata.csv($CUT):" \
  "勘定テーブル table/accdata.csv にありません"; do
  grep -qF "$TEXT" <<< "$REPORT" || fail "the report does not say \"$TEXT\": $REPORT"
done
# The part of the client area the report covers: its light face on the black window.
report_shown() { [ "$(convert "$SHOT" -colorspace gray -threshold 50% -format '%[fx:int(mean*1000)]' info:)" -ge 20 ]; }
shot report-before-click
report_shown || fail "the report is not in front of the game's window ($SHOT)"
helper click 20 20 > /dev/null || say "the disabled window did not take the click"
shot report-after-click
report_shown || fail "a click on the game's window hid the report ($SHOT)"
ends_after_report "$BEFORE"
iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | grep -F 'res/pic/skin.png\x8A ' > /dev/null || fail "the log does not name the file"
say "bytes that are no Shift-JIS shown escaped, the title's size and both account tables named; the report stays in front after a click; exit code 0"

# --- The land sheet cut short: the start loads it after its first frame, and reports it
# as it reports a broken table, naming the file.
fresh_copy
head -c 200 "$SOURCE_FOLDER/res/pic/land.png" > "$FOLDER/res/pic/land.png"
report_names land-picture "res/pic/land.png"
say "a broken land picture is reported, exit code 0, nothing written"

# --- The title picture a motion-JPEG movie cut inside its only frame (one of the movie
# tests' files), on which the system's parsers would wait for ever: the open refuses it
# before they see it, naming the file in the log, and the report names the picture as
# unreadable; OK ends the program with exit code 0.
fresh_copy
cp "$TREE/movie_fixtures/cut_one_frame_mjpeg.avi" "$FOLDER/res/pic/title.avi" || fail "no cut movie among the movie tests' files"
sed -i 's#^title=res/pic/title.png#title=res/pic/title.avi#' "$FOLDER/files.ini"
grep -q '^title=res/pic/title.avi' "$FOLDER/files.ini" || fail "files.ini names no title picture to replace"
report_names cut-movie-title "files.ini: [pic] title の絵 res/pic/title.avi を読み込めません"
iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | grep -F 'ムービーの最初のフレームがファイルの終わりで途切れているため開けません：' |
  grep -F 'title.avi' > /dev/null || fail "the log does not name the cut movie"
say "a movie cut inside its frame as the title picture is refused and reported, exit code 0"

# Starts the copy whose config.ini the game cannot read as written: once its start is done,
# a box (kept as <name>-notice.png) names what it did not take and where it will keep the
# file; each expected text must be in it. OK, and the title screen comes. The player's
# file's checksum is kept, to hold config.ini.bad against at the end.
start_past_notice() { # <name> <text>...
  local name="$1" notice text
  shift
  PLAYERS_CONFIG="$(md5sum < "$CONFIG")"
  game_start
  game_window 150
  notice="$(game_dialog 150)" || fail "$name: no box tells of the settings"
  capture "$ARTEFACTS/app_broken_data-$name-notice.png" || fail "no screenshot of the box"
  say "notice: $notice"
  [ "$(echo "$notice" | sed -n 1p)" = "港町の富を行商人に託そう" ] || fail "$name: the box's caption: $notice"
  for text in "$@"; do
    grep -qF "$text" <<< "$notice" || fail "$name: the box does not say \"$text\": $notice"
  done
  helper answer ok || fail "$name: the box did not take OK"
  title_after_box() { shot "$name-title"; [ "$(identify -format '%k' "$SHOT")" -gt 200 ]; }
  wait_until 180 title_after_box || fail "$name: no title screen after the box ($SHOT)"
}
# After the program's end: the player's file kept byte for byte as config.ini.bad.
kept_as_bad() { # <name>
  [ -f "$FOLDER/config.ini.bad" ] && [ "$(md5sum < "$FOLDER/config.ini.bad")" = "$PLAYERS_CONFIG" ] ||
    fail "$1: config.ini.bad is not the player's file as it was"
}

# --- A window far wider than any screen: no setting can use it, so the box says that the
# width is 1024 now, and the file with 30000 is kept.
fresh_copy
sed -i 's/^width=.*/width=30000\r/' "$CONFIG"
start_past_notice width-30000 "設定ファイルに使えない値があったため" 'width の値 "30000" は使えないため "1024" とします' \
  "config.ini.bad"
[ "$CLIENT_W" -le 1280 ] && [ "$CLIENT_H" -le 1024 ] || fail "the window does not fit the screen: ${CLIENT_W}x$CLIENT_H"
shot width-30000
quit_now
grep -aq '^width=30000' "$CONFIG" && fail "config.ini keeps the width 30000"
grep -aq '^width=1024' "$CONFIG" || fail "config.ini has no usable width: $(tr -d '\r' < "$CONFIG")"
kept_as_bad width-30000
say "width 30000: told, a ${CLIENT_W}x$CLIENT_H window, config.ini back to 1024, the player's kept"

# --- config.ini saved as UTF-16 with its mark, as a Windows editor's "Unicode" save or a
# shell's redirection leaves it: the game starts on the default settings and, once its start
# is done, says so in a box naming the file, UTF-16 and the name it will keep the file
# under; OK, the game plays on, and at its end the player's file is there under that name,
# byte for byte, beside the settings the game wrote. The results file, cut inside the
# second of its two records, is told in the same box, the record read used and the file
# already moved aside, and is rewritten with that record at once. The next start, over the
# files the game wrote, tells nothing of either and keeps nothing more aside.
fresh_copy
sed -i 's/^width=.*/width=800\r/' "$CONFIG"
{ printf '\xFF\xFE'; iconv -f CP932 -t UTF-16LE "$CONFIG"; } > "$CONFIG.utf16" && mv "$CONFIG.utf16" "$CONFIG"
# A 32-bit number as the file writes it, low byte first.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
# A record: the title in 128 bytes, -1, a victory, week 3 day 3, 4 casualties.
record() { printf '%s' "$1"; head -c $((128 - ${#1})) /dev/zero; printf "$(le32 -1)$(le32 1)$(le32 33)$(le32 4)"; }
RESULTS_CUT="$ARTEFACTS/app_broken_data-result-cut.zvr"
{ printf 'zvr\0result data for zelvaran'; head -c $((256 - 24)) /dev/zero; printf "$(le32 10000)$(le32 2)"
  record "first map"; record "second map" | head -c 100; } > "$RESULTS_CUT"
[ "$(stat -c %s "$RESULTS_CUT")" = $((268 + 144 + 100)) ] || fail "the cut results file is not as meant"
cp "$RESULTS_CUT" "$FOLDER/result.zvr"
start_past_notice config-utf16 "既定の値に戻しました" "config.ini(1): UTF-16 (リトルエンディアン)" "config.ini.bad" \
  "読めた 1 件の記録だけを使います" "result.zvr: 成績ファイルが壊れています（読めない記録 1 件）" \
  "元のファイルは次の名前に移して残しました：result.zvr.bad"
cmp "$FOLDER/result.zvr.bad" "$RESULTS_CUT" || fail "result.zvr.bad is not the player's file as it was"
[ "$(stat -c %s "$FOLDER/result.zvr")" = $((268 + 144)) ] || fail "result.zvr is not rewritten with its one record"
quit_now
kept_as_bad config-utf16
grep -aq '^width=1024' "$CONFIG" || fail "config.ini has no width of its own: $(tr -d '\r' < "$CONFIG")"
LC_ALL=C grep -qaP '\x00' "$CONFIG" && fail "config.ini is written with zero bytes"
# Told once: the next start reads both files as they were written, so its log, where it
# notes at once what it could not read, names neither.
WRITTEN="$(md5sum < "$FOLDER/result.zvr")"
game_start
game_window 150
quit_now
iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | grep -E 'result\.zvr|config\.ini' && fail "the next start tells of the files the game wrote"
[ "$(md5sum < "$FOLDER/result.zvr")" = "$WRITTEN" ] || fail "the next start changed result.zvr"
for KEPT in result.zvr.bad2 config.ini.bad2; do [ ! -e "$FOLDER/$KEPT" ] || fail "the next start kept $KEPT aside"; done
say "config.ini in UTF-16 and a cut result.zvr: told on screen once, kept as .bad byte for byte, the game's own written beside them"

# --- A player name of 1 MB, a comment line the player wrote and a width of "abc" in
# config.ini: the box at the start tells the comment (not kept when the game writes the
# file) and each value with the default taken, and the file is kept. And no tutorial table
# (which only the tutorial needs).
fresh_copy
{ printf '; 自分用の設定\r\n' | iconv -f UTF-8 -t CP932; grep -av '^playername=' "$CONFIG" | sed 's/^width=.*/width=abc\r/'
  printf 'playername=%s\r\n' "$(head -c 1048576 /dev/zero | tr '\0' 'n')"; } > "$CONFIG.new"
mv "$CONFIG.new" "$CONFIG"
rm "$FOLDER/table/tutorialdata.csv"
start_past_notice long-name-comment-width "コメントの行は、ゲームが設定を書き込むときには残りません" "config.ini(1): コメントの行です" \
  "設定ファイルに使えない値があったため" 'width の値 "abc" は使えないため "1024" とします' \
  'playername の値 "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn..." (1048576 バイト) は使えないため空にします' "config.ini.bad"
open_start_menu
OPENED=$SECONDS
click_at "$(layout_point gamestartmenubox 7101)"
wait_dialog new-game-long-name 300 140
TOOK=$((SECONDS - OPENED))
[ "$TOOK" -le 20 ] || fail "the new-game dialog took $TOOK s"
# The tutorial's map comes first in the list, marked as one that cannot start: chosen, it
# says why, and the start button starts nothing.
LISTED="$SHOT"
click_at "$(list_row_point newmapdlg 30010 0)"
described() { shot "$DESCRIBED"; changed "$LISTED" "$SHOT" "$(rect_of newmapdlg 30021)"; }
DESCRIBED=new-game-without-tutorial
wait_until 20 described || fail "the tutorial's row, chosen, says nothing ($SHOT)"
WITHOUT_TABLE="$SHOT"
click_at "$(layout_point newmapdlg 30001)"
dialog_closed() { shot no-game-started; ! dark_blue "$(at 300 140)"; }
wait_until 20 dialog_closed || fail "the start button did not close the new-game dialog ($SHOT)"
# A game would open its briefing within moments of the dialog closing.
sleep 3
shot no-game-started
# A new game opens with its briefing, whose title bar is red there.
IFS=, read -r R G B <<< "$(at 300 180)"
[ "$R" -gt 150 ] && [ "$G" -lt 110 ] && [ "$B" -lt 90 ] && fail "a game started ($SHOT)"
quit_now
[ "$(stat -c %s "$CONFIG")" -lt 4096 ] || fail "config.ini keeps the long name"
kept_as_bad long-name-comment-width
iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | grep -F 'tutorialdata' | grep -F 'チュートリアルは始められません' > /dev/null ||
  fail "the log does not say why the tutorial cannot start"
say "a 1 MB name, a comment and width=abc: told and kept; the new-game dialog opened within $TOOK s; without its table the tutorial cannot start"

# --- A step's text longer than a step keeps (the second step's, 1030 bytes): the tutorial
# is refused whole, not played without that step. Its row in the new-game list says it
# cannot start, as without its table; chosen, the description shows the same note and
# below it another reason, the first fault: the file, the row and the column, which the
# log has too.
fresh_copy
TUTORIAL_TABLE="$FOLDER/table/tutorialdata.csv"
LC_ALL=C awk -F, -v OFS=, -v text="$(printf '\x82\xa0%.0s' $(seq 515))" 'NR == 3 { $12 = text "\r" } { print }' \
  "$TUTORIAL_TABLE" > "$TUTORIAL_TABLE.new" && mv "$TUTORIAL_TABLE.new" "$TUTORIAL_TABLE"
[ "$(sed -n 3p "$TUTORIAL_TABLE" | LC_ALL=C awk -F, '{ print NF, length($12) }')" = "12 1031" ] ||
  fail "the second step's text is not the long one"
start_to_title
open_start_menu
click_at "$(layout_point gamestartmenubox 7101)"
wait_dialog new-game-long-step 300 140
LISTED="$SHOT"
click_at "$(list_row_point newmapdlg 30010 0)"
DESCRIBED=new-game-long-step-chosen
wait_until 20 described || fail "the tutorial's row, chosen, says nothing ($SHOT)"
# Two runs draw the same text the same way: a few points of leeway, where a word is
# hundreds.
read -r _ ROW_Y <<< "$(list_row_point newmapdlg 30010 0)"
IFS='x+' read -r LIST_W _ LIST_X _ <<< "$(rect_of newmapdlg 30010)"
ROW_BAND="$((LIST_W - 40))x12+$LIST_X+$((ROW_Y - 6))"
[ "$(differing "$WITHOUT_TABLE" "$SHOT" "$ROW_BAND")" -le 10 ] ||
  fail "the tutorial's row is not the one that cannot start ($SHOT against $WITHOUT_TABLE)"
IFS='x+' read -r NOTE_W NOTE_H NOTE_X NOTE_Y <<< "$(rect_of newmapdlg 30021)"
[ "$(differing "$WITHOUT_TABLE" "$SHOT" "${NOTE_W}x20+$NOTE_X+$NOTE_Y")" -le 10 ] ||
  fail "the description does not begin with the note ($SHOT against $WITHOUT_TABLE)"
[ "$(differing "$WITHOUT_TABLE" "$SHOT" "${NOTE_W}x$((NOTE_H - 40))+$NOTE_X+$((NOTE_Y + 40))")" -gt 100 ] ||
  fail "the description gives no other reason than without the table ($SHOT)"
quit_now
iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | grep -F 'tutorialdata.csv(3)' | grep -F '12列目' |
  grep -F 'チュートリアルは始められません' > /dev/null || fail "the log does not name the long text's row and column"
say "a step's text of 1030 bytes: the tutorial cannot start, and its row says why ($SHOT)"

# --- One more line end after the last line of every table, as an editor leaves it: an
# empty last line says nothing, so the game starts, and the tutorial and a scenario play.
fresh_copy
for TABLE in "$FOLDER"/table/*.csv; do printf '\r\n' >> "$TABLE"; done
start_to_title
open_start_menu
start_new_game 1 "海野太郎" "海風商会"
into_paused_game empty-last-lines-scenario
# The tutorial takes only its own steps' clicks, so it comes last.
click_at "$(layout_point infotool 4004)"
wait_dialog game-menu 400 210
click_at "$(layout_point gamemenubox 7002)"
fill_new_game 0 "海野太郎" "海風商会"
into_paused_game empty-last-lines-tutorial
quit_game
iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | grep -F '.csv(' && fail "the log names a table's row"
say "empty last lines in every table: the tutorial and a scenario play"

# Starts the copy, begins a scenario, plays into a paused game (its screenshot named by the
# first argument) and quits: exit code 0, a clean log that names no table's row (but in the
# lines that hold the second argument, when there is one).
# With NOTICE set (texts, one a line), the start's box must come first and say them.
NOTICE=""
plays_a_scenario() { # <name> [text of the lines that may name a row]
  local named texts
  if [ -z "$NOTICE" ]; then
    start_to_title
  else
    mapfile -t texts <<< "$NOTICE"
    start_past_notice "$1" "${texts[@]}"
  fi
  open_start_menu
  start_new_game 1 "海野太郎" "海風商会"
  into_paused_game "$1"
  quit_game
  named="$(iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | grep -F '.csv(')"
  [ -z "${2:-}" ] || named="$(grep -vF "$2" <<< "$named")"
  [ -z "$named" ] || fail "$1: the log names a table's row: $named"
}

# --- UTF-8's byte order mark and an empty line above the first line of the army sprites'
# table (its frame count and interval), the mark before the armies' strengths and before
# files.ini, as an editor that saves UTF-8 leaves them: before ASCII alone the mark reads as
# Shift-JIS does and an empty line says nothing, so the game starts and a scenario plays,
# the log noting each mark and nothing else of the tables.
fresh_copy
{ printf '\xEF\xBB\xBF\r\n'; cat "$SOURCE_FOLDER/table/invasion.csv"; } > "$FOLDER/table/invasion.csv"
for FILE in table/invasiondata.csv files.ini; do
  { printf '\xEF\xBB\xBF'; cat "$SOURCE_FOLDER/$FILE"; } > "$FOLDER/$FILE"
done
plays_a_scenario utf8-mark-and-empty-first-line-scenario "(1): UTF-8 の BOM があります"
for FILE in table/invasion.csv table/invasiondata.csv files.ini; do
  iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | grep -F "$FILE(1): UTF-8 の BOM があります" > /dev/null ||
    fail "the log does not note the mark before $FILE"
done
say "the mark before the armies' tables and files.ini, an empty first line in the sprites' table: a scenario plays"

# --- UTF-8's byte order mark before the text table saved as UTF-8, whose Japanese text the
# game would show garbled, and the army sprites' frame interval written with its unit: the
# start is refused, the report naming the mark with the file and the interval with its
# line (the sprites' reader and the start's check take the table alike).
fresh_copy
{ printf '\xEF\xBB\xBF'; iconv -f CP932 -t UTF-8 "$SOURCE_FOLDER/text.ini"; } > "$FOLDER/text.ini"
sed -i '1s/^2,250\(\r\?\)$/2,250ms\1/' "$FOLDER/table/invasion.csv"
grep -aq '^2,250ms' "$FOLDER/table/invasion.csv" || fail "no frame interval to rewrite"
report_names utf8-text-and-interval "text.ini(1): UTF-8 の BOM" 'table/invasion.csv(1): ' '"250ms"'
say "the text table in UTF-8 and a frame interval of 250ms: refused naming the mark and the interval"

# --- The decimal columns written as the C library reads them, with exponents, signs and
# blanks: the land's and the transport's costs and a goods' transport factor, all of the
# values they had. The game starts and a scenario plays. And config.ini saved as UTF-8
# without its mark (as Windows' own editor saves it) with a Japanese firm name, whose bytes
# read as Shift-JIS as well: the box at the start says that the settings were reset, and
# at the end the player's file is kept byte for byte, the game's own written beside it.
fresh_copy
iconv -f CP932 -t UTF-8 "$SOURCE_FOLDER/config.ini" | sed 's/^firmname=.*/firmname=北風商会\r/' > "$CONFIG"
grep -q '^firmname=北風商会' "$CONFIG" || fail "config.ini names no firm to rewrite"
PLAIN="$(line_of table/land.csv land_plain,)"; ROAD="$(line_of table/transport.csv road,)"
WHEAT="$(line_of table/goods.csv 101,)"
sed -i "${PLAIN}s/^land_plain,101,150,200,90,7,3.0,6.0,/land_plain,101,150,200,90,7,3e0,+0.6E1 ,/" "$FOLDER/table/land.csv"
sed -i "${ROAD}s/^road,201,200,180,120,1,1.0,2.0,/road,201,200,180,120,1, 1e+0,20e-1,/" "$FOLDER/table/transport.csv"
sed -i "${WHEAT}s/^101,goods_wheat,-1,-1,16,20,3,0.5,/101,goods_wheat,-1,-1,16,20,3,5E-1,/" "$FOLDER/table/goods.csv"
grep -aq '^land_plain,101,150,200,90,7,3e0,+0.6E1 ,' "$FOLDER/table/land.csv" &&
  grep -aq '^road,201,200,180,120,1, 1e+0,20e-1,' "$FOLDER/table/transport.csv" &&
  grep -aq '^101,goods_wheat,-1,-1,16,20,3,5E-1,' "$FOLDER/table/goods.csv" || fail "the decimals to rewrite are not there"
NOTICE="$(printf '%s\n' "既定の値に戻しました" "config.ini(1): UTF-8 (BOM なし)" "config.ini.bad")"
plays_a_scenario exponent-decimals-scenario
NOTICE=""
kept_as_bad exponent-decimals-scenario
iconv -f CP932 -t UTF-8 "$CONFIG" | grep '^firmname=海風商会' > /dev/null || fail "config.ini has not the firm's name as typed"
say "decimals with exponents, signs and blanks, and config.ini in UTF-8 without its mark: told, kept, a scenario plays"

# --- A map whose goal names goods the goods table lacks (map02's goods goal made 9999):
# started from the new-game list, it is refused and the list comes back saying why (the
# description shows the refusal); no game starts, and the log names the map and the goods.
fresh_copy
ODD_MAP="$FOLDER/maps/map02.zvm"
ODD_FROM="$(sed -n 's/^goal1=299,[0-9]*,\([0-9]*\).*/\1/p' "$HARNESS_ROOT/tools/mapgen/scenarios/map02.ini")"
[ -n "$ODD_FROM" ] || fail "map02's first goal names no goods"
# The body is scrambled a byte at a time by adding a key byte, so each byte of the goal's
# goods (body offset 5332, after the 272-byte header) moves by the change of its plain value.
for i in 0 1 2 3; do
  AT=$((272 + 5332 + i)) FROM=$(((ODD_FROM >> (8 * i)) & 255)) TO=$(((9999 >> (8 * i)) & 255))
  BYTE="$(od -An -tu1 -j "$AT" -N1 "$ODD_MAP" | tr -d ' ')"
  printf "\\x$(printf %02x $(((BYTE + TO - FROM) & 255)))" | dd of="$ODD_MAP" bs=1 seek="$AT" conv=notrunc status=none
done
start_to_title
open_start_menu
# map02 is third by map number, after the tutorial and map01.
start_new_game 2 "Taro" "Odd"
NAMED="$SHOT"
refused() { shot odd-goods-refused; dark_blue "$(at 300 140)" && changed "$NAMED" "$SHOT" "$(rect_of newmapdlg 30021)"; }
wait_until 20 refused || fail "the refused map is not told in the new-game list ($SHOT)"
sleep 3
shot odd-goods-refused
dark_blue "$(at 300 140)" || fail "the new-game list did not stay ($SHOT)"
IFS=, read -r R G B <<< "$(at 300 180)"
[ "$R" -gt 150 ] && [ "$G" -lt 110 ] && [ "$B" -lt 90 ] && fail "a game started on the refused map ($SHOT)"
quit_now
iconv -f CP932 -t UTF-8 "$FOLDER/Log.txt" | grep -F 'map02.zvm' | grep -F '物資ID 9999' > /dev/null ||
  fail "the log does not name the map and the missing goods"
say "a map naming goods 9999: refused, the new-game list tells why ($SHOT)"

# --- A save cut short, picked in the load dialog from the title.
fresh_copy
mkdir -p "$FOLDER/sav"
(cd "$FOLDER" && env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 wine "$SIM" --data . --map maps/map01.zvm --days 3 \
  --save sav/whole.zvs 2>&1 | tr -d '\r' | tail -3) >&2
[ -s "$FOLDER/sav/whole.zvs" ] || fail "no save written by the simulator"
SIZE="$(stat -c %s "$FOLDER/sav/whole.zvs")"
head -c $((SIZE / 2)) "$FOLDER/sav/whole.zvs" > "$FOLDER/sav/cut.zvs"
rm "$FOLDER/sav/whole.zvs"
start_to_title
open_start_menu
click_at "$(layout_point gamestartmenubox 7102)"
wait_dialog load-dialog 200 188
LISTED="$SHOT"
click_at "$(list_row_point saveloaddlg 31010 0)"
click_at "$(layout_point saveloaddlg 31002)"
NOTICE="$(rect_of saveloaddlg 31004)"
told() { shot load-refused; dark_blue "$(at 200 188)" && changed "$LISTED" "$SHOT" "$NOTICE"; }
wait_until 20 told || fail "the refused load is not told in the dialog"
say "a save cut short: refused in the dialog ($SHOT)"
quit_now
say "ok"
