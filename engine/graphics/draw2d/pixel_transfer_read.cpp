#include "engine/graphics/draw2d/pixel_transfer_read.h"

#include <cstring>

#include "engine/core/base/log.h"
#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/image_device_values.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/draw2d/software_screen.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/pixel_transfer.h"
#include "engine/graphics/images/texture_tile_formats.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/media/pixel/color_format.h"
#include "engine/media/pixel/pixel_convert.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

struct ScreenLock {
  int held;
  void* locked;        // the surface that is locked
  void* copy;          // a system-memory copy made for the read, released at the unlock
  void* renderTarget;  // the render target the copy went through
};
ScreenLock g_lock;

void ReleaseLockObjects() {
  ReleaseAndClear(&g_lock.copy);
  ReleaseAndClear(&g_lock.renderTarget);
  g_lock = ScreenLock{};
}

// The rectangle copied through a render target into system memory, and that copy locked.
// A format that cannot be a render target (the 16-bit ones with alpha, on many devices)
// is read through A8R8G8B8 instead; *format becomes the format of the copy.
int LockThroughCopy(void* surface, const DeviceRect& rect, uint32_t* format, DeviceLockedRect* locked) {
  const uint32_t w = static_cast<uint32_t>(rect.right - rect.left);
  const uint32_t h = static_cast<uint32_t>(rect.bottom - rect.top);
  if (DeviceCreateRenderTarget(w, h, *format, 0, 0, 0, &g_lock.renderTarget) < 0 || g_lock.renderTarget == nullptr) {
    g_lock.renderTarget = nullptr;
    if (*format != kFmtA8R8G8B8 && DeviceCreateRenderTarget(w, h, kFmtA8R8G8B8, 0, 0, 0, &g_lock.renderTarget) >= 0 &&
        g_lock.renderTarget != nullptr) {
      *format = kFmtA8R8G8B8;
    } else {
      g_lock.renderTarget = nullptr;
      LogWrite("バックバッファロック用描画可能サーフェスの作成に失敗しました\n");
      return -1;
    }
  }
  if (DeviceCreateOffscreenPlainSurface(w, h, *format, kPoolSystemMem, &g_lock.copy) < 0 || g_lock.copy == nullptr) {
    g_lock.copy = nullptr;
    LogWrite("バックバッファロック用システムメモリサーフェスの作成に失敗しました\n");
    return -1;
  }
  if (DeviceStretchRect(surface, &rect, g_lock.renderTarget, nullptr, kTextureFilterNone) < 0 ||
      DeviceGetRenderTargetData(g_lock.renderTarget, g_lock.copy) < 0 ||
      SurfaceLockRect(g_lock.copy, locked, nullptr, kLockReadOnly) < 0) {
    LogWrite("画面の読み取りに失敗しました\n");
    return -1;
  }
  g_lock.locked = g_lock.copy;
  return 0;
}

int LockHardware(const DeviceRect& rect, PixelImage* out, const ImageRecord* record, int readOnly, int tileIndex) {
  if (!HasD3DDevice()) return -1;
  void* surface = nullptr;
  bool lockable = false;
  if (record != nullptr) {
    const ImageTile& tile = record->origin->tiles[tileIndex];
    surface = tile.renderSurface != nullptr ? tile.renderSurface : tile.surface;
    lockable =
        tile.renderSurface == nullptr && record->origin->request.managedPool && !record->origin->request.drawable;
  } else {
    surface = Graphics().direct3d.subBackBuffer != nullptr ? Graphics().direct3d.subBackBuffer
                                                           : Graphics().direct3d.backBuffer;
    lockable = Graphics().direct3dSettings.useBackBufferLock != 0;
  }
  SurfaceDescription description = {};
  if (surface == nullptr || SurfaceGetDesc(surface, &description) < 0) return -1;
  if (GetColorFormatForD3DFormat(description.format) == nullptr) return -1;
  uint32_t lockedFormat = description.format;
  DeviceLockedRect locked = {};
  bool done = false;
  if (lockable && SurfaceLockRect(surface, &locked, &rect, readOnly ? static_cast<uint32_t>(kLockReadOnly) : 0u) >= 0) {
    g_lock.locked = surface;
    done = true;
  }
  if (!done && LockThroughCopy(surface, rect, &lockedFormat, &locked) != 0) {
    ReleaseLockObjects();
    return -1;
  }
  const ColorFormat* format = GetColorFormatForD3DFormat(lockedFormat);
  g_lock.held = 1;
  std::memset(out, 0, sizeof *out);
  out->format = *format;
  out->width = rect.right - rect.left;
  out->height = rect.bottom - rect.top;
  out->pitch = locked.pitch;
  out->pixels = static_cast<uint8_t*>(locked.bits);
  return 0;
}

