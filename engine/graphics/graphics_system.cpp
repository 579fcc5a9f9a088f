#include "engine/graphics/graphics_system.h"

#include "engine/core/base/engine_status.h"
#include "engine/core/base/handle_manager.h"
#include "engine/core/system/screen_settings.h"
#include "engine/core/system/system_information.h"
#include "engine/graphics/device/brightness_texture.h"
#include "engine/graphics/device/device_creation.h"
#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/staging_pool.h"
#include "engine/graphics/device/vsync_timing.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/software_screen.h"
#include "engine/graphics/filters/filter_kernels.h"
#include "engine/graphics/filters/filter_self_test.h"
#include "engine/graphics/filters/filter_work_images.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/image_system.h"
#include "engine/graphics/images/image_movie_surfaces.h"
#include "engine/graphics/images/mask.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/scene3d/light_table.h"
#include "engine/graphics/screen_mode.h"
#include "engine/graphics/shaders/shader_builtin.h"
#include "engine/graphics/shaders/shader_selection.h"
#include "engine/graphics/shaders/shader_system.h"
#include "engine/graphics/shaders/vertex_layouts.h"
#include "engine/media/font/font.h"
#include "engine/softrender/softrender.h"

namespace {

bool WindowedNow() { return IsFullscreenMode() == 0; }
bool DoubledNow() { return GetLowResolutionMode() || IsDoubled320x240Mode(); }

// What the start may leave for its first presented frame, on the hardware path: the
// brightness volume texture and the DirectDraw object with the timing of the vertical
// blank. Filling the texture's 2 M texels and uploading its 8 MB otherwise come before
// the first frame (under Wine the device works through the upload before it draws
// anything), and nothing on the first screen samples it. DirectDraw only waits for the
// vertical blank; under Wine its creation probes the OpenGL driver once more, and timing
// the blank waits for a dozen of them. The initialisation leaves both; a restore makes
// everything at once, as before.
enum class StartPace { kAllAtOnce, kFirstFrameFirst };
int StartGraphicsSystemWith(StartPace pace);

// The device, its Z buffer and shaders; -1 when any of it cannot be had.
int StartHardwarePath() {
  for (;;) {
    if (CreateD3DObject() != 0) return -1;
    const int setup = SetupDevice();
    // A new device has no shader of the game's selected.
    ClearShaderSelection();
    if (setup == -2) continue;  // Ex is forbidden now: once more with a plain object
    if (setup != 0) return -1;
    if (CreateZBuffer() != 0) return -1;
    return 0;
  }
}

void ReleaseHardwarePath() {
  ReleaseDeviceSurfaces();
  ReleaseD3DDevice();
  Graphics().direct3d.sceneOpen = 0;
  ReleaseDirect3D();
}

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
  if (width == 320 && height == 240 && !WindowedNow()) {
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
  if (StartGraphicsSystemWith(StartPace::kFirstFrameFirst) != 0) {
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

void FinishGraphicsStart() {
  GraphicsState& state = Graphics();
  if (state.brightnessTexturePending) {
    state.brightnessTexturePending = 0;
    CreateBrightnessVolumeTexture();
  }
  if (state.directDrawPending == kDirectDrawToBegin) {
    GetDirect3DCalls()->beginDirectDraw();
    state.directDrawPending = kDirectDrawBegun;
  }
  // Presents go on without waiting for the blank until the object is there.
  if (state.directDrawPending != kDirectDrawBegun || GetDirect3DCalls()->directDrawBusy() > 0) return;
  state.directDrawPending = kDirectDrawNone;
  // Without the object the game runs on, its frames paced by its own clock alone.
  if (CreateDirectDrawObject() == 0) MeasureVSyncInterval();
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

int StartGraphicsSystem() { return StartGraphicsSystemWith(StartPace::kAllAtOnce); }

namespace {

int StartGraphicsSystemWith(StartPace pace) {
  if (LoadD3D9Library() != 0) return -1;
  Graphics().directDrawPending = kDirectDrawNone;
  const bool directDrawLater = pace == StartPace::kFirstFrameFirst && IsHardwareRenderingEnabled();
  if (!directDrawLater && CreateDirectDrawObject() != 0) {
    FreeD3D9Library();
    return -1;
  }
  Graphics().hardwarePath = 0;
  if (IsHardwareRenderingEnabled()) {
    // The doubled display draws into a window over a display already switched.
    const bool switchFirst = !WindowedNow() && GetOsVersionCode() >= kOsWindowsVista && DoubledNow();
    if ((!switchFirst || ChangeScreenResolution() == 0) && StartHardwarePath() == 0) {
      Graphics().hardwarePath = 1;
      if (directDrawLater) Graphics().directDrawPending = kDirectDrawToBegin;
      CreateBuiltinShaders();
      if (AreShadersUsable()) {
        BuildVertexLayouts();
        if (pace == StartPace::kFirstFrameFirst)
          Graphics().brightnessTexturePending = 1;
        else
          CreateBrightnessVolumeTexture();
      }
      return 0;
    }
    ReleaseHardwarePath();
  }
  // The software path times the blank now, so it needs the object now.
  if (Graphics().direct3d.directDraw == nullptr && CreateDirectDrawObject() != 0) {
    FreeD3D9Library();
    return -1;
  }
  if (!WindowedNow() && ChangeScreenResolution() != 0) {
    ReleaseDirectDrawObject();
    FreeD3D9Library();
    return -1;
  }
  MeasureVSyncInterval();
  return 0;
}

}  // namespace

int EndGraphicsSystem() {
  // Nothing is presented any more: what is queued is dropped, not drawn.
  DiscardVertexBatch();
  EndDeviceScene();
  ReleaseAllModelBuffers();
  ReleaseVertexLayouts();
  ReleaseBuiltinShaders();
  // A later start on the software path makes no shaders and must not find them usable.
  SetShadersUsable(0);
  if (!Graphics().hardwarePath || (GetOsVersionCode() >= kOsWindowsVista && DoubledNow())) {
    GetGraphicsSystemCalls()->restoreDesktopDisplayMode();
  }
  ReleaseHardwarePath();
  ReleaseDirectDrawObject();
  FreeD3D9Library();
  FreeDisplayModeList();
  return 0;
}
