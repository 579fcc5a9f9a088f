#!/bin/bash
# Runs Windows test programs under Wine in one fixed, private environment, without
# touching the user's own Wine set-up:
#   - a Wine prefix of its own under the build tree, created once and reused;
#   - LANG/LC_ALL ja_JP.UTF-8, so Wine's ANSI code page is 932 (Shift-JIS);
#   - a private Xvfb display (1280x1024, 24-bit);
#   - a PulseAudio server whose default output is a null sink, so DirectSound plays
#     in real time and a test can record the sink's monitor;
#   - "ＭＳ ゴシック" and "ＭＳ 明朝" replaced by the IPA fonts, and Wine's own Marlett
#     registered, which draws the window's caption buttons;
#   - a persistent wineserver, so each program launch costs little.
# A tree can have more than one such environment, "lanes", so that tests that need a
# display to themselves can run side by side: ZV_WINE_LANE=<n> picks one (0 when unset).
# Each lane has its own prefix (lane n > 0 starts as a copy of lane 0's), Xvfb and
# wineserver; they share lane 0's PulseAudio, so every sound reaches the one null sink.
# Usage:
#   wine-run.sh --tree <build dir> --start [--lanes <n>]   set up lanes 0..n-1 (default 1)
#                                               and keep them running
#   wine-run.sh --tree <build dir> --stop       end what --start started in every lane
#   wine-run.sh --tree <build dir> --env        print the environment as shell exports
#   wine-run.sh --tree <build dir> prog.exe [args]
#   wine-run.sh --tree <build dir> --desktop prog.exe [args]   on the user's own display
# A program run while no environment is up gets one for its own run only.
set -uo pipefail
# Whatever the caller left open (ctest keeps pipes of its own) must not be inherited by
# the servers started here, or the caller would wait for them to close.
for fd in $(ls /proc/$$/fd); do
  if [ "$fd" -gt 2 ]; then eval "exec $fd>&-" 2>/dev/null; fi
done
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

TREE=""
if [ "${1:-}" = "--tree" ]; then TREE="$2"; shift 2; fi
TREE="${TREE:-${ZV_WIN_TREE:-$ROOT/build/win}}"
# The prefix and the servers' sockets are named by absolute paths.
mkdir -p "$TREE" && TREE="$(cd "$TREE" && pwd)"
LANE="${ZV_WINE_LANE:-0}"
case "$LANE" in
  ''|*[!0-9]*) echo "wine-run: ZV_WINE_LANE must be a lane number, not '$LANE'" >&2; exit 2 ;;
esac
BASE_STATE="$TREE/wine-env"
BASE_PREFIX="$TREE/wineprefix"
if [ "$LANE" = 0 ]; then
  STATE="$BASE_STATE"
  export WINEPREFIX="$BASE_PREFIX"
else
  STATE="$TREE/wine-env-lane$LANE"
  export WINEPREFIX="$TREE/wineprefix-lane$LANE"
fi
mkdir -p "$STATE" "$BASE_STATE"

