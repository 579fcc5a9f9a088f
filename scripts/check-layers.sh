#!/bin/bash
# Checks the layering of the source tree, folder by folder: every #include of a project
# header must point at a folder that the including file's folder may use. Prints one
# line per refused include and exits 1 when there is any, 0 when the tree is clean.
#
# Usage: check-layers.sh [root]      (default: the repository holding this script)
#
# The layers, lowest first (a folder may always include its own files):
#   engine/core/base      nothing else. Inside it the allocator and the log use each
#                         other (the allocator reports damage to the log, the log takes
#                         long texts from the allocator); that is one folder, so allowed.
#   engine/core/files     base
#   engine/core/input     base, files, input, system
#   engine/core/system    base, files, input, system
#                         Input and system are one layer: the input devices need the
#                         window (its handle, its thread, its pump) and the window
#                         procedure hands them its keyboard, IME and activation messages.
#   engine/media/pixel    engine/core
#   engine/softrender     engine/core, engine/media/pixel
#   engine/media          engine/core, engine/media
#   engine/graphics       engine/core, engine/media, engine/softrender, itself in layers:
#                         state < device < render_state < shaders < images < scene3d
#                         < draw2d < filters < start (the device's start and end)
#                         < engine/graphics itself (the start, end and restore of the
#                         whole system); a folder may include its own and lower ones.
#                         The files at the root of engine/graphics (and in its win32/ and
#                         posix/ folders) are ordered too, by name (header and source
#                         together), lowest first:
#                           present (the frame shown)
#                           < render_screen_selection (the front screen's redraw timer)
#                           < image_system, draw_settings_reset
#                           < graphics_restore (the rebuild after a lost device)
#                           < graphics_system (the whole system's start and end)
#                           < screen_mode, dialog_box_mode (a new start in a new mode)
#                           < graphics_startup, window_graphics and any root file not
#                             named here
#                         A root file may include the root files of its own rank and lower.
#   engine/library        all of engine (the start-up and end sequences and the window's
#                         hooks, above everything they start)
#   game/model            game/model only, itself in layers:
#                         base < files < tables < map < books < colonies < invasion
#                         < economy < scenario < game/model itself; a folder may include
#                         its own and lower ones
#   game/ui               game/model, engine, and itself in layers:
#                         toolkit < map < dialogs < tools < frame; a folder may include
#                         its own and lower ones. The dialogs reach the frame through
#                         their hosts, the tools through theirs; nothing sits at the
#                         root of game/ui
#   app                   engine/library, engine/core, game
#   tools, tests          anything but app
# And platform code stays in win32/ folders: no file outside a win32/ folder includes a
# header from a win32/ folder, <windows.h> or another Windows SDK header.
#
# Includes are read as written ("engine/core/base/log.h"); a quoted include that does not
# start with a top folder is taken relative to the including file.
set -euo pipefail

# Breaches that are known and not fixed yet, one "file header" each. Each is allowed for
# that file and that header alone, and is to go once the code is fixed (a listed breach
# that no longer occurs is reported).
KNOWN_BREACHES=(
)

ROOT="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
if [ ! -d "$ROOT" ]; then
  echo "check-layers: no such folder: $ROOT" >&2
  exit 2
fi
cd "$ROOT"

FOLDERS=()
for top in engine game app tools tests; do
  [ -d "$top" ] && FOLDERS+=("$top")
