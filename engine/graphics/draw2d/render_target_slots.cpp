#include "engine/graphics/draw2d/render_target_slots.h"

#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/graphics_state.h"

namespace {

bool SlotUsable(int slot) {
  return slot > 0 && slot < kMaxRenderTargets && slot < Graphics().capabilities.renderTargetCount && IsHardwarePath() &&
         HasD3DDevice() && AreShadersUsable();
}

// Binds the image's surface to the slot, or nothing for 0; the slot remembers it.
void Bind(int slot, int image) {
  const ImageRecord* record = image != 0 ? GetImageRecord(image, 0) : nullptr;
  BindRenderTarget(record != nullptr ? ImageRenderSurface(record) : nullptr, slot);
  Graphics().draw.renderTargetSlots[slot] = record != nullptr ? image : 0;
}

}  // namespace

int BindRenderTargetSlot(int slot, int screen) {
  if (slot == 0) return SelectRenderScreen(screen);
  if (!SlotUsable(slot)) return -1;
  int* bound = &Graphics().draw.renderTargetSlots[slot];
  if (*bound == screen) return 0;
  const ImageRecord* record = IsSpecialScreen(screen) ? nullptr : GetImageRecord(screen, 0);
  if (record != nullptr && (!IsImageInTextures(record) || !IsImageDrawable(record))) return -1;
  FlushVertexBatch(0);
  EndDeviceScene();
  SetDeviceDrawTexture(nullptr);
  ResolveMultisampleTarget(*bound);
  Bind(slot, record != nullptr ? screen : 0);
  return 0;
}

int GetRenderScreenAt(int slot) {
  if (slot == 0) return GetRenderScreen();
  if (slot < 0 || slot >= kMaxRenderTargets) return 0;
  return Graphics().draw.renderTargetSlots[slot];
}

int RebindRenderTargetSlots() {
  for (int slot = 1; slot < kMaxRenderTargets; ++slot) {
    const int image = Graphics().draw.renderTargetSlots[slot];
    if (image == 0) continue;
    if (SlotUsable(slot) && IsValidImage(image)) {
      Bind(slot, image);
    } else {
      Graphics().draw.renderTargetSlots[slot] = 0;
    }
  }
  return 0;
}
