#!/bin/bash
# A program of the library whose movie's graph build was given up ends with its own exit
# code, as the shell sees it. Under Wine, a process that ends while a graph's parser still
# lives, or while a build that came back late is still being torn down, dies on a fault
# (exit code 139) after its log is complete; a Windows parent would still be told the code
# the program meant, so the check is made here, outside Wine. The program is
# movie_end_child.cpp, run for each case in a folder of its own:
#   - junk: a motion-JPEG AVI with JUNK before its first frame, whose index the system's
#     parser misread, so that it found no frame and never finished the build: it opens;
#     and with it, a copy an earlier program left in the temporary folder, and a graph
#     given up while it reads the library's copy of a movie whose index named 10 of its 20
#     frames, still waiting as the program ends: the start deletes the one and the end the
#     other, each said in the log, and neither is there once the process has ended;
#   - indexes: movies of index shapes the parser misread, written by the program from the
#     fixtures' frames: rec groups behind JUNK in motion JPEG (never decoded) and in raw
#     YUY2 (a scrambled picture), and whole motion-JPEG movies whose index offsets are past
#     the file's end, all zero, or two bytes off behind JUNK (no frame found): each opens
#     within 5 s, from a copy with its index mended, as the log says;
#   - late: a build held past the open's limit, then let go just before the program ends:
#     it builds the graph for real and reads on for seconds; the library's end waits for
#     it while it reads, and its graph goes before the process ends.
# Usage: movie_process_end.sh <win tree> <movie_end_child.exe> <movie fixtures folder>
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <win tree> <movie_end_child.exe> <movie fixtures folder>" >&2; exit 2; }
TREE="$1"
CHILD="$2"
FIXTURES="$3"
ROOT="$(cd "$(dirname "$0")/../../../.." && pwd)"
WORK="$(mktemp -d "$TREE/movie_process_end.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
failed=0
fail() { echo "movie_process_end: $*" >&2; failed=1; }

# run_case <name> <mode> <fixture>...: the child's exit code; its log is left in $WORK/<name>.
run_case() {
  local name="$1" mode="$2" fixture
  shift 2
  mkdir -p "$WORK/$name"
  for fixture in "$@"; do cp "$FIXTURES/$fixture" "$WORK/$name/" || { echo 255; return; }; done
  "$ROOT/scripts/wine-run.sh" --tree "$TREE" "$CHILD" "Z:$WORK/$name" "$mode" "$@" >&2
  echo $?
}
log_of() { iconv -f CP932 -t UTF-8 "$WORK/$1/Log.txt" 2>/dev/null; }
# The log's end: the allocator's list of live blocks, with none left.
check_clean_end() { log_of "$1" | grep -q 'Alloc num:0' || fail "$1: the log does not end with no live block"; }

code="$(run_case junk junk clip_mjpeg.avi)"
[ "$code" = 23 ] || fail "junk: exit code $code, not the program's own 23 (4: a graph not given up, 7: no copy)"
check_clean_end junk
log_of junk | grep -q '打ち切りました' && fail "junk: the open was given up"
log_of junk | grep -q '^[0-9]*:以前に終了したプログラムが残したムービーの一時ファイル .*\\zvmovie-0-left\.tmp を削除しました' ||
  fail "junk: the start did not say it deleted the copy left behind"
copy="$(tr -d '\r' <"$WORK/junk/copy.txt" 2>/dev/null)"
[ -n "$copy" ] || fail "junk: the program did not name its copy"
log_of junk | grep -q "^[0-9]*:終了時にムービーの一時ファイル .*\\\\$copy を削除しました" ||
  fail "junk: the end did not say it deleted the given-up graph's copy $copy"
# The case's own temporary folder, which no other program of the library shares.
[ -d "$WORK/junk/temp" ] || fail "junk: no temporary folder of its own"
for left in zvmovie-0-left.tmp $copy; do
  [ ! -e "$WORK/junk/temp/$left" ] || fail "junk: $left is still in the temporary folder"
done

code="$(run_case indexes indexes clip_mjpeg.avi clip_yuy2.avi)"
[ "$code" = 23 ] || fail "indexes: exit code $code, not the program's own 23 (5: one did not open, 6: one took over 5 s)"
check_clean_end indexes
log_of indexes | grep -q '打ち切りました' && fail "indexes: an open was given up"
# Each movie's copy, as the log says: its index rebased, or made anew.
for movie in rec_mjpeg:rebased rec_yuy2:rebased past_the_end:remade zero:remade two_bytes_off:remade; do
  said='ムービーの索引をファイルの先頭からの位置に書き直した一時ファイルで開きます：'
  [ "${movie#*:}" = remade ] && said='ムービーの索引(idx1)がフレームを指していないため、索引を作り直した一時ファイルで開きます：'
  log_of indexes | grep -q "^[0-9]*:$said.*${movie%:*}\\.avi" || fail "indexes: no line says how ${movie%:*}.avi was mended"
done

code="$(run_case late late clip_mjpeg.avi)"
[ "$code" = 23 ] || fail "late: exit code $code, not the program's own 23"
check_clean_end late
log_of late | grep -q '^[0-9]*:ムービーのグラフの構築が.*打ち切りました：.*clip_mjpeg\.avi' ||
  fail "late: the log does not say the build was given up"
log_of late | grep -q '終了までに終わりませんでした' && fail "late: the end left the build behind"

[ $failed = 0 ] && echo "movie_process_end: every program ended with its own exit code and a clean log"
exit $failed