export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
# No Mono or Gecko installers: the prefix must come up without asking anything.
export WINEDLLOVERRIDES="mscoree,mshtml=;${WINEDLLOVERRIDES:-}"
# Wine takes its ANSI code page from these; the glibc locale itself need not exist, so
# they are set for Wine's processes only (bash would complain about a missing locale).
WINE_ENV=(env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
export XDG_RUNTIME_DIR="$STATE/runtime"
export PULSE_SERVER="unix:$BASE_STATE/pulse/native"
export PULSE_RUNTIME_PATH="$BASE_STATE/pulse"
mkdir -p "$XDG_RUNTIME_DIR" "$BASE_STATE/pulse" && chmod 700 "$XDG_RUNTIME_DIR"

alive() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

start_xvfb() {
  if alive "$STATE/xvfb.pid"; then return 0; fi
  # Xvfb picks a free display itself and writes its number to the pipe, so two trees
  # (or two runs) can start at the same time without racing for one number.
  local fifo="$STATE/xvfb.displayfd"
  rm -f "$fifo" "$STATE/display"; mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac 3>"$fifo" </dev/null >"$STATE/xvfb.log" 2>&1 &
  echo $! > "$STATE/xvfb.pid"
  local n=""
  # The read ends when Xvfb writes its number or exits (closing the pipe); the limit
  # covers an Xvfb that hangs before opening its displays.
  read -r -t 30 n <"$fifo"
  rm -f "$fifo"
  if [ -n "$n" ] && alive "$STATE/xvfb.pid"; then
    echo ":$n" > "$STATE/display"
    return 0
  fi
  echo "wine-run: Xvfb did not start (see $STATE/xvfb.log)" >&2
  return 1
}

start_pulse() {
  if alive "$BASE_STATE/pulse.pid"; then return 0; fi
  rm -f "$BASE_STATE/pulse/native"
  # No rewinds on the null sink: a stream that starts would otherwise have the sink rewrite
  # audio its monitor has already passed on, and a recording of the monitor would lose
  # the start of what was played.
  HOME="$BASE_STATE" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --disallow-module-loading=no \
    --load="module-null-sink sink_name=zv_null norewinds=1 sink_properties=device.description=zv_null" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$BASE_STATE/pulse/native" \
    </dev/null >"$BASE_STATE/pulse.log" 2>&1 &
  echo $! > "$BASE_STATE/pulse.pid"
  local i
  for i in $(seq 100); do
    if pactl info >/dev/null 2>&1; then
      pactl set-default-sink zv_null >/dev/null 2>&1
      return 0
    fi
    alive "$BASE_STATE/pulse.pid" || break
    sleep 0.1
  done
  echo "wine-run: PulseAudio did not start (see $BASE_STATE/pulse.log)" >&2
  return 1
}

# Raised whenever the settings written into the prefix below change, so that a prefix made
# before takes the new ones on its next start.
PREFIX_SETUP=4
# Wine draws the caption buttons with the symbols of Marlett (fonts-wine). Debian's Wine
# does not find its own font folder, so the buttons showed the letters "0 1 r" of
# whatever font stood in: the font is registered by its full path.
MARLETT=""
for f in /usr/share/wine/fonts/marlett.ttf /usr/local/share/wine/fonts/marlett.ttf; do
  if [ -f "$f" ]; then MARLETT="$f"; break; fi
done

make_prefix() {
  local ready="$WINEPREFIX/.zv-ready"
  if [ -f "$ready" ] && [ "$(cat "$ready")" = "$PREFIX_SETUP" ]; then return 0; fi
  if [ ! -f "$ready" ]; then
    rm -rf "$WINEPREFIX"
    # Another lane's prefix is lane 0's copied: much quicker than a second wineboot. The
    # server's own folder stays behind, the new prefix gets a server of its own.
    if [ "$WINEPREFIX" != "$BASE_PREFIX" ] && [ -f "$BASE_PREFIX/.zv-ready" ]; then
      mkdir -p "$WINEPREFIX"
      if ! (cd "$BASE_PREFIX" && tar --exclude=./wineserver -cf - .) | (cd "$WINEPREFIX" && tar -xf -); then
        echo "wine-run: lane 0's prefix could not be copied, creating one" >&2
        rm -rf "$WINEPREFIX"
      fi
    fi
    if [ ! -f "$ready" ]; then
      echo "wine-run: creating the Wine prefix $WINEPREFIX" >&2
      "${WINE_ENV[@]}" wine wineboot -i </dev/null >"$STATE/wineboot.log" 2>&1
      wineserver -w
    fi
  fi
  # Font replacements, the audio driver, no crash dialog, and windows that Wine manages
  # itself: Xvfb has no window manager, and Wine would wait two seconds for one each time
  # a window is hidden or closed.
  local reg="$STATE/setup.reg"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"ＭＳ ゴシック"="IPAGothic"\r\n"ＭＳ 明朝"="IPAMincho"\r\n'
    printf '"ＭＳ Ｐゴシック"="IPAPGothic"\r\n"ＭＳ Ｐ明朝"="IPAPMincho"\r\n'
    printf '"MS Gothic"="IPAGothic"\r\n"MS Mincho"="IPAMincho"\r\n'
    printf '"MS PGothic"="IPAPGothic"\r\n"MS PMincho"="IPAPMincho"\r\n\r\n'
    if [ -n "$MARLETT" ]; then
      printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n'
      printf '"Marlett (TrueType)"="Z:%s"\r\n\r\n' "${MARLETT//\//\\\\}"
    fi
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\r\n"Audio"="pulse"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n'
    # Direct3D's calls done on the calling thread: with Wine's separate command thread, a
    # program that waits for it (a lock, a present ahead of the drawing) spins a core at
    # full speed meanwhile; on two cores that spin took a fifth of all the time the Windows
    # tests had, away from the thread and the software rasteriser it waited for.
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Direct3D]\r\n"csmt"=dword:00000000\r\n\r\n'
  } | iconv -f UTF-8 -t UTF-16 > "$reg"
  "${WINE_ENV[@]}" wine regedit /S "$reg" </dev/null >>"$STATE/wineboot.log" 2>&1
  # A server kept running (an older prefix brought up to date while its lane is up) never
  # ends by itself; it writes the registry out when it does.
  [ -f "$STATE/wineserver.on" ] || wineserver -w
  echo "$PREFIX_SETUP" > "$ready"
}

