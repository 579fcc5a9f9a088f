#include "engine/graphics/render_state/shader_variant_index.h"

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

ShaderVariantIndex g_index = {0, 0};

// The pixel variants tell directional lights from the others.
int PixelLightKind(int type) { return type == 0 ? 0 : type == static_cast<int>(kLightDirectional) ? 2 : 1; }

}  // namespace

ShaderVariantIndex ComputeShaderVariantIndex(int lighting, const int t[3], int fogMode) {
  const int l = lighting ? 1 : 0;
  const int e = t[0] != 0 || t[1] != 0 || t[2] != 0 ? 1 : 0;
  ShaderVariantIndex index;
  index.vertex = t[2] * 8 + t[0] * 128 + l * 24576 + e * 4096 + t[1] * 32 + fogMode * 512;
  index.pixel = l * 1728 + e * 432 + PixelLightKind(t[0]) * 72 + PixelLightKind(t[1]) * 24 + PixelLightKind(t[2]) * 8;
  return index;
}

void RefreshShaderIndex() {
  if (!AreShadersUsable()) return;
  const DeviceStateCache& state = Graphics().deviceState;
  int types[3];
  for (int i = 0; i < 3; ++i) types[i] = state.lightEnabled[i] ? static_cast<int>(state.lights[i].type) : 0;
  g_index = ComputeShaderVariantIndex(state.lighting == 1, types, state.fogEnable == 1 ? state.fogMode : 0);
}

ShaderVariantIndex GetShaderVariantIndex() { return g_index; }
