#include "engine/graphics/render_state/stage_white_texture.h"

#include <cstdint>
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/texture_formats.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

const uint32_t kSize = 8;

void* g_texture = nullptr;

// Fills a system-memory texture with white (every bit set is white in every format with
// or without alpha) and copies it into a texture of the default pool, which every device
// has (the managed pool is not available on an Ex device).
void* MakeWhiteTexture() {
  const uint32_t format = Graphics().textureFormats[kTextureFormatAlpha32] != 0
                              ? Graphics().textureFormats[kTextureFormatAlpha32]
                              : static_cast<uint32_t>(kFmtA8R8G8B8);
  void* source = nullptr;
  void* texture = nullptr;
  if (DeviceCreateTexture(kSize, kSize, 1, 0, format, kPoolSystemMem, &source) < 0 || source == nullptr) {
    return nullptr;
  }
  DeviceLockedRect locked = {};
  bool filled = false;
  if (TextureLockRect(source, 0, &locked, nullptr, 0) >= 0 && locked.bits != nullptr) {
    const size_t rowBytes = kSize * (format == kFmtA4R4G4B4 ? 2 : 4);
    for (uint32_t y = 0; y < kSize; ++y) {
      std::memset(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, 0xFF, rowBytes);
    }
    TextureUnlockRect(source, 0);
    filled = true;
  }
  if (filled && DeviceCreateTexture(kSize, kSize, 1, 0, format, kPoolDefault, &texture) >= 0 && texture != nullptr &&
      DeviceUpdateTexture(source, texture) < 0) {
    ReleaseAndClear(&texture);
  }
  ReleaseAndClear(&source);
  return texture;
}

}  // namespace

void* GetStageWhiteTexture() {
  if (!HasD3DDevice()) return nullptr;
  if (g_texture != nullptr) return g_texture;
  g_texture = MakeWhiteTexture();
  if (g_texture == nullptr) LogWrite("白テクスチャの作成に失敗しました\n");
  return g_texture;
}

void ReleaseStageWhiteTexture() { ReleaseAndClear(&g_texture); }
