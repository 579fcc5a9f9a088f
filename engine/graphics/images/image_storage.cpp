#include "engine/graphics/images/image_storage.h"

#include <cstdint>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/image_device_values.h"
#include "engine/graphics/device/main_thread_forwarders.h"
#include "engine/graphics/device/texture_formats.h"
#include "engine/graphics/images/texture_tile_formats.h"
#include "engine/graphics/images/texture_tile_plan.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/media/pixel/color_format.h"

namespace {

int CeilDivide(int a, int b) { return (a + b - 1) / b; }

// The tiles of a width x height origin, row by row; square-only devices get square
// tiles of each tile's shorter side in its place. With tiles null only counted; tiles
// that would lie wholly outside the origin are left out.
int LayOutTiles(const int* widths, int columns, const int* heights, int rows, int width, int height, bool squareOnly,
                ImageTile* tiles) {
  int count = 0;
  auto put = [&](int x, int y, int w, int h) {
    if (x >= width || y >= height) return;
    if (tiles != nullptr) {
      ImageTile& tile = tiles[count];
      tile = ImageTile{};
      tile.x = x;
      tile.y = y;
      tile.textureWidth = w;
      tile.textureHeight = h;
      tile.usedWidth = w < width - x ? w : width - x;
      tile.usedHeight = h < height - y ? h : height - y;
    }
    ++count;
  };
  int y = 0;
  for (int row = 0; row < rows; ++row) {
    int x = 0;
    for (int column = 0; column < columns; ++column) {
      const int w = widths[column];
      const int h = heights[row];
      if (!squareOnly || w == h) {
        put(x, y, w, h);
      } else {
        const int side = w < h ? w : h;
        const int pieces = CeilDivide(w > h ? w : h, side);
        for (int i = 0; i < pieces; ++i) put(w > h ? x + i * side : x, w > h ? y : y + i * side, side, side);
      }
      x += w;
    }
    y += heights[row];
  }
  return count;
}

// Allocates an origin with room for tileCount tiles behind it.
ImageOrigin* AllocateOrigin(int tileCount) {
  const size_t bytes = sizeof(ImageOrigin) + static_cast<size_t>(tileCount) * sizeof(ImageTile);
  ImageOrigin* origin = static_cast<ImageOrigin*>(MemAllocZero(bytes, __FILE__, __LINE__));
  if (origin == nullptr) {
    LogWrite("グラフィックのオリジナル画像データ保存用メモリの確保に失敗しました\n");
    return nullptr;
  }
  origin->tileCount = tileCount;
  origin->tiles = tileCount > 0 ? reinterpret_cast<ImageTile*>(origin + 1) : nullptr;
  return origin;
}

// The hardware origin's tiles, planned per side with the settings' maximum.
ImageOrigin* MakeHardwareOrigin(const ImageCreateParams& params, const TextureFormatRequest& request, int width,
                                int height) {
  int widths[kMaxTilesPerSide];
  int heights[kMaxTilesPerSide];
  const int powerOfTwo = request.drawable ? 0 : 1;
  const int columns = PlanTextureTiles(params.maxTextureSize, width, widths, 1, powerOfTwo);
  const int rows = PlanTextureTiles(params.maxTextureSize, height, heights, 1, powerOfTwo);
  if (columns <= 0 || rows <= 0) {
    LogPrintf("テクスチャの分割ができませんでした %d x %d", width, height);
    return nullptr;
  }
  const bool squareOnly = (Graphics().capabilities.caps.textureCaps & kPTextureCapsSquareOnly) != 0;
  const int count = LayOutTiles(widths, columns, heights, rows, width, height, squareOnly, nullptr);
  ImageOrigin* origin = AllocateOrigin(count);
  if (origin != nullptr) LayOutTiles(widths, columns, heights, rows, width, height, squareOnly, origin->tiles);
  return origin;
}

int MakeSoftwarePixels(ImageOrigin* origin, const ImageCreateParams& params) {
  const TextureFormatRequest& request = origin->request;
  if (request.blendImage) {
    if (CreateMemImage(&origin->pixels, origin->width, origin->height, -1, 0, kMemImageGray8, 0, 0, nullptr) != 0) {
      LogWrite("ブレンド画像用メモリイメージの作成に失敗しました\n");
      return -1;
    }
    FillMemImageRaw(&origin->pixels, nullptr, 0);
    return 0;
  }
  const bool is16 = request.colorBits == 16;
  origin->format = is16 ? (request.alpha ? kSoftwareFormat16Alpha : kSoftwareFormat16)
                        : (request.alpha ? kSoftwareFormat32Alpha : kSoftwareFormat32);
  const int colorType = is16 ? kMemImageRgb565 : kMemImageXrgb8;
  uint32_t transparent = 0xFFFF;
  if (!request.palette) {
    const ColorFormat* format = GetMemImageColorFormat(colorType, request.alpha, 0);
    const uint32_t key = params.transparentColor;
    transparent = PackColorForFormat(format, (key >> 16) & 0xFF, (key >> 8) & 0xFF, key & 0xFF, 255);
  }
  if (CreateMemImage(&origin->pixels, origin->width, origin->height, -1, transparent, colorType, request.palette,
                     request.alpha, nullptr) != 0) {
    LogWrite("メモリイメージの作成に失敗しました\n");
    return -1;
  }
  // A new picture starts black rather than with whatever the heap held.
  FillMemImageRaw(&origin->pixels, nullptr, 0);
  return 0;
}

int Fail(int image) {
  DiscardFailedImage(image);
  return -1;
}

}  // namespace

