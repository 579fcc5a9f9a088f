#include "engine/graphics/device/direct3d_calls.h"

namespace {

const Direct3DCalls* g_direct3DCalls = nullptr;
const GraphicsSystemCalls* g_systemCalls = nullptr;

}  // namespace

void SetDirect3DCalls(const Direct3DCalls* calls) { g_direct3DCalls = calls; }

const Direct3DCalls* GetDirect3DCalls() {
  return g_direct3DCalls != nullptr ? g_direct3DCalls : GetPlatformDirect3DCalls();
}

void SetGraphicsSystemCalls(const GraphicsSystemCalls* calls) { g_systemCalls = calls; }

const GraphicsSystemCalls* GetGraphicsSystemCalls() {
  return g_systemCalls != nullptr ? g_systemCalls : GetPlatformGraphicsSystemCalls();
}
