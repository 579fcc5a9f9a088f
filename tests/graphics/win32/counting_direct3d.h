// Draw calls and texture changes that reach the device, counted by wrapping the
// platform's table of Direct3D calls; with withholdDraws set, draws are counted but not
// sent (what the library's own work costs). The untouched table stays at hand for
// reference draws made with plain calls.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/graphics/device/direct3d_calls.h"

namespace graphics_test {

// ZV_FULL_SPEED_RUN=1 asks the speed tests for their full measurement.
inline bool FullSpeedRun() {
  const char* full = std::getenv("ZV_FULL_SPEED_RUN");
  return full != nullptr && full[0] == '1';
}

struct CountedDeviceCalls {
  int drawCalls = 0;
  int textureChanges = 0;  // of stage 0
  bool withholdDraws = false;
  const Direct3DCalls* platform = nullptr;
  Direct3DCalls counting = {};
};
inline CountedDeviceCalls g_deviceCalls;

inline int32_t CountDrawPrimitiveUP(void* device, uint32_t type, uint32_t count, const void* vertices,
                                    uint32_t stride) {
  ++g_deviceCalls.drawCalls;
  if (g_deviceCalls.withholdDraws) return 0;
  return g_deviceCalls.platform->drawPrimitiveUP(device, type, count, vertices, stride);
}
inline int32_t CountDrawIndexedPrimitiveUP(void* device, uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                           uint32_t primitiveCount, const void* indices, uint32_t indexFormat,
                                           const void* vertices, uint32_t stride) {
  ++g_deviceCalls.drawCalls;
  if (g_deviceCalls.withholdDraws) return 0;
  return g_deviceCalls.platform->drawIndexedPrimitiveUP(device, type, minIndex, vertexCount, primitiveCount, indices,
                                                        indexFormat, vertices, stride);
}
inline int32_t CountSetTexture(void* device, uint32_t stage, void* texture) {
  if (stage == 0) ++g_deviceCalls.textureChanges;
  return g_deviceCalls.platform->setTexture(device, stage, texture);
}

// Puts the counting table in front of the platform's until StopCountingDeviceCalls.
inline void StartCountingDeviceCalls() {
  g_deviceCalls.platform = GetDirect3DCalls();
  g_deviceCalls.counting = *g_deviceCalls.platform;
  g_deviceCalls.counting.drawPrimitiveUP = CountDrawPrimitiveUP;
  g_deviceCalls.counting.drawIndexedPrimitiveUP = CountDrawIndexedPrimitiveUP;
  g_deviceCalls.counting.setTexture = CountSetTexture;
  SetDirect3DCalls(&g_deviceCalls.counting);
}
inline void StopCountingDeviceCalls() { SetDirect3DCalls(g_deviceCalls.platform); }
inline bool CountingDeviceCalls() { return GetDirect3DCalls() == &g_deviceCalls.counting; }

}  // namespace graphics_test
