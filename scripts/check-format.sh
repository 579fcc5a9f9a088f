#!/bin/bash
# Fails when a tracked C++ source differs from the tree's style (.clang-format).
# Usage: scripts/check-format.sh [--fix]
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT" || exit 1
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/setup.sh installs it)"
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if clang-format --dry-run -Werror "${files[@]}"; then
  echo "check-format: ${#files[@]} files in style"
else
  echo "check-format: the files above are not in the tree's style; scripts/check-format.sh --fix rewrites them"
  exit 1
fi
