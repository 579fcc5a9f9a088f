#include "engine/graphics/graphics_system.h"

#include "engine/core/base/handle_manager.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/display_switch.h"
#include "engine/graphics/device/staging_pool.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/software_screen.h"
#include "engine/graphics/filters/filter_kernels.h"
#include "engine/graphics/filters/filter_self_test.h"
#include "engine/graphics/filters/filter_work_images.h"
#include "engine/graphics/graphics_restore.h"
#include "engine/graphics/image_system.h"
#include "engine/graphics/images/image_movie_surfaces.h"
#include "engine/graphics/images/mask.h"
#include "engine/graphics/present.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/scene3d/light_table.h"
#include "engine/graphics/scene3d/model_system.h"
#include "engine/graphics/shaders/shader_system.h"
#include "engine/media/font/font.h"
#include "engine/softrender/softrender.h"

namespace {

// The screen the game set up, completed where it set nothing.
void CompleteScreenMode() {
  int width = 0;
  int height = 0;
  int bits = 0;
  GetStoredScreenMode(&width, &height, &bits);
  if (width == 0 || height == 0) {
    SetLogicalScreenSize(640, 480);
    width = 640;
    height = 480;
  }
  if (bits == 0) {
    SetScreenColorDepth(16);
    SetMemImageDefaultColorType(kMemImageRgb565);
  }
  // No display mode is 320 x 240: full screen shows it doubled in 640 x 480.
  if (width == 320 && height == 240 && IsFullscreenMode()) {
    SetDoubled320x240Mode(1);
    SetLogicalScreenSize(640, 480);
  }
}

}  // namespace

int InitializeGraphics() {
  if (Graphics().initialised) return 0;
  CompleteScreenMode();
  PrepareShaderSystem();
  Graphics().brightnessTexturePending = 0;
  // A present that finds the device lost and ready to be reset rebuilds the graphics.
  SetLostDeviceRestore(RestoreGraphics);
  if (StartGraphicsSystemForFirstFrame() != 0) {
    TerminateGraphics();
    return -1;
  }
  RegisterImageType();
  RegisterShaderHandleTypes();
  Graphics().initialised = 1;
  if (Graphics().hardwarePath) {
    InitDeviceStateCache();
    BindMovieSurfaces();
  } else {
    CreateMemImgScreens();
  }
  BindImageSystem();
  ResetDrawSettings();
  // The software renderer's blend tables, the creation and 2D settings, the fonts' hooks.
  StartDraw2D();
  InitFontManager();
  RegisterMaskType();
  ReapplyDeviceState();
  Graphics().filtersUsable = 0;
  Graphics().filterSelfTestPending = 0;
  if (Graphics().hardwarePath && AreShadersUsable()) ScheduleFilterSelfTest();
  return 0;
}

int TerminateGraphics() {
  TerminateFontManager();
  Graphics().brightnessTexturePending = 0;
  Graphics().directDrawPending = kDirectDrawNone;
  Graphics().filterSelfTestPending = 0;
  if (!Graphics().initialised) return 0;
  // Movies let go of their surfaces while the device is there.
  UnbindMovieSurfaces();
  UnbindImageSystem();
  EndMaskSystem();
  DeleteAllModels();
  DeleteAllModelBases();
  HandleDeleteAll(kHandleTypeImage, nullptr);
  // Handles of the images just deleted may come back for other images after a restart.
  ForgetFilterWorkImages();
  ForgetLevelGammaImage();
  ReleaseAllMemoryTextures();
  DeleteShaderSystemHandles();
  RemoveEveryLight();
  EndGraphicsSystem();
  ReleaseMemImgScreens();
  FreeVertexPolygonScratch();
  EndShaderSystem();
  HandleTypeTerminate(kHandleTypeImage);
  Graphics().initialised = 0;
  return 0;
}