int LockSoftware(const DeviceRect& rect, PixelImage* out, const ImageRecord* record) {
  const MEMIMG* image = record != nullptr ? &record->softwareView : GetScreenMemImage();
  if (!IsMemImageValid(image)) return -1;
  const MemImageStorage* storage = image->storage;
  std::memset(out, 0, sizeof *out);
  out->format = *storage->colorFormat;
  out->width = rect.right - rect.left;
  out->height = rect.bottom - rect.top;
  out->pitch = storage->pitch;
  out->pixels = image->firstPixel + static_cast<int64_t>(rect.top) * storage->pitch +
                static_cast<int64_t>(rect.left) * storage->pixelBytes;
  g_lock.held = 1;
  return 0;
}

}  // namespace

int LockScreenPixels(const int* rect, PixelImage* out, int screen, int readOnly, int tileIndex) {
  if (rect == nullptr || out == nullptr || g_lock.held) return -1;
  if (HasD3DDevice()) {
    FlushVertexBatch(0);
    EndDeviceScene();
  }
  if (screen == -1) screen = GetRenderScreen();
  const ImageRecord* record = nullptr;
  int width = 0;
  int height = 0;
  if (IsSpecialScreen(screen)) {
    if (GetImageSize(GetRenderScreen(), &width, &height) != 0) GetImageSize(kScreenBack, &width, &height);
  } else {
    record = GetImageRecord(screen, 0);
    if (record == nullptr || record->origin == nullptr) return -1;
    if (IsImageInTextures(record)) {
      // A tile is read in its own pixels; the size of whatever screen is selected does
      // not limit it.
      if (tileIndex < 0 || tileIndex >= record->origin->tileCount) return -1;
      width = record->origin->tiles[tileIndex].textureWidth;
      height = record->origin->tiles[tileIndex].textureHeight;
    } else {
      width = record->width;
      height = record->height;
    }
  }
  const DeviceRect r = {rect[0], rect[1], rect[2], rect[3]};
  if (r.left < 0 || r.top < 0 || r.left >= r.right || r.top >= r.bottom || r.right > width || r.bottom > height) {
    return -1;
  }
  const bool hardware = record != nullptr ? IsImageInTextures(record) : IsHardwarePath() != 0;
  return hardware ? LockHardware(r, out, record, readOnly, tileIndex) : LockSoftware(r, out, record);
}

int UnlockScreenPixels() {
  if (!g_lock.held) return 0;
  if (g_lock.locked != nullptr) SurfaceUnlockRect(g_lock.locked);
  ReleaseLockObjects();
  return 0;
}

