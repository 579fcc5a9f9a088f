#!/bin/bash
# Runs the layering check on small seeded trees, one source file each: the includes that
# break a layer must be refused (exit 1, the file named), the ones the layers allow
# accepted (exit 0).
# Usage: check_layers_test.sh <check-layers.sh>
set -uo pipefail
CHECK="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
count=0

# check <refused|accepted> <file> <include line>...
check() {
  local expect="$1" file="$2"
  shift 2
  local tree="$WORK/tree$count"
  count=$((count + 1))
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\n' "$@" > "$tree/$file"
  local output rc
  output="$("$CHECK" "$tree" 2>&1)"
  rc=$?
  if [ "$expect" = refused ]; then
    if [ $rc -ne 1 ] || ! grep -q "^$file:[0-9]*: " <<< "$output"; then
      echo "FAIL: not refused: $file with $* (exit $rc)"
      echo "$output" | sed 's/^/    /'
      failures=$((failures + 1))
    fi
  elif [ $rc -ne 0 ]; then
    echo "FAIL: refused: $file with $* (exit $rc)"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

# Back-includes between the engine's layers.
check refused engine/core/base/x.cpp '#include "engine/graphics/y.h"'
check refused engine/core/base/x.cpp '#include "engine/core/system/window.h"'
check refused engine/core/base/win32/x.cpp '#include "engine/core/files/file_handles.h"'
check refused engine/core/base/x.cpp '#include "../../graphics/y.h"'
check refused engine/core/files/x.cpp '#include "engine/core/input/input.h"'
check refused engine/core/system/win32/x.cpp '#include "engine/graphics/graphics_startup.h"'
check refused engine/core/input/x.cpp '#include "engine/media/media_startup.h"'
check refused engine/media/pixel/x.cpp '#include "engine/media/image/png_reader.h"'
check refused engine/softrender/x.cpp '#include "engine/media/image/png_reader.h"'
check refused engine/media/x.cpp '#include "engine/softrender/softrender.h"'
check refused engine/media/image/x.cpp '#include "engine/graphics/screen_settings.h"'
check refused engine/graphics/x.cpp '#include "engine/library/game_library.h"'
check refused engine/graphics/x.cpp '#include "game/model/y.h"'
check refused engine/newfolder/x.cpp '#include "engine/core/base/log.h"'
# The graphics library's own layers: each folder refuses an include of the one above it.
check refused engine/graphics/state/x.h '#include "engine/graphics/device/direct3d_objects.h"'
check refused engine/graphics/device/x.cpp '#include "engine/graphics/render_state/vertex_batch.h"'
check refused engine/graphics/device/win32/x.cpp '#include "engine/graphics/render_state/vertex_batch.h"'
check refused engine/graphics/render_state/x.cpp '#include "engine/graphics/shaders/shader_builtin.h"'
check refused engine/graphics/shaders/x.cpp '#include "engine/graphics/images/image_record.h"'
check refused engine/graphics/images/x.cpp '#include "engine/graphics/scene3d/camera.h"'
check refused engine/graphics/images/posix/x.cpp '#include "../../draw2d/draw_image.h"'
check refused engine/graphics/scene3d/x.cpp '#include "engine/graphics/draw2d/render_screen.h"'
check refused engine/graphics/draw2d/x.cpp '#include "engine/graphics/filters/image_filter.h"'
check refused engine/graphics/filters/x.cpp '#include "engine/graphics/graphics_system.h"'
check refused engine/graphics/filters/win32/x.cpp '#include "../../graphics_system.h"'
check refused engine/graphics/filters/x.cpp '#include "engine/graphics/start/graphics_device_start.h"'
check refused engine/graphics/start/x.cpp '#include "engine/graphics/present.h"'
check refused engine/graphics/newfolder/x.cpp '#include "engine/graphics/state/graphics_state.h"'
# The files at the root of the graphics library, in their own order: each refuses an
# include of a root file above it, and no named one may include a root file the order
# does not name.
check refused engine/graphics/present.cpp '#include "engine/graphics/graphics_system.h"'
check refused engine/graphics/present.cpp '#include "engine/graphics/render_screen_selection.h"'
check refused engine/graphics/render_screen_selection.cpp '#include "engine/graphics/image_system.h"'
check refused engine/graphics/image_system.cpp '#include "engine/graphics/graphics_restore.h"'
check refused engine/graphics/graphics_restore.cpp '#include "engine/graphics/graphics_system.h"'
check refused engine/graphics/graphics_system.cpp '#include "engine/graphics/screen_mode.h"'
check refused engine/graphics/graphics_system.cpp '#include "engine/graphics/graphics_startup.h"'
check refused engine/graphics/screen_mode.cpp '#include "engine/graphics/graphics_startup.h"'
check refused engine/graphics/screen_mode.h '#include "engine/graphics/y.h"'
check accepted engine/graphics/graphics_system.cpp '#include "engine/graphics/graphics_restore.h"' \
  '#include "engine/graphics/image_system.h"' '#include "engine/graphics/start/graphics_device_start.h"'
check accepted engine/graphics/draw_settings_reset.cpp '#include "engine/graphics/image_system.h"' \
  '#include "engine/graphics/render_screen_selection.h"'
check accepted engine/graphics/screen_mode.cpp '#include "engine/graphics/graphics_system.h"' \
  '#include "engine/graphics/dialog_box_mode.h"' '#include "engine/graphics/present.h"'
check accepted engine/graphics/win32/window_graphics.cpp '#include "engine/graphics/graphics_startup.h"' \
  '#include "engine/graphics/screen_mode.h"' '#include "engine/graphics/window_graphics.h"'
check refused engine/media/x.cpp '#include "engine/graphics/state/graphics_state.h"'
# The game model, and its own layers.
check refused game/model/base/x.cpp '#include "engine/core/base/log.h"'
check refused game/model/files/x.cpp '#include "game/model/tables/config_names.h"'
check refused game/model/economy/x.cpp '#include "game/model/scenario/y.h"'
check refused game/model/scenario/x.cpp '#include "game/model/session.h"'
check refused game/model/newfolder/x.cpp '#include "game/model/base/y.h"'
# The interface's folders: toolkit < map < dialogs < tools < frame. A back-include into
# each folder is refused, and so is a file at the root or in a folder without a rank.
check refused game/ui/toolkit/x.cpp '#include "game/ui/map/map_view.h"'
check refused game/ui/toolkit/win32/x.cpp '#include "game/ui/frame/main_frame.h"'
check refused game/ui/map/x.cpp '#include "game/ui/dialogs/window_host.h"'
check refused game/ui/dialogs/x.cpp '#include "game/ui/tools/tool_host.h"'
check refused game/ui/dialogs/x.h '#include "game/ui/frame/main_frame.h"'
check refused game/ui/tools/x.cpp '#include "game/ui/frame/main_frame.h"'
check refused game/ui/tools/x.cpp '#include "../frame/main_frame.h"'
check refused game/ui/frame/x.cpp '#include "app/y.h"'
check refused game/ui/x.cpp '#include "game/ui/toolkit/control.h"'
check refused game/ui/newfolder/x.cpp '#include "game/ui/toolkit/control.h"'
check refused game/model/x.cpp '#include "game/ui/toolkit/control.h"'
check accepted game/ui/toolkit/x.cpp '#include "game/ui/toolkit/control.h"' '#include "game/model/tables/settings.h"'
check accepted game/ui/toolkit/win32/x.cpp '#include <windows.h>' '#include "engine/graphics/present.h"'
check accepted game/ui/map/x.cpp '#include "game/ui/toolkit/library_calls.h"'
check accepted game/ui/dialogs/x.cpp '#include "game/ui/map/map_view.h"' '#include "game/ui/toolkit/dialog_box.h"'
check accepted game/ui/tools/x.cpp '#include "game/ui/dialogs/game_windows.h"' '#include "../map/map_view.h"'
check accepted game/ui/frame/x.cpp '#include "game/ui/tools/tool_host.h"' '#include "engine/library/game_library.h"'
check accepted app/win32/x.cpp '#include "game/ui/frame/main_frame.h"' '#include "game/ui/toolkit/win32/library_binding.h"'
# The program, the tools and the tests.
check refused app/x.cpp '#include "engine/graphics/screen_settings.h"'
check refused app/x.cpp '#include "engine/media/media_startup.h"'
check refused tools/zvsim/x.cpp '#include "app/y.h"'
check refused tests/core/x.cpp '#include "app/y.h"'
# Platform code outside win32/.
check refused engine/core/base/x.cpp '#include <windows.h>'
check refused engine/media/x.h '#include <dsound.h>'
check refused tests/core/x.cpp '#include <windows.h>'
check refused app/x.cpp '#include "engine/core/system/win32/main_window.h"'
check refused engine/core/system/x.cpp '#include "win32/window_state.h"'

check accepted engine/core/base/x.cpp '#include "engine/core/base/log.h"' '#include <cstring>'
check accepted engine/core/base/win32/x.cpp '#include <windows.h>' '#include "engine/core/base/win32/system_dll_table.h"'
check accepted engine/core/files/x.cpp '#include "engine/core/base/mem_alloc.h"'
check accepted engine/core/input/win32/x.cpp '#include "engine/core/system/win32/main_window.h"'
check accepted engine/core/system/win32/x.cpp '#include "engine/core/input/win32/text_input.h"'
check accepted engine/media/pixel/x.cpp '#include "engine/core/base/log.h"'
check accepted engine/softrender/x.cpp '#include "engine/media/pixel/pixel_image.h"'
check accepted engine/media/image/x.cpp '#include "engine/media/pixel/pixel_image.h"'
check accepted engine/graphics/win32/x.cpp '#include "engine/softrender/softrender.h"' '#include "engine/media/media_startup.h"'
check accepted engine/graphics/device/posix/x.cpp '#include "engine/graphics/state/graphics_state.h"' '#include "engine/core/base/log.h"'
check accepted engine/graphics/shaders/x.cpp '#include "engine/graphics/render_state/device_state_cache.h"' '#include "engine/graphics/device/direct3d_objects.h"'
check accepted engine/graphics/draw2d/x.cpp '#include "engine/graphics/scene3d/camera.h"' '#include "engine/graphics/images/image_record.h"'
check accepted engine/graphics/filters/x.cpp '#include "engine/graphics/draw2d/screen_copy.h"' '#include "engine/graphics/shaders/shader_handles.h"'
check accepted engine/graphics/x.cpp '#include "engine/graphics/filters/image_filter.h"'
check accepted engine/graphics/x.cpp '#include "engine/graphics/draw2d/render_screen.h"' '#include "engine/media/media_startup.h"'
check accepted engine/library/x.cpp '#include "engine/graphics/draw2d/draw_image.h"'
check accepted engine/library/win32/x.cpp '#include "engine/graphics/graphics_startup.h"' '#include "engine/core/system/win32/main_window.h"'
check accepted game/model/scenario/x.cpp '#include "game/model/base/y.h"' '#include "game/model/scenario/z.h"'
check accepted game/model/x.cpp '#include "game/model/economy/y.h"'
check accepted app/win32/x.cpp '#include <windows.h>' '#include "engine/library/game_library.h"'
check accepted app/x.cpp '#include "engine/core/system/window.h"' '#include "game/model/tables/settings.h"'
check accepted tools/zvsim/x.cpp '#include "game/model/session.h"' '#include "engine/core/base/log.h"'
check accepted tests/library/win32/x.cpp '#include "../../core/core_test_support.h"' '#include "engine/library/game_library.h"'

# A tree that breaks several rules gets every breach listed.
tree="$WORK/several"
mkdir -p "$tree/engine/core/base" "$tree/game/model/map"
printf '#include "engine/graphics/y.h"\n#include "engine/core/base/log.h"\n#include "engine/media/z.h"\n' \
  > "$tree/engine/core/base/x.cpp"
printf '#include "game/model/books/y.h"\n' > "$tree/game/model/map/x.cpp"
output="$("$CHECK" "$tree" 2>&1)"
listed="$(grep -c '^[a-z].*:[0-9]*: ' <<< "$output")"
if [ "$listed" != 3 ] || ! grep -q '^engine/core/base/x.cpp:3: ' <<< "$output"; then
  echo "FAIL: expected the three breaches listed, got:"
  echo "$output" | sed 's/^/    /'
  failures=$((failures + 1))
fi
count=$((count + 1))

echo "$count cases, $failures failed"
[ $failures -eq 0 ]
