#include "engine/core/system/screen_settings.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/images/mask.h"
#include "engine/graphics/images/special_screens.h"
#include "engine/graphics/render_screen_selection.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/scene3d/fog.h"
#include "engine/graphics/scene3d/light_table.h"
#include "engine/graphics/scene3d/projection.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/softrender/softrender.h"

namespace {

// What a reset keeps: the restore callback, the vertical-sync settings and the lighting
// and material block (the light table itself lives in light_table.cpp).
struct KeptSettings {
  int (*restoreCallback)();
  int lightingOff;
};

// The projection's parameters as the next build takes them; nothing goes to the device
// until then.
void DefaultProjectionParameters(CameraState* camera) {
  camera->projectionMode = kProjectionPerspective;
  camera->nearZ = 10.0f;
  camera->farZ = 10000.0f;
  camera->aspectFactor = 1.0f;
  camera->fieldOfView = kDefaultFieldOfView;
  camera->orthographicSize = 1.0f;
  LoadIdentityMatrix(&camera->projectionStore);
}

}  // namespace

int ResetDrawSettings() {
  DrawSettings& s = Graphics().draw;
  const KeptSettings kept = {s.restoreCallback, s.lightingOff};
  // Sampler addressing, depth, fill, sampling, blending, alpha test, tint and material
  // take their defaults; the vertical-sync settings stay.
  ApplyDefaultDrawSettings(&s);
  s.restoreCallback = kept.restoreCallback;
  s.lightingOff = kept.lightingOff;
  Graphics().lights.listChanged = 1;
  Graphics().deviceState.stateChanged = 1;

  SetMemImageBlendMode(s.blendMode, s.blendParameter);
  SetMemImageTint(0xFFFFFFu);
  SelectFogMode(kFogLinear);
  SelectFogColor(255, 255, 255);
  SetFogRange(0.0f, 1500.0f);
  ResetMaskScreenSetting();

  // The front screen, which resets the camera for it.
  SetRenderScreen(kScreenFront);
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  SetClipRect(0, 0, width, height);

  AddDefaultLight();
  DefaultProjectionParameters(&s.camera);
  s.materialChanged = 1;
  Graphics().deviceState.stateChanged = 1;
  s.camera.viewportScale = 1.0f;
  return 0;
}
