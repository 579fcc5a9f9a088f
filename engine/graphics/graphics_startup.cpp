// The steps the library calls whose parts are not built yet (restore) do nothing.
#include "engine/graphics/graphics_startup.h"

#include "engine/core/base/handle_manager.h"

int SetRestoreCallback(GraphicsRestoreCallback callback) {
  g_DrawSettings.restoreCallback = callback;
  return 0;
}

int RestoreGraphics() { return 0; }
int ReleaseGraphicsSystem() { return 0; }
