// The lights and the material of the device-state cache, and the light constants the
// shaders read. For shader light n (0..3):
//   vertex c14 + 7n .. c20 + 7n and pixel c32 + 7n .. c38 + 7n: position (view space,
//     w 1), direction (view space, w 0), diffuse, specular, ambient x the material's
//     ambient, (range, attenuation 0, 1, 2), (cos(theta / 2), cos(phi / 2), falloff, 0);
//   pixel c9 + 3n .. c11 + 3n: diffuse, specular, ambient x the material's ambient;
//   vertex b4 + 3n enabled, b5 + 3n a point or spot light, b6 + 3n a spot light.
// The global ambient (ambient colour x the material's ambient + its emissive colour)
// is vertex and pixel c1; the material is vertex c11..c13 and pixel c2..c4 (diffuse,
// specular with the power in w, emissive).
#include "engine/graphics/render_state/device_lights.h"

#include <cmath>
#include <cstring>

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/shader_device_constants.h"
#include "engine/graphics/render_state/shader_variant_index.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

const int kShaderLights = 4;

DeviceColorValue Times(const DeviceColorValue& a, const DeviceColorValue& b) {
  return DeviceColorValue{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

DeviceColorValue AmbientColor() {
  const float* c = Graphics().deviceState.ambientColor;
  return DeviceColorValue{c[0], c[1], c[2], c[3]};
}

void WriteColor(int kind, int slot, const DeviceColorValue& color) {
  WriteEngineShaderConstants(kind, slot, &color, 1);
}

// Everything of shader light n but its position and direction.
void UploadShaderLightTerms(int n) {
  const DeviceLight& light = Graphics().deviceState.lights[n];
  const DeviceColorValue ambient = Times(light.ambient, Graphics().deviceState.material.ambient);
  const DeviceColorValue colors[3] = {light.diffuse, light.specular, ambient};
  const float ranges[4] = {light.range, light.attenuation0, light.attenuation1, light.attenuation2};
  const float cone[4] = {std::cos(light.theta * 0.5f), std::cos(light.phi * 0.5f), light.falloff, 0.0f};
  WriteEngineShaderConstants(kConstantVertexFloat, 16 + 7 * n, colors, 3);
  WriteEngineShaderConstants(kConstantVertexFloat, 19 + 7 * n, ranges, 1);
  WriteEngineShaderConstants(kConstantVertexFloat, 20 + 7 * n, cone, 1);
  WriteEngineShaderConstants(kConstantPixelFloat, 9 + 3 * n, colors, 3);
  WriteEngineShaderConstants(kConstantPixelFloat, 34 + 7 * n, colors, 3);
  WriteEngineShaderConstants(kConstantPixelFloat, 37 + 7 * n, ranges, 1);
  WriteEngineShaderConstants(kConstantPixelFloat, 38 + 7 * n, cone, 1);
  const int32_t kinds[2] = {light.type == kLightPoint || light.type == kLightSpot, light.type == kLightSpot};
  WriteEngineShaderConstants(kConstantVertexBool, 5 + 3 * n, kinds, 2);
}

void UploadMaterialConstants() {
  const DeviceMaterial& m = Graphics().deviceState.material;
  const DeviceColorValue specular = {m.specular.r, m.specular.g, m.specular.b, m.power};
  const DeviceColorValue colors[3] = {m.diffuse, specular, m.emissive};
  WriteEngineShaderConstants(kConstantVertexFloat, 11, colors, 3);
  WriteEngineShaderConstants(kConstantPixelFloat, 2, colors, 3);
}

bool ValidLightIndex(int index) { return index >= 0 && index < kDeviceLightSlots; }

// Gives every enabled light of one kind its device index, in table order.
void ListLightsOfType(uint32_t type, int forceReapply) {
  LightTable& table = Graphics().lights;
  int seen = 0;
  for (int slot = 0; slot < kMaxLights && seen < table.count; ++slot) {
    Light* light = table.slots[slot];
    if (light == nullptr) continue;
    ++seen;
    if (light->light.type != type || !light->enabled) continue;
    // The device keeps no more lights than this; the rest stay off until others go.
    if (table.enabledCount >= kMaxEnabledLights) {
      light->deviceIndex = -1;
      continue;
    }
    const int index = table.enabledCount;
    table.enabledSlots[index] = slot;
    if (light->deviceIndex != index || light->changed || forceReapply) {
      light->deviceIndex = index;
      light->changed = 0;
      ApplyDeviceLight(index, 1, &light->light);
    }
    table.highestIndex = index;
    ++table.enabledCount;
  }
}

}  // namespace

void UploadShaderLightVectors(int n, const Matrix4* view) {
  if (n < 0 || n >= kShaderLights) return;
  const DeviceLight& light = Graphics().deviceState.lights[n];
  const Vector3 position = {light.position.x, light.position.y, light.position.z};
  const Vector3 direction = {light.direction.x, light.direction.y, light.direction.z};
  Vector3 p;
  TransformPoint3(&p, &position, &Graphics().draw.view);
  Matrix4 rotation = *view;
  rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0f;
  Vector3 d;
  TransformPoint3(&d, &direction, &rotation);
  const float vectors[8] = {p.x, p.y, p.z, 1.0f, d.x, d.y, d.z, 0.0f};
  WriteEngineShaderConstants(kConstantVertexFloat, 14 + 7 * n, vectors, 2);
  WriteEngineShaderConstants(kConstantPixelFloat, 32 + 7 * n, vectors, 2);
}

void UploadLightConstants() {
  const DeviceMaterial& m = Graphics().deviceState.material;
  for (int n = 0; n < kShaderLights; ++n) {
    if (!Graphics().deviceState.lightEnabled[n]) continue;
    const DeviceColorValue ambient = Times(Graphics().deviceState.lights[n].ambient, m.ambient);
    WriteColor(kConstantVertexFloat, 18 + 7 * n, ambient);
    WriteColor(kConstantPixelFloat, 11 + 3 * n, ambient);
    WriteColor(kConstantPixelFloat, 36 + 7 * n, ambient);
  }
  const DeviceColorValue scene = Times(AmbientColor(), m.ambient);
  const DeviceColorValue global = {scene.r + m.emissive.r, scene.g + m.emissive.g, scene.b + m.emissive.b,
                                   scene.a + m.emissive.a};
  WriteColor(kConstantVertexFloat, 1, global);
  WriteColor(kConstantPixelFloat, 1, global);
}

int SetDeviceLight(int index, const DeviceLight* light) {
  if (!ValidLightIndex(index) || light == nullptr) return -1;
  if (!HasD3DDevice()) return 0;
  FlushVertexBatch(0);
  DeviceSetLight(static_cast<uint32_t>(index), light);
  Graphics().deviceState.lights[index] = *light;
  Graphics().deviceState.lightSet[index] = 1;
  if (index < kShaderLights) {
    UploadShaderLightVectors(index, &Graphics().draw.view);
    UploadShaderLightTerms(index);
  }
  Graphics().deviceState.stateChanged = 1;
  RefreshShaderIndex();
  return 0;
}

int EnableDeviceLight(int index, int enable) {
  if (!ValidLightIndex(index)) return -1;
  if (!HasD3DDevice()) return 0;
  enable = enable != 0 ? 1 : 0;
  DeviceStateCache& state = Graphics().deviceState;
  if (!state.reapplyAll && state.lightEnabled[index] == enable) return 0;
  if (!state.reapplyAll) FlushVertexBatch(0);
  DeviceLightEnable(static_cast<uint32_t>(index), enable);
  state.lightEnabled[index] = static_cast<uint8_t>(enable);
  if (enable && index > state.highestLight) state.highestLight = index;
  if (!enable && index == state.highestLight) {
    int highest = index - 1;
    while (highest > 0 && !state.lightEnabled[highest]) --highest;
    state.highestLight = highest > 0 ? highest : 0;
  }
  UploadLightConstants();
  if (index < kShaderLights && AreShadersUsable()) {
    const int32_t flag = enable;
    WriteEngineShaderConstants(kConstantVertexBool, 4 + 3 * index, &flag, 1);
  }
  state.stateChanged = 1;
  RefreshShaderIndex();
  return 0;
}

int ApplyDeviceLight(int index, int enable, const DeviceLight* light) {
  if (enable && SetDeviceLight(index, light) < 0) return -1;
  return EnableDeviceLight(index, enable);
}

int SetDeviceMaterial(const DeviceMaterial* material) {
  if (material == nullptr) return -1;
  if (!HasD3DDevice()) return 0;
  DeviceStateCache& state = Graphics().deviceState;
  if (!state.reapplyAll && std::memcmp(&state.material, material, sizeof *material) == 0) return 0;
  if (!state.reapplyAll) FlushVertexBatch(0);
  DeviceSetMaterial(material);
  state.material = *material;
  UploadMaterialConstants();
  UploadLightConstants();
  state.stateChanged = 1;
  return 0;
}

int SetDeviceAmbient(uint32_t color) {
  if (!HasD3DDevice()) return -1;
  DeviceStateCache& state = Graphics().deviceState;
  if (!state.reapplyAll && state.ambient == color) return 0;
  if (!state.reapplyAll) FlushVertexBatch(0);
  DeviceSetRenderState(kRsAmbient, color);
  state.ambient = color;
  state.ambientColor[0] = ((color >> 16) & 0xFF) / 255.0f;
  state.ambientColor[1] = ((color >> 8) & 0xFF) / 255.0f;
  state.ambientColor[2] = (color & 0xFF) / 255.0f;
  state.ambientColor[3] = ((color >> 24) & 0xFF) / 255.0f;
  UploadLightConstants();
  state.stateChanged = 1;
  return 0;
}

int RefreshEnabledLights() {
  LightTable& table = Graphics().lights;
  ApplyLightingState(Graphics().draw.lightingOff == 0 ? 1 : 0);
  if (!table.listChanged && !table.forceReapply) return 0;
  const int previousHighest = table.highestIndex;
  table.enabledCount = 0;
  table.highestIndex = -1;
  const uint32_t kinds[3] = {kLightDirectional, kLightSpot, kLightPoint};
  for (const uint32_t type : kinds) ListLightsOfType(type, table.forceReapply);
  for (int index = table.highestIndex + 1; index <= previousHighest; ++index) ApplyDeviceLight(index, 0, nullptr);
  table.listChanged = 0;
  table.forceReapply = 0;
  Graphics().deviceState.stateChanged = 1;
  return 0;
}