int CreateImageStorage(const ImageCreateParams& params, int image, int width, int height, int, int alpha, int palette,
                       int dxtType, int mipLevels, int loaderFlag) {
  ImageRecord* record = GetImageRecord(image, 1);
  if (record == nullptr) return -1;
  if (width <= 0 || height <= 0) {
    LogPrintf("グラフィックの大きさが不正です %d x %d", width, height);
    return Fail(image);
  }
  TextureFormatRequest request;
  FillTextureFormatRequest(mipLevels, &request, params, width, height, alpha, palette, dxtType);

  ImageOrigin* origin = request.hardware ? MakeHardwareOrigin(params, request, width, height) : AllocateOrigin(0);
  if (origin == nullptr) return Fail(image);
  origin->refCount = 1;
  origin->request = request;
  origin->transparentColor = params.transparentColor & 0xFFFFFF;
  origin->width = width;
  origin->height = height;

  ReleaseImageOrigin(record->origin);
  if (IsMemImageValid(&record->softwareView)) ReleaseMemImage(&record->softwareView);
  record->origin = origin;
  record->originX = 0;
  record->originY = 0;
  record->width = width;
  record->height = height;
  record->tileEntryCount = 0;

  if (request.hardware) {
    origin->format = GetTextureFormatIndex(request);
    origin->levelCount = request.dxtType != 0 || request.mipLevels == 0 ? 1 : request.mipLevels;
    origin->depth = request.drawable && params.depth ? 1 : 0;
    if (CreateImageTextures(origin, loaderFlag) != 0) return Fail(image);
  } else if (MakeSoftwarePixels(origin, params) != 0) {
    return Fail(image);
  }
  if (BuildImageDrawInfo(image, loaderFlag) != 0) return Fail(image);
  return 0;
}

