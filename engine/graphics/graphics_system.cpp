#include "engine/graphics/graphics_system.h"

#include "engine/core/base/engine_status.h"
#include "engine/core/system/screen_settings.h"
#include "engine/core/system/system_information.h"
#include "engine/graphics/brightness_texture.h"
#include "engine/graphics/device_creation.h"
#include "engine/graphics/device_hooks.h"
#include "engine/graphics/device_scene.h"
#include "engine/graphics/direct3d_calls.h"
#include "engine/graphics/direct3d_objects.h"
#include "engine/graphics/vertex_batch.h"
#include "engine/graphics/vsync_timing.h"

namespace {

int g_hardwarePath = 0;

// The device, its Z buffer and shaders; -1 when any of it cannot be had.
int StartHardwarePath() {
  for (;;) {
    if (CreateD3DObject() != 0) return -1;
    const int setup = SetupDevice();
    if (setup == -2) continue;  // Ex is forbidden now: once more with a plain object
    if (setup != 0) return -1;
    if (CreateZBuffer() != 0) return -1;
    return 0;
  }
}

void ReleaseHardwarePath() {
  ReleaseDeviceSurfaces();
  ReleaseD3DDevice();
  g_Direct3D.sceneOpen = 0;
  ReleaseDirect3D();
}

}  // namespace

int StartGraphicsSystem() {
  if (LoadD3D9Library() != 0) return -1;
  if (CreateDirectDrawObject() != 0) {
    FreeD3D9Library();
    return -1;
  }
  g_hardwarePath = 0;
  if (IsHardwareRenderingEnabled()) {
    if (StartHardwarePath() == 0) {
      g_hardwarePath = 1;
      GetDeviceHooks().createBuiltinShaders();
      if (AreShadersUsable()) {
        BuildVertexLayouts();
        CreateBrightnessVolumeTexture();
      }
      return 0;
    }
    ReleaseHardwarePath();
  }
  MeasureVSyncInterval();
  return 0;
}

int EndGraphicsSystem() {
  // Nothing is presented any more: what is queued is dropped, not drawn.
  DiscardVertexBatch();
  EndDeviceScene();
  ReleaseVertexLayouts();
  GetDeviceHooks().releaseBuiltinShaders();
  const bool lowResolution = GetLowResolutionMode() || IsDoubled320x240Mode();
  if (!g_hardwarePath || (GetOsVersionCode() >= kOsWindowsVista && lowResolution)) {
    GetGraphicsSystemCalls()->restoreDesktopDisplayMode();
  }
  ReleaseHardwarePath();
  ReleaseDirectDrawObject();
  FreeD3D9Library();
  return 0;
}

int IsHardwarePath() { return g_hardwarePath; }
int IsSoftwareRendering() { return g_hardwarePath ? 0 : 1; }
