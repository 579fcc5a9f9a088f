#include "engine/graphics/device/staging_pool.h"

#include <cstdint>

#include "engine/core/base/log.h"
#include "engine/core/files/async_load.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/image_device_values.h"
#include "engine/graphics/device/texture_formats.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

struct StagingSlot {
  int used;
  int busy;
  int width;
  int height;
  int levels;
  int format;
  int useCount;
  void* texture;
};

StagingSlot g_slots[kStagingSlots];

int MakeTexture(StagingSlot& slot) {
  const uint32_t format =
      slot.format >= 0 && slot.format < kTextureFormatCount ? Graphics().textureFormats[slot.format] : 0;
  void* texture = nullptr;
  if (format == 0 ||
      DeviceCreateTexture(static_cast<uint32_t>(slot.width), static_cast<uint32_t>(slot.height),
                          static_cast<uint32_t>(slot.levels), kUsageDynamic, format, kPoolSystemMem, &texture) < 0 ||
      texture == nullptr) {
    LogWrite("メモリテクスチャの作成に失敗しました\n");
    slot = StagingSlot{};
    return -1;
  }
  slot.texture = texture;
  return 0;
}

int CreateOnMainThread(int width, int height, int levels, int format, int mayWait) {
  if (!HasD3DDevice()) return kStagingFailed;
  int busyMatches = 0;
  for (int i = 0; i < kStagingSlots; ++i) {
    StagingSlot& slot = g_slots[i];
    if (!slot.used || slot.width != width || slot.height != height || slot.levels != levels || slot.format != format) {
      continue;
    }
    if (!slot.busy) {
      slot.busy = 1;
      ++slot.useCount;
      return i;
    }
    ++busyMatches;
  }
  if (mayWait && busyMatches >= kStagingBusyPerShape) return kStagingAllBusy;

  int chosen = -1;
  for (int i = 0; i < kStagingSlots && chosen < 0; ++i) {
    if (!g_slots[i].used) chosen = i;
  }
  if (chosen < 0) {
    // Every slot is in use: the idle one used least makes room.
    for (int i = 0; i < kStagingSlots; ++i) {
      const StagingSlot& slot = g_slots[i];
      if (!slot.busy && (chosen < 0 || slot.useCount < g_slots[chosen].useCount)) chosen = i;
    }
    if (chosen < 0) return kStagingAllBusy;
    ReleaseAndClear(&g_slots[chosen].texture);
  }
  StagingSlot& slot = g_slots[chosen];
  slot = StagingSlot{1, 1, width, height, levels, format, 1, nullptr};
  return MakeTexture(slot) == 0 ? chosen : kStagingFailed;
}

int ServeCreate(MainThreadRequest* request) {
  return CreateOnMainThread(static_cast<int>(request->arguments[0]), static_cast<int>(request->arguments[1]),
                            static_cast<int>(request->arguments[2]), static_cast<int>(request->arguments[3]),
                            static_cast<int>(request->arguments[4]));
}

void ReleaseOnMainThread(int slot) {
  if (slot >= 0 && slot < kStagingSlots) g_slots[slot].busy = 0;
}

int ServeRelease(MainThreadRequest* request) {
  ReleaseOnMainThread(static_cast<int>(request->arguments[0]));
  return 0;
}

}  // namespace

int CreateMemoryTexture(int width, int height, int levels, int format, int loaderFlag, int mayWait) {
  if (!loaderFlag) return CreateOnMainThread(width, height, levels, format, 0);
  MainThreadRequest request = {};
  request.procedure = &ServeCreate;
  request.arguments[0] = static_cast<uintptr_t>(width);
  request.arguments[1] = static_cast<uintptr_t>(height);
  request.arguments[2] = static_cast<uintptr_t>(levels);
  request.arguments[3] = static_cast<uintptr_t>(format);
  request.arguments[4] = static_cast<uintptr_t>(mayWait ? 1 : 0);
  return RequestMainThreadCall(&request);
}

void* MemoryTextureOf(int slot) {
  if (slot < 0 || slot >= kStagingSlots || !g_slots[slot].used) return nullptr;
  return g_slots[slot].texture;
}

void ReleaseMemoryTexture(int slot, int loaderFlag) {
  if (!loaderFlag) {
    ReleaseOnMainThread(slot);
    return;
  }
  MainThreadRequest request = {};
  request.procedure = &ServeRelease;
  request.arguments[0] = static_cast<uintptr_t>(slot);
  RequestMainThreadCall(&request);
}

void ReleaseAllMemoryTextures() {
  for (StagingSlot& slot : g_slots) {
    ReleaseAndClear(&slot.texture);
    slot = StagingSlot{};
  }
}

void ReleaseMemoryTextureObjects() {
  for (StagingSlot& slot : g_slots) ReleaseAndClear(&slot.texture);
}

void RecreateMemoryTextureObjects() {
  for (StagingSlot& slot : g_slots) {
    if (slot.used && slot.texture == nullptr) MakeTexture(slot);
  }
}

int CountMemoryTextures() {
  int count = 0;
  for (const StagingSlot& slot : g_slots) count += slot.used ? 1 : 0;
  return count;
}
