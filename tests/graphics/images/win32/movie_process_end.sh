#!/bin/bash
# A program of the library whose movie's graph build was given up ends with its own exit
# code, as the shell sees it. Under Wine, a process that ends while a graph's parser still
# lives, or while a build that came back late is still being torn down, dies on a fault
# (exit code 139) after its log is complete; a Windows parent would still be told the code
# the program meant, so the check is made here, outside Wine. The program is
# movie_end_child.cpp, run for each case in a folder of its own:
#   - junk: a motion-JPEG AVI with JUNK before its first frame, whose index the system's
#     parser misread, so that it found no frame and never finished the build: it opens;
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

# run_case <name> <mode>: the child's exit code; its log is left in $WORK/<name>.
run_case() {
  mkdir -p "$WORK/$1"
  cp "$FIXTURES/clip_mjpeg.avi" "$WORK/$1/clip.avi" || { echo 255; return; }
  "$ROOT/scripts/wine-run.sh" --tree "$TREE" "$CHILD" "Z:$WORK/$1" "$2" clip.avi >&2
  echo $?
}
log_of() { iconv -f CP932 -t UTF-8 "$WORK/$1/Log.txt" 2>/dev/null; }
# The log's end: the allocator's list of live blocks, with none left.
check_clean_end() { log_of "$1" | grep -q 'Alloc num:0' || fail "$1: the log does not end with no live block"; }

code="$(run_case junk junk)"
[ "$code" = 23 ] || fail "junk: exit code $code, not the program's own 23"
check_clean_end junk
log_of junk | grep -q '打ち切りました' && fail "junk: the open was given up"

code="$(run_case late late)"
[ "$code" = 23 ] || fail "late: exit code $code, not the program's own 23"
check_clean_end late
log_of late | grep -q '^[0-9]*:ムービーのグラフの構築が.*打ち切りました：.*clip\.avi' ||
  fail "late: the log does not say the build was given up"
log_of late | grep -q '終了までに終わりませんでした' && fail "late: the end left the build behind"

[ $failed = 0 ] && echo "movie_process_end: both programs ended with their own exit code and a clean log"
exit $failed
