#include "engine/graphics/filters/filter_work_images.h"

#include "engine/core/base/log.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/image_device_values.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/filters/filter_context.h"
#include "engine/graphics/filters/filter_pass.h"
#include "engine/graphics/images/image_create_params.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/pixel_transfer.h"
#include "engine/graphics/render_state/device_state_setters.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/shaders/shader_builtin.h"
#include "engine/graphics/state/direct3d_values.h"

namespace {

int g_workImages[kFilterWorkImageCount];

int Log2(int size) {
  int n = 0;
  while ((1 << n) < size) ++n;
  return n;
}

// One texture holds the whole image, from its top-left corner.
bool IsWholeTexture(const ImageRecord* record) {
  return IsImageInTextures(record) && record->origin->tileCount == 1 && record->originX == 0 && record->originY == 0;
}

bool CanDrawInto(const ImageRecord* record) {
  return IsImageInTextures(record) && IsImageDrawable(record) && record->origin->tileCount == 1;
}

}  // namespace

int DrawImageTilesInto(int image, int target) {
  const ImageRecord* source = GetImageRecord(image, 0);
  const ImageRecord* to = GetImageRecord(target, 0);
  if (source == nullptr || to == nullptr || !IsImageInTextures(source)) return -1;
  void* surface = ImageRenderSurface(to);
  const TileDrawEntry* entries = ImageTileEntries(source);
  for (int i = 0; i < source->tileEntryCount; ++i) {
    const TileDrawEntry& e = entries[i];
    const TileCorner& a = e.corners[kCornerTopLeft];
    const TileCorner& b = e.corners[kCornerBottomRight];
    const float corners[4] = {a.x + to->originX - 0.5f, a.y + to->originY - 0.5f, b.x + to->originX - 0.5f,
                              b.y + to->originY - 0.5f};
    const float coordinates[4] = {a.u, a.v, b.u, b.v};
    if (DrawTextureCopyQuad(e.tile->texture, surface, corners, coordinates) != 0) return -1;
  }
  FlushVertexBatch(0);
  return 0;
}

int FilterPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

int GetFilterWorkImage(int size, int which) {
  const int index = 2 * Log2(size) + which;
  if (index < 0 || index >= kFilterWorkImageCount) return 0;
  if (g_workImages[index] != 0 && IsValidImage(g_workImages[index])) return g_workImages[index];
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  params.drawable = 1;
  params.drawableAlpha = 1;
  params.alpha = 1;
  const int image = CreateImageWithSettings(params, size, size, 0, 0, 0);
  if (image < 0) {
    LogPrintf("作業用描画可能テクスチャの作成に失敗しました Size:%dx%d", size, size);
    g_workImages[index] = 0;
    return 0;
  }
  g_workImages[index] = image;
  return image;
}

void ForgetFilterWorkImages() {
  for (int& image : g_workImages) image = 0;
}

int PrepareFilterWorkImages(ImageFilterContext* context, int passCount, int needsWorkImage, int* source,
                            int* destination) {
  const ImageRecord* from = GetImageRecord(context->source, 0);
  const ImageRecord* to = GetImageRecord(context->destination, 0);
  if (from == nullptr || to == nullptr) return -1;
  *source = context->source;
  *destination = context->destination;
  if (!AreShadersUsable()) return 0;

  const int width = context->outputWidth;
  const int height = context->outputHeight;
  const bool workTarget = (needsWorkImage && context->source == context->destination) || !CanDrawInto(to);
  const bool alternate = needsWorkImage && (context->pass % 2) == (passCount % 2);
  const bool copySource = context->pass == 0 && !IsWholeTexture(from);
  int firstTaken = 0;
  if (workTarget || alternate) {
    int side = from->width > from->height ? from->width : from->height;
    if (!copySource) {
      int w = 0;
      int h = 0;
      GetImageBackingSize(context->source, &w, &h);
      side = w > h ? w : h;
    }
    // The pass draws at the destination place: the work image must reach it.
    if (context->destinationX + width > side) side = context->destinationX + width;
    if (context->destinationY + height > side) side = context->destinationY + height;
    const int work = GetFilterWorkImage(FilterPowerOfTwo(side), alternate ? 0 : 1);
    if (work == 0) return -1;
    *destination = work;
    firstTaken = alternate ? 1 : 0;
  }
  if (copySource) {
    const int side = from->width > from->height ? from->width : from->height;
    const int copy = GetFilterWorkImage(FilterPowerOfTwo(side), firstTaken ? 1 : 0);
    if (copy == 0) return -1;
    if (DrawImageTilesInto(context->source, copy) != 0) return -1;
    *source = copy;
  }
  return 0;
}

