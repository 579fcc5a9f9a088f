#include "engine/graphics/start/graphics_device_start.h"

#include "engine/core/base/engine_status.h"
#include "engine/core/system/screen_settings.h"
#include "engine/core/system/system_information.h"
#include "engine/graphics/device/brightness_texture.h"
#include "engine/graphics/device/device_creation.h"
#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/display_mode.h"
#include "engine/graphics/device/display_switch.h"
#include "engine/graphics/device/vsync_timing.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/scene3d/model_system.h"
#include "engine/graphics/shaders/shader_builtin.h"
#include "engine/graphics/shaders/shader_selection.h"
#include "engine/graphics/shaders/vertex_layouts.h"
#include "engine/softrender/softrender.h"

namespace {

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

}  // namespace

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

int StartGraphicsSystem() { return StartGraphicsSystemWith(StartPace::kAllAtOnce); }

int StartGraphicsSystemForFirstFrame() { return StartGraphicsSystemWith(StartPace::kFirstFrameFirst); }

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
    const bool switchFirst = IsFullscreenMode() != 0 && GetOsVersionCode() >= kOsWindowsVista && DoubledNow();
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
  if (IsFullscreenMode() != 0 && ChangeScreenResolution() != 0) {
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
