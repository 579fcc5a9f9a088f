#include "engine/graphics/draw2d/screen_copy.h"

#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/image_device_values.h"
#include "engine/graphics/draw2d/pixel_transfer_read.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/draw2d/software_screen.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/pixel_transfer.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/graphics_state.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

int CopySoftware(const ImageRecord* source, const int* rect, int destX, int destY, ImageRecord* dest) {
  const MEMIMG* from = source != nullptr ? &source->softwareView : GetScreenMemImage();
  if (!IsMemImageValid(from) || !IsMemImageValid(&dest->softwareView)) return -1;
  return CopyMemImageRect(&dest->softwareView, from, rect, destX, destY) < 0 ? -1 : 0;
}

int CopyHardware(int sourceValue, const ImageRecord* source, const int* rect, int destX, int destY, int image,
                 const ImageRecord* dest) {
  if (!HasD3DDevice()) return -1;
  const int width = rect[2] - rect[0];
  const int height = rect[3] - rect[1];
  // A render target takes a device copy into its texture, when the place lies within
  // the image's first tile piece.
  const TileDrawEntry* first = dest->tileEntryCount > 0 ? &ImageTileEntries(dest)[0] : nullptr;
  const bool inFirstPiece = first != nullptr && destX >= first->destX && destY >= first->destY &&
                            destX + width <= first->destX + first->width &&
                            destY + height <= first->destY + first->height;
  if (IsImageDrawable(dest) && IsImageInTextures(dest) && inFirstPiece) {
    void* from = source != nullptr                              ? ImageRenderSurface(source)
                 : Graphics().direct3d.subBackBuffer != nullptr ? Graphics().direct3d.subBackBuffer
                                                                : Graphics().direct3d.backBuffer;
    void* to = first->tile->surface;
    if (from == nullptr || to == nullptr) return -1;
    const DeviceRect sourceRect = {rect[0], rect[1], rect[2], rect[3]};
    const int x = first->sourceX + destX - first->destX;
    const int y = first->sourceY + destY - first->destY;
    const DeviceRect destRect = {x, y, x + width, y + height};
    return DeviceStretchRect(from, &sourceRect, to, &destRect, kTextureFilterNone) < 0 ? -1 : 0;
  }
  PixelImage pixels = {};
  if (LockScreenPixels(rect, &pixels, source != nullptr ? sourceValue : kScreenBack, 1, 0) != 0) return -1;
  const int result = TransferPixelImageToImage(image, nullptr, nullptr, nullptr, nullptr, destX, destY, 0, &pixels,
                                               nullptr, 0, 0, 0, 0);
  UnlockScreenPixels();
  return result;
}

}  // namespace

int CopyScreenToImage(int source, int x1, int y1, int x2, int y2, int destX, int destY, int image) {
  ImageRecord* dest = GetImageRecord(image, 0);
  if (dest == nullptr) return -1;
  const ImageRecord* from = IsSpecialScreen(source) ? nullptr : GetImageRecord(source, 0);
  if (HasD3DDevice()) {
    FlushVertexBatch(0);
    EndDeviceScene();
  }
  int screenWidth = 0;
  int screenHeight = 0;
  GetRenderScreenSize(&screenWidth, &screenHeight);
  // The source must hold the rectangle too: a smaller source image would be read past
  // its end.
  int sourceWidth = 0;
  int sourceHeight = 0;
  if (from != nullptr) {
    sourceWidth = from->width;
    sourceHeight = from->height;
  } else {
    GetImageSize(kScreenBack, &sourceWidth, &sourceHeight);
  }
  if (x1 < 0 || y1 < 0 || x1 >= x2 || y1 >= y2 || x2 > screenWidth || y2 > screenHeight || x2 > sourceWidth ||
      y2 > sourceHeight || destX < 0 || destY < 0 || dest->width - destX < x2 - x1 || dest->height - destY < y2 - y1) {
    return -1;
  }
  const int rect[4] = {x1, y1, x2, y2};
  if (!IsHardwarePath()) return CopySoftware(from, rect, destX, destY, dest);
  return CopyHardware(source, from, rect, destX, destY, image, dest);
}

int GrabScreenToImage(int x1, int y1, int x2, int y2, int image) {
  int width = 0;
  int height = 0;
  if (!IsValidImage(image) || GetImageSize(image, &width, &height) != 0) return -1;
  if (width != x2 - x1 || height != y2 - y1) return -1;
  return CopyScreenToImage(GetRenderScreen(), x1, y1, x2, y2, 0, 0, image);
}