int CreateImageTextures(ImageOrigin* origin, int loaderFlag) {
  if (origin == nullptr) return -1;
  if (!origin->request.hardware) return 0;
  if (!HasD3DDevice()) return -1;
  const uint32_t format =
      origin->format >= 0 && origin->format < kTextureFormatCount ? Graphics().textureFormats[origin->format] : 0;
  if (format == 0) {
    LogWrite("指定のフォーマットで作成できるテクスチャフォーマットがありませんでした\n");
    return -1;
  }
  const void* loader = LoaderContextOf(loaderFlag);
  TextureFormatRequest& request = origin->request;
  if (HasDirect3DEx()) request.managedPool = 0;  // an Ex device has no managed pool
  const bool drawable = request.drawable != 0;
  const uint32_t samples = request.multisampleType;
  const uint32_t quality = request.multisampleQuality;

  for (int i = 0; i < origin->tileCount; ++i) {
    ImageTile& tile = origin->tiles[i];
    const uint32_t w = static_cast<uint32_t>(tile.textureWidth);
    const uint32_t h = static_cast<uint32_t>(tile.textureHeight);
    if (drawable && samples != 0 && tile.renderSurface == nullptr) {
      if (DeviceCreateRenderTargetOnMainThread(w, h, format, samples, quality, 0, &tile.renderSurface, loader) < 0 ||
          tile.renderSurface == nullptr) {
        tile.renderSurface = nullptr;
        LogWrite("書き込み専用サーフェスの作成に失敗しました\n");
        return -1;
      }
    }
    // The main depth buffer is never multisampled, so a multisampled tile cannot share it.
    const bool ownDepth = drawable && (origin->depth || samples != 0);
    if (ownDepth && tile.depthSurface == nullptr) {
      if (DeviceCreateDepthStencilSurfaceOnMainThread(w, h, kFmtD16, samples, quality, 0, &tile.depthSurface, loader) <
              0 ||
          tile.depthSurface == nullptr) {
        tile.depthSurface = nullptr;
        LogWrite("書き込み専用マルチサンプル深度サーフェスの作成に失敗しました\n");
        return -1;
      }
    } else if (!ownDepth && tile.depthSurface != nullptr) {
      ReleaseComObjectOnMainThread(tile.depthSurface, loader);
      tile.depthSurface = nullptr;
    }
    if (tile.texture != nullptr) continue;
    const uint32_t usage = drawable ? static_cast<uint32_t>(kUsageRenderTarget) : 0u;
    const uint32_t pool =
        request.managedPool && !drawable ? static_cast<uint32_t>(kPoolManaged) : static_cast<uint32_t>(kPoolDefault);
    if (DeviceCreateTextureOnMainThread(w, h, static_cast<uint32_t>(origin->levelCount), usage, format, pool,
                                        &tile.texture, loader) < 0 ||
        tile.texture == nullptr) {
      tile.texture = nullptr;
      LogWrite("テクスチャの作成に失敗しました\n");
      return -1;
    }
    if (TextureGetSurfaceLevelOnMainThread(tile.texture, 0, &tile.surface, loader) < 0 || tile.surface == nullptr) {
      tile.surface = nullptr;
      LogWrite("テクスチャのサーフェスアドレスの取得に失敗しました\n");
      return -1;
    }
    if (drawable) DeviceColorFillOnMainThread(tile.surface, nullptr, 0, loader);
  }
  return 0;
}

void ReleaseImageTextures(ImageOrigin* origin) {
  if (origin == nullptr || !origin->request.hardware) return;
  for (int i = 0; i < origin->tileCount; ++i) {
    ImageTile& tile = origin->tiles[i];
    ReleaseAndClear(&tile.surface);
    ReleaseAndClear(&tile.renderSurface);
    ReleaseAndClear(&tile.depthSurface);
    ReleaseAndClear(&tile.texture);
  }
}

