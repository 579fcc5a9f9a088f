#!/bin/bash
# How the game's tests read how a program ended: the exit code of the program's own
# process as the shell that started it sees it (scripts/play.sh sees the same). A program
# run the harness's way (game_start, game_wait_exit) that ends with 0 but dies of a fault
# in its end, in the exit handler of a Unix library Wine loaded for it, must read as a
# failure; a clean end reads 0. And a slow end of that kind, ended the system's normal way,
# is cut short by Wine's server (SIGKILL, 137): the fixture that shows the game ends with
# its own code over such an end (app_quit_question.sh) does slow it.
# Usage: app_teardown_end.sh <win build tree> <teardown_child.exe> <input_helper.exe>
#                            <artefacts folder> <unix_exit_handler.so>
HANDLER="$5"
source "$(dirname "$0")/game_harness.sh" app_teardown_end "${@:1:4}"
[ -f "$HANDLER" ] || fail "no exit handler library at $HANDLER"

CHILD="$(basename "$PROGRAM")"
# The child started with the handler's mode (none: a plain end).
start_child() { # [slow|fault]
  if [ -n "${1:-}" ]; then
    LD_PRELOAD="$HANDLER" ZV_UNIX_EXIT="$1" ZV_UNIX_EXIT_PROGRAM="$CHILD" game_start
  else
    game_start
  fi
}

start_child
CODE="$(game_wait_exit 60)"
[ "$CODE" = 0 ] || fail "a clean end read as exit code $CODE"
say "a clean end: 0"

start_child fault
CODE="$(game_wait_exit 60)"
# 128 + SIGSEGV: what a shell shows of the fault, not the program's 0.
[ "$CODE" = 139 ] || fail "a fault in the program's end read as exit code $CODE, not 139"
say "a fault after the program's own code: 139"

start_child slow
CODE="$(game_wait_exit 60)"
[ "$CODE" = 137 ] || fail "a slow end read as exit code $CODE: the fixture no longer stands for Wine's kill (137)"
say "a slow end, ended the system's normal way: killed, 137"
say "ok"
