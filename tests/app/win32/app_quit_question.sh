#!/bin/bash
# Escape asks the quit question; Cancel goes on with the game, OK ends it cleanly: exit
# code 0, nothing leaked, and "config.ini" written anew (through a temporary file) with
# the volumes, and nothing beside it: a configuration the game read whole is not kept
# aside, and no box tells of it at the start (the first box is the question). The
# program's end is made as slow as a loaded machine can make the end of the Unix
# libraries Wine loads for it (tests/app/posix/unix_exit_handler.c): the game must still
# end with its own 0, not be killed by Wine's server (137).
# Usage: app_quit_question.sh <win build tree> <zvgame.exe> <input_helper.exe> <artefacts folder>
#                             <unix_exit_handler.so>
HANDLER="$5"
source "$(dirname "$0")/game_harness.sh" app_quit_question "${@:1:4}"
[ -f "$HANDLER" ] || fail "no exit handler library at $HANDLER"

CONFIG="$FOLDER/config.ini"
# Volumes of our own, one written with blanks around its value, which the game's writer
# does not keep: it shows that the file was written again.
sed -i -e 's/^bgmvolume=.*/bgmvolume = 55 \r/' -e 's/^sevolume=.*/sevolume=33\r/' "$CONFIG"
grep -q "^bgmvolume = 55 " "$CONFIG" || fail "no music volume to write with blanks"

LD_PRELOAD="$HANDLER" ZV_UNIX_EXIT=slow ZV_UNIX_EXIT_PROGRAM="$(basename "$PROGRAM")" game_start
game_window 150
# The question is asked over the title screen: wait until it is drawn (hundreds of colours).
title_shown() { [ "$(identify -format '%k' "$(screenshot start)")" -gt 200 ]; }
wait_until 180 title_shown || fail "the title screen is not shown"

expect_question() {
  local dialog
  dialog="$(key_until_dialog escape 60)"
  [ "$(echo "$dialog" | sed -n 1p)" = "港町の富を行商人に託そう" ] || fail "the question's caption: $dialog"
  [ "$(echo "$dialog" | sed -n 2p)" = "ゲームを終了します。よろしいですか？" ] || fail "the question's text: $dialog"
}

expect_question
screenshot question > /dev/null
helper answer cancel || fail "the question did not take Cancel"
game_still_running 2
helper window 1 > /dev/null || fail "the window is gone after Cancel"
say "Cancel: the game goes on"

expect_question
helper answer ok || fail "the question did not take OK"
CODE="$(game_wait_exit 60)"
[ "$CODE" = 0 ] || fail "exit code $CODE"
check_log_clean

grep -q "^bgmvolume=55" "$CONFIG" || fail "config.ini lost the music volume: $(tr -d '\r' < "$CONFIG")"
grep -q "^sevolume=33" "$CONFIG" || fail "config.ini lost the effect volume: $(tr -d '\r' < "$CONFIG")"
grep -q "^bgmvolume = 55" "$CONFIG" && fail "config.ini was not written at exit"
LEFT="$(find "$FOLDER" -maxdepth 1 -newer "$FOLDER/Log.txt" -type f ! -name config.ini ! -name Log.txt)"
[ -z "$LEFT" ] || fail "files left behind: $LEFT"
# A file kept aside keeps its own time: it is looked for by its name.
KEPT="$(find "$FOLDER" -maxdepth 1 -name '*.bad*')"
[ -z "$KEPT" ] || fail "kept aside: $KEPT"
say "ok"
