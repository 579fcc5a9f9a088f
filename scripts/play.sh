#!/bin/bash
# Builds the game for Windows and starts it under Wine on this machine's display.
# Installs what is missing first.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
WIN="${ZV_WIN_TREE:-$ROOT/build/win}"

"$ROOT/scripts/setup.sh"
"$ROOT/scripts/configure-win.sh" "$WIN" >/dev/null
cmake --build "$WIN" --target zvgame

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display: DISPLAY is not set, so the game has nowhere to open its window." >&2
  echo "play: run this from a desktop session (or set DISPLAY to an X server you can see)." >&2
  echo "play: the program was built as $WIN/app/zvgame.exe" >&2
  exit 1
fi
exec "$ROOT/scripts/wine-run.sh" --tree "$WIN" --desktop "$WIN/app/zvgame.exe"
