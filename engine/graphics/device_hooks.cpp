#include "engine/graphics/device_hooks.h"

#include <cstdint>

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/staging_pool.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/scene3d/light_table.h"
#include "engine/softrender/softrender.h"

namespace {

int NoStageSetup(int, const void*, int) { return -1; }
void Nothing() {}
void RefreshLights() { RefreshEnabledLights(); }
void SendEngineConstants(int kind, int start, const void* values, int count) {
  SendDeviceConstants(kind, start, values, count);
}
int NoBuiltinShaders() {
  SetShadersUsable(0);
  return 0;
}

const DeviceHooks kDefaults = {NoStageSetup, Nothing, RefreshLights,    SendEngineConstants,
                               Nothing,      Nothing, NoBuiltinShaders, Nothing};
DeviceHooks g_hooks = kDefaults;

// A hook or value given (not null, not 0), else the default.
template <typename T>
void Take(T* slot, T given, T fallback) {
  *slot = given ? given : fallback;
}

}  // namespace

void SetDeviceHooks(const DeviceHooks* hooks) {
  const DeviceHooks& given = hooks != nullptr ? *hooks : kDefaults;
  Take(&g_hooks.setupBlendStages, given.setupBlendStages, kDefaults.setupBlendStages);
  Take(&g_hooks.refreshShaderIndex, given.refreshShaderIndex, kDefaults.refreshShaderIndex);
  Take(&g_hooks.applyLightList, given.applyLightList, kDefaults.applyLightList);
  Take(&g_hooks.writeEngineConstants, given.writeEngineConstants, kDefaults.writeEngineConstants);
  Take(&g_hooks.resendConstants, given.resendConstants, kDefaults.resendConstants);
  Take(&g_hooks.clearShaderSelection, given.clearShaderSelection, kDefaults.clearShaderSelection);
  Take(&g_hooks.createBuiltinShaders, given.createBuiltinShaders, kDefaults.createBuiltinShaders);
  Take(&g_hooks.releaseBuiltinShaders, given.releaseBuiltinShaders, kDefaults.releaseBuiltinShaders);
}

const DeviceHooks& GetDeviceHooks() { return g_hooks; }

void WriteEngineConstants(int kind, int start, const void* values, int count) {
  g_hooks.writeEngineConstants(kind, start, values, count);
}

int SendDeviceConstants(int kind, int start, const void* values, int count) {
  if (!AreShadersUsable()) return 0;
  const uint32_t first = static_cast<uint32_t>(start);
  const uint32_t n = static_cast<uint32_t>(count);
  switch (kind) {
    case kConstantVertexFloat:
      return DeviceSetVertexShaderConstantF(first, static_cast<const float*>(values), n);
    case kConstantVertexInt:
      return DeviceSetVertexShaderConstantI(first, static_cast<const int32_t*>(values), n);
    case kConstantVertexBool:
      return DeviceSetVertexShaderConstantB(first, static_cast<const int32_t*>(values), n);
    case kConstantPixelFloat:
      return DeviceSetPixelShaderConstantF(first, static_cast<const float*>(values), n);
    case kConstantPixelInt:
      return DeviceSetPixelShaderConstantI(first, static_cast<const int32_t*>(values), n);
    case kConstantPixelBool:
      return DeviceSetPixelShaderConstantB(first, static_cast<const int32_t*>(values), n);
    default:
      return -1;
  }
}

namespace {

const GraphicsSystemHooks kSystemDefaults = {static_cast<int>(sizeof(ImageRecord)),
                                             InitImageRecord,
                                             ReleaseImageRecord,
                                             ReleaseAllMemoryTextures,
                                             FreeVertexPolygonScratch,
                                             SetClipRect};
GraphicsSystemHooks g_systemHooks = kSystemDefaults;

}  // namespace

void SetGraphicsSystemHooks(const GraphicsSystemHooks* hooks) {
  const GraphicsSystemHooks& given = hooks != nullptr ? *hooks : kSystemDefaults;
  const GraphicsSystemHooks& d = kSystemDefaults;
  GraphicsSystemHooks& h = g_systemHooks;
  Take(&h.imageRecordSize, given.imageRecordSize, d.imageRecordSize);
  h.initImageRecord = given.initImageRecord;
  h.releaseImageRecord = given.releaseImageRecord;
  Take(&h.releaseMemoryTextures, given.releaseMemoryTextures, d.releaseMemoryTextures);
  Take(&h.freePolygonScratch, given.freePolygonScratch, d.freePolygonScratch);
  Take(&h.setClipRect, given.setClipRect, d.setClipRect);
}

const GraphicsSystemHooks& GetGraphicsSystemHooks() { return g_systemHooks; }
