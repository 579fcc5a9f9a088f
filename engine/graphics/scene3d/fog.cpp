#include "engine/graphics/scene3d/fog.h"

#include <cstdint>

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/graphics_state.h"

namespace {

// On the hardware path the device's own value counts too: a value equal to the stored
// one is still sent when the device was given another.
bool OnDevice() { return IsHardwarePath() && HasD3DDevice(); }

}  // namespace

int SelectFogMode(int mode) {
  if (mode == Graphics().draw.fogMode && (!OnDevice() || mode == Graphics().deviceState.fogMode)) return 0;
  FlushVertexBatch(0);
  Graphics().draw.fogMode = mode;
  if (OnDevice()) SetDeviceFogMode(mode);
  return 0;
}

int SelectFogColor(int red, int green, int blue) {
  const uint32_t color = 0xFF000000u | (static_cast<uint32_t>(red) & 0xFF) << 16 |
                         (static_cast<uint32_t>(green) & 0xFF) << 8 | (static_cast<uint32_t>(blue) & 0xFF);
  if (color == Graphics().draw.fogColor && (!OnDevice() || color == Graphics().deviceState.fogColor)) return 0;
  FlushVertexBatch(0);
  Graphics().draw.fogColor = color;
  if (OnDevice()) SetDeviceFogColor(color);
  return 0;
}

int SetFogRange(float start, float end) {
  const bool stored = start == Graphics().draw.fogStart && end == Graphics().draw.fogEnd;
  const bool sent = start == Graphics().deviceState.fogStart && end == Graphics().deviceState.fogEnd;
  if (stored && (!OnDevice() || sent)) return 0;
  FlushVertexBatch(0);
  Graphics().draw.fogStart = start;
  Graphics().draw.fogEnd = end;
  if (OnDevice()) SetDeviceFogRange(start, end);
  return 0;
}
