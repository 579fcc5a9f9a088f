#include "engine/graphics/filters/filter_work_images.h"

#include "engine/core/base/handle_manager.h"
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
// A third image of each size, which only ever holds a copy of a blend image: the pair may
// both be in use by the pass that reads it.
int g_blendCopies[kFilterWorkImageCount / 2];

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

namespace {

// One band of a clamped copy along one axis: band 0 the stretch before the rectangle
// [r0, r1), which repeats its first line; band 1 the rectangle itself; band 2 the stretch
// after it up to the target's extent, which repeats its last line. For a tile piece that
// covers [e0, e0 + length) of the image from tile pixel t0 of a texture of the given
// size: where the band lies in the target (from, to) and the texture coordinates it reads
// (a line read at its texel centre for the two stretches). False when the piece gives
// the band nothing.
bool ClampedBand(int band, int e0, int length, int t0, int textureSize, int r0, int r1, int extent, float* target,
                 float* coordinate) {
  const int e1 = e0 + length;
  auto at = [&](float x) { return (t0 + x - e0) / textureSize; };
  if (band == 0 || band == 2) {
    const int line = band == 0 ? r0 : r1 - 1;
    if (line < e0 || line >= e1) return false;
    target[0] = band == 0 ? 0.0f : static_cast<float>(r1);
    target[1] = band == 0 ? static_cast<float>(r0) : static_cast<float>(extent);
    if (target[1] <= target[0]) return false;
    coordinate[0] = coordinate[1] = at(line + 0.5f);
    return true;
  }
  const int lo = r0 > e0 ? r0 : e0;
  const int hi = r1 < e1 ? r1 : e1;
  if (hi <= lo) return false;
  target[0] = static_cast<float>(lo);
  target[1] = static_cast<float>(hi);
  coordinate[0] = at(static_cast<float>(lo));
  coordinate[1] = at(static_cast<float>(hi));
  return true;
}

}  // namespace

int DrawImageClampedInto(int image, const int* rect, int target) {
  const ImageRecord* source = GetImageRecord(image, 0);
  const ImageRecord* to = GetImageRecord(target, 0);
  if (source == nullptr || to == nullptr || !IsImageInTextures(source)) return -1;
  int tw = 0;
  int th = 0;
  GetImageBackingSize(target, &tw, &th);
  void* surface = ImageRenderSurface(to);
  const TileDrawEntry* entries = ImageTileEntries(source);
  for (int i = 0; i < source->tileEntryCount; ++i) {
    const TileDrawEntry& e = entries[i];
    for (int row = 0; row < 3; ++row) {
      float ys[2];
      float vs[2];
      if (!ClampedBand(row, e.destY, e.height, e.sourceY, e.tile->textureHeight, rect[1], rect[3], th, ys, vs)) {
        continue;
      }
      for (int column = 0; column < 3; ++column) {
        float xs[2];
        float us[2];
        if (!ClampedBand(column, e.destX, e.width, e.sourceX, e.tile->textureWidth, rect[0], rect[2], tw, xs, us)) {
          continue;
        }
        const float corners[4] = {xs[0] - 0.5f, ys[0] - 0.5f, xs[1] - 0.5f, ys[1] - 0.5f};
        const float coordinates[4] = {us[0], vs[0], us[1], vs[1]};
        if (DrawTextureCopyQuad(e.tile->texture, surface, corners, coordinates) != 0) return -1;
      }
    }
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
  const int index = which == kFilterWorkBlendCopy ? Log2(size) : 2 * Log2(size) + which;
  const int count = which == kFilterWorkBlendCopy ? kFilterWorkImageCount / 2 : kFilterWorkImageCount;
  if (which < 0 || which > kFilterWorkBlendCopy || index < 0 || index >= count) return 0;
  int& cell = which == kFilterWorkBlendCopy ? g_blendCopies[index] : g_workImages[index];
  if (cell != 0 && IsValidImage(cell)) return cell;
  ImageCreateParams params;
  CaptureImageCreateSettings(&params);
  params.drawable = 1;
  params.drawableAlpha = 1;
  params.alpha = 1;
  // A pass draws into one texture and reads one: the work image is never split by a
  // smaller texture limit in the settings of the moment, and one the device itself can
  // only hold in several textures is of no use.
  params.maxTextureSize = 0;
  int image = CreateImageWithSettings(params, size, size, 0, 0, 0);
  const ImageRecord* record = image >= 0 ? GetImageRecord(image, 0) : nullptr;
  if (image >= 0 && (record == nullptr || (IsImageInTextures(record) && record->origin->tileCount != 1))) {
    DeleteHandle(image);
    image = -1;
  }
  if (image < 0) {
    LogPrintf("作業用描画可能テクスチャの作成に失敗しました Size:%dx%d", size, size);
    cell = 0;
    return 0;
  }
  cell = image;
  return image;
}

void ForgetFilterWorkImages() {
  for (int& image : g_workImages) image = 0;
  for (int& image : g_blendCopies) image = 0;
}

int PrepareFilterBlendImage(ImageFilterContext* context) {
  context->blendCopyWidth = 0;
  context->blendCopyHeight = 0;
  if (!context->blend || !AreShadersUsable()) return 0;
  const ImageRecord* blend = GetImageRecord(context->blendImage, 0);
  if (blend == nullptr || !IsImageInTextures(blend)) return -1;
  if (blend->origin->tileCount == 1) return 0;
  // A pass reads its blend image from one texture: one split over several is copied
  // whole into a work image first.
  const int side = blend->width > blend->height ? blend->width : blend->height;
  const int copy = GetFilterWorkImage(FilterPowerOfTwo(side), kFilterWorkBlendCopy);
  if (copy == 0 || DrawImageTilesInto(context->blendImage, copy) != 0) return -1;
  context->blendCopyWidth = blend->width;
  context->blendCopyHeight = blend->height;
  context->blendImage = copy;
  return 0;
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
  // A pass that reads beyond its rectangle must find the rectangle's edges repeated
  // there, as the software path does; the texture's own edge repeats them only where the
  // rectangle is the whole texture.
  int fromWidth = 0;
  int fromHeight = 0;
  GetImageBackingSize(context->source, &fromWidth, &fromHeight);
  const bool wholeRectangle = IsWholeTexture(from) && context->sourceLeft == 0 && context->sourceTop == 0 &&
                              context->sourceRight == fromWidth && context->sourceBottom == fromHeight;
  const bool clampedCopy = context->pass == 0 && context->readsBeyondRectangle && !wholeRectangle;
  const bool copySource = context->pass == 0 && (!IsWholeTexture(from) || clampedCopy);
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
    if (clampedCopy) {
      const int rect[4] = {context->sourceLeft, context->sourceTop, context->sourceRight, context->sourceBottom};
      if (DrawImageClampedInto(context->source, rect, copy) != 0) return -1;
    } else if (DrawImageTilesInto(context->source, copy) != 0) {
      return -1;
    }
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