namespace {

// The format of a MEMIMG's pixels with its own palette, for a conversion to read.
ColorFormat FormatWithPalette(const MemImageStorage& storage) {
  ColorFormat format = *storage.colorFormat;
  if (!storage.paletteFlag || storage.palette == nullptr) return format;
  const auto* entries = static_cast<const uint8_t*>(storage.palette);
  for (int i = 0; i < 256; ++i) {
    PaletteEntry& entry = format.palette[i];
    if (storage.colorType == kMemImageRgb565) {
      uint16_t word;
      std::memcpy(&word, entries + 2 * i, sizeof word);
      entry.red = static_cast<uint8_t>(((word >> 11) & 0x1F) * 255 / 31);
      entry.green = static_cast<uint8_t>(((word >> 5) & 0x3F) * 255 / 63);
      entry.blue = static_cast<uint8_t>((word & 0x1F) * 255 / 31);
    } else {
      uint32_t value;
      std::memcpy(&value, entries + 4 * i, sizeof value);
      entry.red = static_cast<uint8_t>(value >> 16);
      entry.green = static_cast<uint8_t>(value >> 8);
      entry.blue = static_cast<uint8_t>(value);
    }
    entry.reserved = 0;
  }
  return format;
}

int CopyInto(PixelImage* out, int x, int y, const PixelImage& from) {
  const PixelRect rect = {0, 0, from.width, from.height};
  return BlitPixelImageConvert(PixelBufferView{out->pixels, out->pitch, &out->format},
                               PixelBufferView{from.pixels, from.pitch, &from.format}, nullptr, x, y, rect,
                               PixelConvertOptions{});
}

}  // namespace

int ReadImageToPixelImage(int image, PixelImage* out, const int* rect) {
  if (out == nullptr) return -1;
  ImageRecord* record = GetImageRecord(image, 0);
  if (record == nullptr || record->origin == nullptr) return -1;
  const int left = rect != nullptr ? rect[0] : 0;
  const int top = rect != nullptr ? rect[1] : 0;
  const int right = rect != nullptr ? rect[2] : record->width;
  const int bottom = rect != nullptr ? rect[3] : record->height;
  if (left < 0 || top < 0 || left >= right || top >= bottom || right > record->width || bottom > record->height) {
    return -1;
  }
  std::memset(out, 0, sizeof *out);
  if (CreateArgb8PixelImage(right - left, bottom - top, out) != 0) return -1;

  if (!IsImageInTextures(record)) {
    const MemImageStorage& storage = *record->softwareView.storage;
    const ColorFormat format = FormatWithPalette(storage);
    PixelImage view = {};
    view.format = format;
    view.width = right - left;
    view.height = bottom - top;
    view.pitch = storage.pitch;
    view.pixels = record->softwareView.firstPixel + static_cast<int64_t>(top) * storage.pitch +
                  static_cast<int64_t>(left) * storage.pixelBytes;
    if (CopyInto(out, 0, 0, view) < 0) {
      ReleasePixelImage(out);
      return -1;
    }
    return 0;
  }

  const int count = record->tileEntryCount;
  for (int i = 0; i < count; ++i) {
    // The record is looked up again: nothing here may move it, but a read must not trust
    // a pointer across device calls that could.
    record = GetImageRecord(image, 0);
    if (record == nullptr) break;
    const TileDrawEntry& entry = ImageTileEntries(record)[i];
    const int pieceLeft = left > entry.destX ? left : entry.destX;
    const int pieceTop = top > entry.destY ? top : entry.destY;
    const int pieceRight = right < entry.destX + entry.width ? right : entry.destX + entry.width;
    const int pieceBottom = bottom < entry.destY + entry.height ? bottom : entry.destY + entry.height;
    if (pieceRight <= pieceLeft || pieceBottom <= pieceTop) continue;
    const int tileRect[4] = {pieceLeft - entry.destX + entry.sourceX, pieceTop - entry.destY + entry.sourceY,
                             pieceRight - entry.destX + entry.sourceX, pieceBottom - entry.destY + entry.sourceY};
    const int tileIndex = static_cast<int>(entry.tile - record->origin->tiles);
    PixelImage locked = {};
    if (LockScreenPixels(tileRect, &locked, image, 1, tileIndex) != 0) {
      ReleasePixelImage(out);
      return -1;
    }
    const int copied = CopyInto(out, pieceLeft - left, pieceTop - top, locked);
    UnlockScreenPixels();
    if (copied < 0) {
      ReleasePixelImage(out);
      return -1;
    }
  }
  return 0;
}
