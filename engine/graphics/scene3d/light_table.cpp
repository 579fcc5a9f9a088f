#include "engine/graphics/scene3d/light_table.h"

#include <cmath>

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/device/screen_mode_calls.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

LightTable& Table() { return Graphics().lights; }

void MarkChanged() {
  Table().listChanged = 1;
  Graphics().deviceState.stateChanged = 1;
}

int SlotOf(int handle) {
  if (handle < 0 || HandleTypeOf(handle) != kHandleTypeLight) return -1;
  const int slot = HandleSlotOf(handle);
  if (slot >= kMaxLights) return -1;
  const Light* light = Table().slots[slot];
  if (light == nullptr || light->checkValue != HandleCheckOf(handle)) return -1;
  return slot;
}

DeviceColorValue Grey(float level) { return DeviceColorValue{level, level, level, level}; }

}  // namespace

int AllocateLight() {
  LightTable& table = Table();
  int slot = table.usedArea;
  if (slot >= kMaxLights) {
    slot = 0;
    while (slot < kMaxLights && table.slots[slot] != nullptr) ++slot;
    if (slot >= kMaxLights) {
      LogPrintf("ライトの数が上限の %d 個に達しています", kMaxLights);
      return -1;
    }
  }
  Light* light = static_cast<Light*>(MemAllocZero(sizeof(Light), __FILE__, __LINE__));
  if (light == nullptr) {
    GetScreenModeCalls()->abortWithLog("ライト用のメモリの確保に失敗しました");
    return -1;
  }
  light->light.diffuse = Grey(1.0f);
  light->light.specular = Grey(1.0f);
  light->light.ambient = Grey(0.33f);
  light->light.range = 2000.0f;
  light->light.falloff = 1.0f;
  light->light.attenuation0 = 0.1f;
  light->light.theta = 2.0f;
  light->light.phi = 2.0f;
  light->deviceIndex = -1;
  light->checkValue = table.checkCounter;
  table.checkCounter = table.checkCounter + 1 >= kHandleCheckLimit ? 0 : table.checkCounter + 1;
  light->handle = MakeHandle(kHandleTypeLight, light->checkValue, slot);
  table.slots[slot] = light;
  ++table.count;
  if (slot == table.usedArea) ++table.usedArea;
  light->enabled = 1;
  light->changed = 1;
  MarkChanged();
  return light->handle;
}

int AddDirectionalLight(float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  if (!(length > 0.0f) || !std::isfinite(length)) {
    LogWrite("ライトの向きに長さがありません\n");
    return -1;
  }
  const int handle = AllocateLight();
  Light* light = LookupLight(handle);
  if (light == nullptr) return -1;
  light->light.type = kLightDirectional;
  light->light.direction = DeviceVector{x / length, y / length, z / length};
  return handle;
}

Light* LookupLight(int handle) {
  const int slot = SlotOf(handle);
  return slot < 0 ? nullptr : Table().slots[slot];
}

int RemoveLight(int handle) {
  const int slot = SlotOf(handle);
  if (slot < 0) return -1;
  LightTable& table = Table();
  --table.count;
  if (slot == table.usedArea - 1 && table.count == 0) table.usedArea = 0;
  MemFree(table.slots[slot]);
  table.slots[slot] = nullptr;
  MarkChanged();
  return 0;
}

int RemoveAllLights() {
  LightTable& table = Table();
  for (int slot = 0; slot < table.usedArea; ++slot) {
    const Light* light = table.slots[slot];
    if (light != nullptr && light->handle != table.defaultLight) RemoveLight(light->handle);
  }
  return 0;
}

int EnableLighting(int enable) {
  Graphics().draw.lightingOff = enable == 0 ? 1 : 0;
  ApplyLightingState(enable != 0 ? 1 : 0);
  MarkChanged();
  return 0;
}

void MarkLightsForReapply() { Table().forceReapply = 1; }

int AddDefaultLight() {
  Table().defaultLight = AddDirectionalLight(1.0f, -1.0f, 1.0f);
  return 0;
}

int RemoveEveryLight() {
  RemoveAllLights();
  RemoveLight(Table().defaultLight);
  Table().defaultLight = -1;
  return 0;
}