namespace {

// Along one axis, the part of a tile (start, used length) that the span (at, length) of
// the origin covers: where it lands in the span, where it starts in the tile, its length.
void AxisPiece(int at, int length, int tileStart, int tileUsed, int* dest, int* source, int* pieceLength) {
  if (at < tileStart) {
    *dest = tileStart - at;
    *source = 0;
    const int rest = at + length - tileStart;
    *pieceLength = tileUsed < rest ? tileUsed : rest;
  } else {
    *dest = 0;
    *source = at - tileStart;
    const int end = at + length < tileStart + tileUsed ? at + length : tileStart + tileUsed;
    *pieceLength = end - at;
  }
}

// The piece of one tile that the rectangle (x, y, width, height) of the origin covers.
bool PieceOf(const ImageTile& tile, int x, int y, int width, int height, TileDrawEntry* entry) {
  int destX, sourceX, pieceWidth;
  AxisPiece(x, width, tile.x, tile.usedWidth, &destX, &sourceX, &pieceWidth);
  int destY, sourceY, pieceHeight;
  AxisPiece(y, height, tile.y, tile.usedHeight, &destY, &sourceY, &pieceHeight);
  if (pieceWidth <= 0 || pieceHeight <= 0) return false;
  if (entry == nullptr) return true;
  entry->destX = destX;
  entry->destY = destY;
  entry->sourceX = sourceX;
  entry->sourceY = sourceY;
  entry->width = pieceWidth;
  entry->height = pieceHeight;
  const float tw = static_cast<float>(tile.textureWidth);
  const float th = static_cast<float>(tile.textureHeight);
  for (int corner = 0; corner < 4; ++corner) {
    const int right = corner & 1;
    const int bottom = corner >> 1;
    TileCorner& c = entry->corners[corner];
    const int cx = destX + right * pieceWidth;
    const int cy = destY + bottom * pieceHeight;
    c.x = static_cast<float>(cx);
    c.y = static_cast<float>(cy);
    c.u = static_cast<float>(sourceX + right * pieceWidth) / tw;
    c.v = static_cast<float>(sourceY + bottom * pieceHeight) / th;
    // On or above the anti-diagonal: cy <= height - cx * height / width.
    const int64_t lhs = static_cast<int64_t>(cy) * width + static_cast<int64_t>(cx) * height;
    entry->upperTriangle[corner] = lhs <= static_cast<int64_t>(height) * width ? 1 : 0;
  }
  entry->tile = const_cast<ImageTile*>(&tile);
  return true;
}

}  // namespace

int BuildImageDrawInfo(int image, int loaderFlag) {
  ImageRecord* record = GetImageRecord(image, loaderFlag);
  if (record == nullptr || record->origin == nullptr) return -1;
  ImageOrigin* origin = record->origin;
  if (!origin->request.hardware) {
    if (IsMemImageValid(&record->softwareView)) ReleaseMemImage(&record->softwareView);
    MakeSubMemImage(&record->softwareView, &origin->pixels, record->originX, record->originY, record->width,
                    record->height);
    return IsMemImageValid(&record->softwareView) ? 0 : -1;
  }

  int count = 0;
  for (int i = 0; i < origin->tileCount; ++i) {
    if (PieceOf(origin->tiles[i], record->originX, record->originY, record->width, record->height, nullptr)) ++count;
  }
  if (count == 0) {
    record->tileEntryCount = 0;
    LogWrite("テクスチャ描画情報の作成に失敗しました\n");
    return -1;
  }
  if (count > record->tileEntryRoom) {
    if (HandleResize(image, static_cast<int>(ImageRecordSize(count))) != 0) {
      LogWrite("画像描画情報格納用メモリの確保に失敗しました\n");
      return -1;
    }
    record = GetImageRecord(image, loaderFlag);
    record->tileEntryRoom = count;
  }
  TileDrawEntry* entries = ImageTileEntries(record);
  int n = 0;
  for (int i = 0; i < origin->tileCount; ++i) {
    if (PieceOf(origin->tiles[i], record->originX, record->originY, record->width, record->height, &entries[n])) ++n;
  }
  record->tileEntryCount = n;
  return 0;
}

int HasSeparateDrawSurface(int image) {
  const ImageRecord* record = GetImageRecord(image, 0);
  return record != nullptr && IsImageInTextures(record) && record->origin->request.multisampleType != 0 ? 1 : 0;
}
