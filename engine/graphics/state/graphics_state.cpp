#include "engine/graphics/state/graphics_state.h"

#include "engine/graphics/state/direct3d_values.h"

namespace {

DeviceColorValue Grey(float level, float alpha) { return DeviceColorValue{level, level, level, alpha}; }

void ApplyInitialValues(GraphicsState* state) {
  ApplyDefaultDrawSettings(&state->draw);
  state->lights.highestIndex = -1;
  state->lights.defaultLight = -1;
}

GraphicsState MakeInitialState() {
  GraphicsState state = {};
  ApplyInitialValues(&state);
  return state;
}

}  // namespace

namespace graphics_state_detail {
GraphicsState g_state = MakeInitialState();
}  // namespace graphics_state_detail

void ResetGraphicsState() {
  GraphicsState& state = Graphics();
  state = GraphicsState{};
  ApplyInitialValues(&state);
}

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

int IsGraphicsInitialised() { return Graphics().initialised; }
int IsHardwarePath() { return Graphics().hardwarePath; }
int IsSoftwareRendering() { return Graphics().hardwarePath ? 0 : 1; }
