#!/bin/bash
# Configures a Windows (mingw-w64) build tree. Usage: scripts/configure-win.sh [build dir] [cmake args...]
# The Windows libraries come from ZV_WIN_DEPS_PREFIX when it is set, else from the machine-wide
# cache that scripts/build-win-deps.sh keeps up to date (and fills on first use).
# ZV_DISPLAY_LANES, when set, is how many display lanes the tests get (see tests/CMakeLists.txt).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TREE="${1:-$ROOT/build/win}"; shift || true
DEPS="${ZV_WIN_DEPS_PREFIX:-}"
if [ -z "$DEPS" ]; then
  DEPS="$("$ROOT/scripts/build-win-deps.sh" | tail -1)"
fi
cmake -S "$ROOT" -B "$TREE" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw64.cmake" \
  -DZV_WIN_DEPS_PREFIX="$DEPS" ${ZV_DISPLAY_LANES:+-DZV_DISPLAY_LANES="$ZV_DISPLAY_LANES"} "$@"