int CopyFilterResult(const ImageFilterContext* context, int lastDestination, int destination) {
  if (!AreShadersUsable() || lastDestination == destination) return 0;
  const ImageRecord* from = GetImageRecord(lastDestination, 0);
  const ImageRecord* to = GetImageRecord(destination, 0);
  if (from == nullptr || to == nullptr) return -1;
  const int x = context->destinationX;
  const int y = context->destinationY;
  const int w = context->outputWidth;
  const int h = context->outputHeight;
  // A drawable destination takes a device copy within its first piece; any other the
  // pixels read back and written.
  const TileDrawEntry* first = to->tileEntryCount > 0 ? &ImageTileEntries(to)[0] : nullptr;
  if (first != nullptr && CanDrawInto(to) && x + w <= first->destX + first->width &&
      y + h <= first->destY + first->height) {
    const DeviceRect sourceRect = {x, y, x + w, y + h};
    const int tx = first->sourceX + x - first->destX;
    const int ty = first->sourceY + y - first->destY;
    const DeviceRect destRect = {tx, ty, tx + w, ty + h};
    if (DeviceStretchRect(ImageRenderSurface(from), &sourceRect, first->tile->surface, &destRect, kTextureFilterNone) >=
        0) {
      return 0;
    }
  }
  PixelImage pixels = {};
  const int rect[4] = {x, y, x + w, y + h};
  if (ReadImageToPixelImage(lastDestination, &pixels, rect) != 0) return -1;
  const int written =
      TransferPixelImageToImage(destination, nullptr, nullptr, nullptr, nullptr, x, y, 0, &pixels, nullptr, 0, 0, 0, 0);
  ReleasePixelImage(&pixels);
  return written != 0 ? -1 : 0;
}

int PrepareFilterImages(ImageFilterContext* context, int keepDestination, int width, int height) {
  if (width < 0) width = context->sourceRight - context->sourceLeft;
  if (height < 0) height = context->sourceBottom - context->sourceTop;
  context->outputWidth = width;
  context->outputHeight = height;
  context->sourcePixels = PixelImage{};
  context->blendPixels = PixelImage{};
  context->destinationPixels = PixelImage{};
  const int rect[4] = {context->sourceLeft, context->sourceTop, context->sourceRight, context->sourceBottom};
  bool ok = ReadImageToPixelImage(context->source, &context->sourcePixels, rect) == 0;
  if (ok && context->blend) {
    // The blend image is read where the shader path reads it when a place is given.
    const int bx = context->blendPositionUsed ? context->blendX : context->sourceLeft;
    const int by = context->blendPositionUsed ? context->blendY : context->sourceTop;
    const int blendRect[4] = {bx, by, bx + rect[2] - rect[0], by + rect[3] - rect[1]};
    ok = ReadImageToPixelImage(context->blendImage, &context->blendPixels, blendRect) == 0;
  }
  if (ok && keepDestination) {
    const int destRect[4] = {context->destinationX, context->destinationY, context->destinationX + width,
                             context->destinationY + height};
    ok = ReadImageToPixelImage(context->destination, &context->destinationPixels, destRect) == 0;
  } else if (ok) {
    ok = CreateArgb8PixelImage(width, height, &context->destinationPixels) == 0;
  }
  if (!ok) {
    ReleasePixelImage(&context->sourcePixels);
    ReleasePixelImage(&context->blendPixels);
    ReleasePixelImage(&context->destinationPixels);
    return -1;
  }
  return 0;
}

int ReleaseFilterWorkImages(ImageFilterContext* context) {
  ReleasePixelImage(&context->sourcePixels);
  ReleasePixelImage(&context->blendPixels);
  int result = 0;
  if (context->destinationPixels.pixels != nullptr) {
    const int rect[4] = {0, 0, context->outputWidth, context->outputHeight};
    result = TransferPixelImageToImage(context->destination, nullptr, nullptr, nullptr, rect, context->destinationX,
                                       context->destinationY, 0, &context->destinationPixels, nullptr, 0, 0, 0, 0);
  }
  ReleasePixelImage(&context->destinationPixels);
  return result;
}
