#include "engine/graphics/render_state/draw_settings.h"

#include "engine/core/base/engine_status.h"
#include "engine/graphics/device/direct3d_values.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/scene3d/projection.h"

namespace {

DrawSettings MakeDefaults() {
  DrawSettings settings = {};
  ApplyDefaultDrawSettings(&settings);
  return settings;
}

DeviceColorValue Grey(float level, float alpha) { return DeviceColorValue{level, level, level, alpha}; }

}  // namespace

DrawSettings g_DrawSettings = MakeDefaults();

void ApplyDefaultDrawSettings(DrawSettings* settings) {
  const int vsyncOff = settings->vsyncWaitOff;
  const int vsyncOffAtStart = settings->vsyncWaitOffAtStart;
  *settings = DrawSettings{};
  settings->vsyncWaitOff = vsyncOff;
  settings->vsyncWaitOffAtStart = vsyncOffAtStart;

  settings->maxAnisotropy = 1;
  settings->alphaTestMode = -1;
  settings->tint[0] = settings->tint[1] = settings->tint[2] = 255;
  for (int i = 0; i < 8; ++i) {
    settings->addressU[i] = settings->addressV[i] = settings->addressW[i] = kTaddressClamp;
  }
  settings->depth2D = DepthSettings{0, 0, static_cast<int>(kCmpLessEqual), 0.0f};
  settings->depth3D = settings->depth2D;
  settings->depth2DValue = 0.2f;
  settings->fillMode = kFillSolid;
  LoadIdentityMatrix(&settings->textureTransform);

  settings->fogMode = kFogLinear;
  settings->fogColor = 0xFFFFFFFFu;
  settings->fogStart = 0.0f;
  settings->fogEnd = 1500.0f;

  LoadIdentityMatrix(&settings->world);
  LoadIdentityMatrix(&settings->view);
  LoadIdentityMatrix(&settings->projection);
  LoadIdentityMatrix(&settings->viewport);
  LoadIdentityMatrix(&settings->drawAreaMatrix);
  LoadIdentityMatrix(&settings->drawAreaInverse);

  settings->materialChanged = 1;
  settings->material.diffuse = Grey(0.8f, 1.0f);
  settings->material.specular = Grey(0.8f, 0.0f);
  settings->material.ambient = Grey(0.0f, 0.0f);
  settings->material.emissive = Grey(0.0f, 0.0f);
  settings->material.power = 20.0f;

  CameraState& camera = settings->camera;
  camera.nearZ = 10.0f;
  camera.farZ = 10000.0f;
  camera.aspectFactor = 1.0f;
  camera.fieldOfView = kDefaultFieldOfView;
  camera.orthographicSize = 1.0f;
  LoadIdentityMatrix(&camera.projectionStore);
  camera.viewportScale = 1.0f;
}

int EnableDepthTest3D(int enable) {
  if (g_DrawSettings.depth3D.enable == enable) return 0;
  FlushVertexBatch(0);
  g_DrawSettings.depth3D.enable = enable;
  g_DeviceState.stateChanged = 1;
  return 0;
}

int GetSamplingMode() { return g_DrawSettings.samplingMode; }
int HasRestoreCallback() { return g_DrawSettings.restoreCallback != nullptr ? 1 : 0; }

int IsVSyncWaitEnabled() { return g_DrawSettings.vsyncWaitOff ? 0 : 1; }

int EnableVSyncWait(int enable) {
  g_DrawSettings.vsyncWaitOff = enable == 0 ? 1 : 0;
  if (!IsEngineStarted()) g_DrawSettings.vsyncWaitOffAtStart = g_DrawSettings.vsyncWaitOff;
  return 0;
}