export_display() {
  if [ -f "$STATE/display" ] && alive "$STATE/xvfb.pid"; then
    export DISPLAY="$(cat "$STATE/display")"
  else
    unset DISPLAY
  fi
}

start_all() {
  start_xvfb || return 1
  start_pulse || echo "wine-run: continuing without sound" >&2
  export_display
  make_prefix || return 1
  # The prefix's own server, kept alive until --stop; it detaches by itself.
  wineserver -p </dev/null >/dev/null 2>&1
  touch "$STATE/wineserver.on"
  # The first program of a session starts Wine's own services, which outlive it and
  # would keep that program's output pipes open: start them here, detached.
  "${WINE_ENV[@]}" wine cmd /c ver </dev/null >/dev/null 2>&1
  touch "$STATE/running"
}

stop_pid() {
  if alive "$1"; then
    kill "$(cat "$1")" 2>/dev/null
    wait "$(cat "$1")" 2>/dev/null
  fi
  rm -f "$1"
}

# Ends this lane's servers; lane 0 also ends the shared PulseAudio.
stop_all() {
  if [ -f "$STATE/wineserver.on" ]; then
    wineserver -k 2>/dev/null
    rm -f "$STATE/wineserver.on"
  fi
  stop_pid "$STATE/xvfb.pid"
  if [ "$LANE" = 0 ]; then stop_pid "$BASE_STATE/pulse.pid"; fi
  rm -f "$STATE/running"
}

case "${1:-}" in
  --start)
    lanes=1
    if [ "${2:-}" = "--lanes" ]; then lanes="${3:-}"; fi
    case "$lanes" in ''|*[!0-9]*|0) echo "wine-run: --lanes takes a number from 1" >&2; exit 2 ;; esac
    start_all || exit 1
    for ((n = 1; n < lanes; ++n)); do
      ZV_WINE_LANE=$n "$0" --tree "$TREE" --start || exit 1
    done
    exit 0 ;;
  --stop)
    # Without a lane named, every lane the tree has, lane 0 (and the sound server) last.
    if [ -z "${ZV_WINE_LANE:-}" ]; then
      for dir in "$TREE"/wine-env-lane*; do
        [ -d "$dir" ] || continue
        ZV_WINE_LANE="${dir##*lane}" "$0" --tree "$TREE" --stop
      done
    fi
    stop_all; exit 0 ;;
  --env)
    export_display
    for v in WINEPREFIX WINEDEBUG WINEARCH WINEDLLOVERRIDES XDG_RUNTIME_DIR PULSE_SERVER DISPLAY; do
      [ -n "${!v:-}" ] && printf 'export %s=%q\n' "$v" "${!v}"
    done
    echo "export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8"
    exit 0 ;;
  --desktop)
    # The game on the user's own display and sound: only the prefix is ours.
    shift
    unset PULSE_SERVER PULSE_RUNTIME_PATH
    if [ -d "/run/user/$(id -u)" ]; then export XDG_RUNTIME_DIR="/run/user/$(id -u)"; else unset XDG_RUNTIME_DIR; fi
    make_prefix || exit 1
    cd "$(dirname "$1")" || exit 1
    "${WINE_ENV[@]}" wine "$@"
    exit $? ;;
  "") echo "usage: wine-run.sh [--tree DIR] --start [--lanes N]|--stop|--env|PROGRAM [ARGS]" >&2; exit 2 ;;
esac

own_env=0
if [ ! -f "$STATE/running" ] || ! alive "$STATE/xvfb.pid"; then
  start_all || { stop_all; exit 1; }
  own_env=1
fi
export_display
# The first program that needs the desktop starts Wine's desktop process, which takes
# that program's standard error and lives while any program of the prefix has a window.
# Were that our own stderr, a caller reading it to its end (a test runner does) would
# wait for the desktop to close, long after the program. So the program writes its
# stderr to a file that is copied out as it grows until the program ends.
errfile="$(mktemp "$STATE/stderr.XXXXXX")"
exec 3<&0
"${WINE_ENV[@]}" wine "$@" <&3 2>"$errfile" &
pid=$!
exec 3<&-
trap 'kill "$pid" 2>/dev/null' TERM INT HUP
tail -s 0.1 -n +1 --pid="$pid" -f "$errfile" >&2 &
tailpid=$!
wait "$pid"
rc=$?
# A signal ends the first wait early; wait again for the program itself.
while kill -0 "$pid" 2>/dev/null; do wait "$pid"; rc=$?; done
wait "$tailpid"
rm -f "$errfile"
# A program that dies before it prints anything leaves a runner only "failed"; the code
# at least tells a crash or a missing library from a failed check.
if [ $rc != 0 ]; then echo "wine-run: $(basename "$1") ended with exit code $rc" >&2; fi
if [ $own_env = 1 ]; then stop_all; fi
exit $rc
