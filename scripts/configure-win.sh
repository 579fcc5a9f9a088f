#!/bin/bash
# Configures a Windows (mingw-w64) build tree. Usage: scripts/configure-win.sh [build dir] [cmake args...]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TREE="${1:-$ROOT/build/win}"; shift || true
DEPS="${ZV_WIN_DEPS_PREFIX:-$ROOT/build/win-deps}"
if [ ! -f "$DEPS/.done-googletest" ]; then
  "$ROOT/scripts/build-win-deps.sh" "$DEPS"
fi
cmake -S "$ROOT" -B "$TREE" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw64.cmake" \
  -DZV_WIN_DEPS_PREFIX="$DEPS" "$@"
