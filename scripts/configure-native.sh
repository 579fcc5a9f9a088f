#!/bin/bash
# Configures the native (Linux, ASan/UBSan) tree. Usage: scripts/configure-native.sh [build dir] [cmake args...]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TREE="${1:-$ROOT/build/native}"; shift || true
cmake -S "$ROOT" -B "$TREE" -G Ninja "$@"
