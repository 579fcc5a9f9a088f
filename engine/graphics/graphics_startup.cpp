// The steps the library calls whose parts are not built yet (present, restore, models)
// do nothing.
#include "engine/graphics/graphics_startup.h"

#include "engine/core/base/handle_manager.h"

int SetRestoreCallback(GraphicsRestoreCallback callback) {
  g_DrawSettings.restoreCallback = callback;
  return 0;
}

int InitModelSystem() { return 0; }
int EndModelSystem() { return 0; }
int DeleteAllModels() { return HandleDeleteAll(kHandleTypeModel, nullptr); }
int DeleteAllModelBases() { return HandleDeleteAll(kHandleTypeModelBase, nullptr); }
int ReleaseAllModelBuffers() { return 0; }

int RestoreGraphics() { return 0; }
int ReleaseGraphicsSystem() { return 0; }