done
if [ ${#FOLDERS[@]} -eq 0 ]; then
  echo "check-layers: no source folders under $ROOT" >&2
  exit 2
fi

status=0
find "${FOLDERS[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' -o -name '*.inl' \) \
    -print0 | sort -z | xargs -0 -r awk -v known="$(printf '%s\n' "${KNOWN_BREACHES[@]}")" '
# The folders of game/ui, lowest first: the widget toolkit, the map view, the game windows,
# the map tools with the command dispatcher, the main frame. -1 for another layer.
function uiRank(l,   order, n, i) {
  n = split("toolkit map dialogs tools frame", order, " ")
  for (i = 1; i <= n; ++i) if (l == "ui/" order[i]) return i
  return -1
}

# The layer of a path in the tree; "" for paths outside the checked folders.
function layer(p,   parts, n, name) {
  n = split(p, parts, "/")
  if (parts[1] == "engine") {
    if (parts[2] == "core") {
      if (n > 3 && (parts[3] == "base" || parts[3] == "files" || parts[3] == "input" || parts[3] == "system"))
        return "core/" parts[3]
      return "core/?"
    }
    if (parts[2] == "media") return (n > 3 && parts[3] == "pixel") ? "media/pixel" : "media"
    if (parts[2] == "graphics") {
      if (n > 3 && parts[3] != "win32" && parts[3] != "posix") return "graphics/" parts[3]
      name = parts[n]
      sub(/\.[^.]*$/, "", name)
      return "graphics:" name
    }
    if (parts[2] == "softrender" || parts[2] == "library") return parts[2]
    return "engine/?" parts[2]
  }
  if (parts[1] == "game") {
    if (parts[2] == "model") return (n > 3 && parts[3] != "win32" && parts[3] != "posix") ? "model/" parts[3] : "model"
    if (parts[2] == "ui") return (n > 3 && uiRank("ui/" parts[3]) > 0) ? "ui/" parts[3] : "ui/?"
    return "game/?" parts[2]
  }
  if (parts[1] == "app" || parts[1] == "tools" || parts[1] == "tests") return parts[1]
  return ""
}

function modelRank(l) {
  if (l == "model") return 9
  sub(/^model\//, "", l)
  return (l in rank) ? rank[l] : -1
}

function graphicsRank(l) {
  if (l ~ /^graphics:/) return 9
  sub(/^graphics\//, "", l)
  return (l in graphicsRanks) ? graphicsRanks[l] : -1
}
# The rank of a file at the root of engine/graphics; a file the order does not name sits
# at its top.
function rootRank(l) {
  sub(/^graphics:/, "", l)
  return (l in rootRanks) ? rootRanks[l] : 99
}
function isRoot(l) { return l ~ /^graphics:/ }
function isGraphics(l) { return l ~ /^graphics/ && graphicsRank(l) >= 0 }

function isCore(l) { return l ~ /^core\/(base|files|input|system)$/ }
function isEngine(l) { return isCore(l) || l == "media/pixel" || l == "media" || l == "softrender" || isGraphics(l) || l == "library" }
function isModel(l) { return l ~ /^model/ && modelRank(l) >= 0 }

# Whether a file of layer f may include a header of layer t.
function allowed(f, t) {
  if (f == t) return t !~ /\?/
  if (f == "core/base") return 0
  if (f == "core/files") return t == "core/base"
  if (f == "core/input" || f == "core/system") return t == "core/base" || t == "core/files" || t == "core/input" || t == "core/system"
  if (f == "media/pixel") return isCore(t)
  if (f == "softrender") return isCore(t) || t == "media/pixel"
  if (f == "media") return isCore(t) || t == "media/pixel"
  if (f ~ /^graphics/) return isGraphics(f) && (isCore(t) || t == "media/pixel" || t == "media" || t == "softrender" || (isGraphics(t) && graphicsRank(t) <= graphicsRank(f) && (!isRoot(f) || !isRoot(t) || rootRank(t) <= rootRank(f))))
  if (f == "library") return isEngine(t)
  if (f ~ /^model/) return isModel(f) && isModel(t) && modelRank(t) <= modelRank(f)
  if (f ~ /^ui\//) return uiRank(f) > 0 && (isModel(t) || isEngine(t) || (uiRank(t) > 0 && uiRank(t) <= uiRank(f)))
  if (f == "app") return t == "library" || isCore(t) || isModel(t) || uiRank(t) > 0
  if (f == "tools" || f == "tests") return t != "app" && t !~ /\?/
  return 0
}

# A path with "." and ".." taken out.
function normalise(p,   parts, n, i, out, m) {
  n = split(p, parts, "/")
  m = 0
  for (i = 1; i <= n; ++i) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == "..") { if (m > 0) --m; continue }
    out[++m] = parts[i]
  }
  p = ""
  for (i = 1; i <= m; ++i) p = p (i > 1 ? "/" : "") out[i]
  return p
}

function inWin32(p) { return p ~ /(^|\/)win32\// }

function refuse(why) {
  printf "%s:%d: %s\n", FILENAME, FNR, why
  ++refused
}

BEGIN {
  split("base files tables map books colonies invasion economy scenario", order, " ")
  for (i = 1; i <= 9; ++i) rank[order[i]] = i - 1
  split("state device render_state shaders images scene3d draw2d filters start", graphicsOrder, " ")
  for (i = 1; i <= 9; ++i) graphicsRanks[graphicsOrder[i]] = i - 1
  n = split("present|render_screen_selection|image_system draw_settings_reset|graphics_restore" \
            "|graphics_system|screen_mode dialog_box_mode", rootOrder, "|")
  for (i = 1; i <= n; ++i) {
    m = split(rootOrder[i], names, " ")
    for (j = 1; j <= m; ++j) rootRanks[names[j]] = i
  }
  split("windows.h winsock2.h ws2tcpip.h mmsystem.h dsound.h dinput.h xinput.h d3d9.h ddraw.h dshow.h " \
        "objbase.h imm.h winnls32.h dwmapi.h commctrl.h shlobj.h", sdk, " ")
  for (i in sdk) windowsHeader[sdk[i]] = 1
  n = split(known, lines, "\n")
  for (i = 1; i <= n; ++i) if (lines[i] != "") breach[lines[i]] = 1
  refused = 0
}

/^[ \t]*#[ \t]*include[ \t]*</ {
  header = $0
  sub(/^[^<]*</, "", header)
  sub(/>.*$/, "", header)
  if (tolower(header) in windowsHeader && !inWin32(FILENAME))
    refuse("includes <" header "> outside a win32/ folder")
  next
}

/^[ \t]*#[ \t]*include[ \t]*"/ {
  header = $0
  sub(/^[^"]*"/, "", header)
  sub(/".*$/, "", header)
  target = header
  if (target !~ /^(engine|game|app|tools|tests)\//) {
    dir = FILENAME
    sub(/[^\/]*$/, "", dir)
    target = normalise(dir target)
  }
  if (inWin32(target) && !inWin32(FILENAME))
    refuse("includes \"" header "\", a win32/ header, outside a win32/ folder")
  from = layer(FILENAME)
  to = layer(target)
  if (to == "") next
  if (!allowed(from, to)) {
    if ((FILENAME " " target) in breach) next
    if (from ~ /\?/) refuse("is in a folder without a layer rule (" from ")")
    else refuse("includes \"" header "\": " from " may not include " to)
  }
}

END { exit refused > 0 ? 1 : 0 }
' || status=1
for known in "${KNOWN_BREACHES[@]}"; do
  read -r file header <<< "$known"
  if [ ! -f "$file" ] || ! grep -q "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$header\"" "$file"; then
    echo "check-layers: note: the known breach \"$known\" no longer occurs; take it off the list"
  fi
done
if [ $status -ne 0 ]; then
  echo "check-layers: the includes above break the layering" >&2
  exit 1
fi
