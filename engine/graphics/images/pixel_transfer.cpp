#include "engine/graphics/images/pixel_transfer.h"

#include <cstring>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/main_thread_forwarders.h"
#include "engine/graphics/device/staging_pool.h"
#include "engine/graphics/device/texture_formats.h"
#include "engine/graphics/images/texture_tile_formats.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/media/pixel/color_format.h"
#include "engine/media/pixel/image_transform.h"
#include "engine/media/pixel/pixel_convert.h"
#include "engine/media/pixel/pixel_image.h"

namespace {

PixelBufferView ViewOf(const PixelImage& picture) {
  return PixelBufferView{const_cast<uint8_t*>(picture.pixels), picture.pitch, &picture.format};
}

// Whether a plain picture's rows hold its width, so that its pixels can be read safely.
bool RowsFit(const PixelImage& picture) {
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) return false;
  if (picture.format.kind != kColorFormatPlain) return true;
  return picture.pitch > 0 && static_cast<int64_t>(picture.pitch) >= int64_t{picture.width} * picture.format.pixelBytes;
}

// The pictures of one transfer, with DXT sources decoded where the target needs plain
// pixels; what was made here is released with it.
struct TransferPictures {
  PixelImage color = {};
  PixelImage alpha = {};
  bool hasAlpha = false;
  bool releaseColor = false;
  bool releaseAlpha = false;
  ~TransferPictures() {
    if (releaseColor) ReleasePixelImage(&color);
    if (releaseAlpha) ReleasePixelImage(&alpha);
  }
};

// Replaces a DXT picture held in `picture` by a decoded copy owned by the transfer; the
// caller's blocks are left as they were (the decoder frees what it decodes).
int Decompress(PixelImage* picture, bool* release) {
  if (picture->format.kind == kColorFormatPlain) return 0;
  PixelImage copy = *picture;
  if (!*release) {
    const int64_t bytes = GetPixelImageDataSize(picture);
    copy.pixels = bytes > 0 ? static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(bytes), __FILE__, __LINE__)) : nullptr;
    if (copy.pixels == nullptr) {
      LogWrite("標準イメージ用のメモリ確保に失敗しました\n");
      return -1;
    }
    std::memcpy(copy.pixels, picture->pixels, static_cast<size_t>(bytes));
  }
  if (DecompressDxtPixelImage(&copy) != 0) {
    if (!*release) MemFree(copy.pixels);
    LogWrite("標準イメージ用のメモリ確保に失敗しました\n");
    return -1;
  }
  *picture = copy;
  picture->mipCount = 0;
  *release = true;
  return 0;
}

uint32_t TileFormatOf(const ImageOrigin& origin) {
  return origin.format >= 0 && origin.format < kTextureFormatCount ? Graphics().textureFormats[origin.format] : 0;
}

// A region of the destination (image or origin pixels) that one tile holds, and where it
// starts in the tile.
struct TileRegion {
  int x, y, width, height;
  int tileX, tileY;
  ImageTile* tile;
};

int RegionCount(const ImageRecord* record, bool originCoords) {
  return originCoords ? record->origin->tileCount : record->tileEntryCount;
}

TileRegion RegionAt(ImageRecord* record, bool originCoords, int i) {
  if (originCoords) {
    ImageTile& t = record->origin->tiles[i];
    return TileRegion{t.x, t.y, t.usedWidth, t.usedHeight, 0, 0, &t};
  }
  const TileDrawEntry& e = ImageTileEntries(record)[i];
  return TileRegion{e.destX, e.destY, e.width, e.height, e.sourceX, e.sourceY, e.tile};
}

// The intersection of a region with the destination block (x, y, w, h): the piece in tile
// pixels and the picture position it starts from.
bool Intersect(const TileRegion& region, int x, int y, int w, int h, int sourceX, int sourceY, DeviceRect* piece,
               int* pieceSourceX, int* pieceSourceY) {
  const int left = x > region.x ? x : region.x;
  const int top = y > region.y ? y : region.y;
  const int right = x + w < region.x + region.width ? x + w : region.x + region.width;
  const int bottom = y + h < region.y + region.height ? y + h : region.y + region.height;
  if (right <= left || bottom <= top) return false;
  *piece = DeviceRect{left - region.x + region.tileX, top - region.y + region.tileY, right - region.x + region.tileX,
                      bottom - region.y + region.tileY};
  *pieceSourceX = sourceX + (left - x);
  *pieceSourceY = sourceY + (top - y);
  return true;
}

int TransferToMemImage(ImageRecord* record, const TransferPictures& p, const ClippedBlockCopy& c, bool originCoords,
                       int colorKey) {
  ImageOrigin* origin = record->origin;
  const int dx = c.toX + (originCoords ? 0 : record->originX);
  const int dy = c.toY + (originCoords ? 0 : record->originY);
  const int result =
      TransferPixelImageToMemImage(&p.color, p.hasAlpha ? &p.alpha : nullptr, &origin->pixels, c.from.left, c.from.top,
                                   c.from.right - c.from.left, c.from.bottom - c.from.top, dx, dy, colorKey);
  if (result < 0) {
    LogWrite("メモリイメージへの画像の転送に失敗しました\n");
    return -1;
  }
  MemImageStorage* storage = origin->pixels.storage;
  if (storage->paletteFlag) {
    // The colour key names a colour; a paletted picture keys the entry that holds it.
    storage->transparentColor = 0;
    const auto* entries = static_cast<const uint8_t*>(storage->palette);
    const uint32_t key = origin->transparentColor;
    for (int i = 0; i < 256; ++i) {
      uint32_t value;
      if (storage->colorType == kMemImageRgb565) {
        uint16_t word;
        std::memcpy(&word, entries + 2 * i, sizeof word);
        const uint32_t r = (word >> 11) & 0x1F, g = (word >> 5) & 0x3F, b = word & 0x1F;
        value = ((r * 255 / 31) << 16) | ((g * 255 / 63) << 8) | (b * 255 / 31);
      } else {
        std::memcpy(&value, entries + 4 * i, sizeof value);
        value &= 0xFFFFFF;
      }
      if (value == key) {
        storage->transparentColor = static_cast<uint32_t>(i);
        break;
      }
    }
  }
  return 0;
}

// Drawable tiles: the block converted once into a system-memory surface, then copied
// into each tile it covers by the device.
int TransferToDrawableTiles(ImageRecord* record, const TransferPictures& p, const ClippedBlockCopy& c,
                            bool originCoords, const PixelConvertOptions& options, int loaderFlag) {
  const void* loader = LoaderContextOf(loaderFlag);
  const uint32_t d3dFormat = TileFormatOf(*record->origin);
  const ColorFormat* format = GetColorFormatForD3DFormat(d3dFormat);
  const int w = c.from.right - c.from.left;
  const int h = c.from.bottom - c.from.top;
  void* surface = nullptr;
  if (format == nullptr ||
      DeviceCreateOffscreenPlainSurfaceOnMainThread(static_cast<uint32_t>(w), static_cast<uint32_t>(h), d3dFormat,
                                                    kPoolSystemMem, &surface, loader) < 0 ||
      surface == nullptr) {
    LogWrite("画像転送用のシステムメモリテクスチャの作成に失敗しました\n");
    return -1;
  }
  int result = 0;
  DeviceLockedRect locked = {};
  if (SurfaceLockRectOnMainThread(surface, &locked, nullptr, 0, loader) < 0) {
    LogWrite("テクスチャのロックに失敗しました\n");
    result = -1;
  } else {
    const PixelBufferView alphaView = ViewOf(p.alpha);
    const int converted = BlitPixelImageConvert(PixelBufferView{locked.bits, locked.pitch, format}, ViewOf(p.color),
                                                p.hasAlpha ? &alphaView : nullptr, 0, 0, c.from, options);
    SurfaceUnlockRectOnMainThread(surface, loader);
    if (converted < 0) {
      LogWrite("画像の形式をテクスチャの形式に変換できませんでした\n");
      result = -1;
    }
  }
  const int n = result == 0 ? RegionCount(record, originCoords) : 0;
  for (int i = 0; i < n && result == 0; ++i) {
    const TileRegion region = RegionAt(record, originCoords, i);
    DeviceRect piece;
    int sx = 0;
    int sy = 0;
    if (!Intersect(region, c.toX, c.toY, w, h, 0, 0, &piece, &sx, &sy)) continue;
    const DeviceRect from = {sx, sy, sx + piece.right - piece.left, sy + piece.bottom - piece.top};
    const int32_t point[2] = {piece.left, piece.top};
    ImageTile& tile = *region.tile;
    if (DeviceUpdateSurfaceOnMainThread(surface, &from, tile.surface, point, loader) < 0 ||
        (originCoords && tile.renderSurface != nullptr &&
         DeviceUpdateSurfaceOnMainThread(surface, &from, tile.renderSurface, point, loader) < 0)) {
      LogWrite("描画可能テクスチャへの画像の転送に失敗しました\n");
      result = -1;
    }
  }
  ReleaseComObjectOnMainThread(surface, loader);
  return result;
}

// A staging texture of the tile's shape: a loader thread waits while every one is busy
// (until quit); the main thread never has to.
int TakeStagingTexture(const ImageTile& tile, int levels, int format, int loaderFlag, int mayWait) {
  for (;;) {
    const int slot = CreateMemoryTexture(tile.textureWidth, tile.textureHeight, levels, format, loaderFlag, mayWait);
    if (slot != kStagingAllBusy) return slot;
    if (!loaderFlag) {
      LogWrite("転送用のメモリテクスチャがすべて使用中です\n");
      return -1;
    }
    if (IsQuitting()) return -1;
    GetGraphicsSystemCalls()->sleepMilliseconds(1);
  }
}

// Moves the written piece (and its repeated edge) of a staging texture into the tile.
int CopyStagingPiece(void* staging, ImageTile& tile, const DeviceRect& piece, int levels, int loaderFlag) {
  const void* loader = LoaderContextOf(loaderFlag);
  if (levels > 1) return DeviceUpdateTextureOnMainThread(staging, tile.texture, loader);
  // Only the piece: the rest of a pooled staging texture holds other uploads' pixels.
  DeviceRect rect = piece;
  if (rect.right == tile.usedWidth && tile.textureWidth > tile.usedWidth) ++rect.right;
  if (rect.bottom == tile.usedHeight && tile.textureHeight > tile.usedHeight) ++rect.bottom;
  void* level0 = nullptr;
  if (TextureGetSurfaceLevelOnMainThread(staging, 0, &level0, loader) < 0 || level0 == nullptr) return -1;
  const int32_t point[2] = {rect.left, rect.top};
  const int32_t result = DeviceUpdateSurfaceOnMainThread(level0, &rect, tile.surface, point, loader);
  ReleaseComObjectOnMainThread(level0, loader);
  return result;
}

// The rectangle of the tile that a piece locks: the piece, and the column right of it and
// the row below it where the picture ends short of the texture (they repeat its edge).
DeviceRect PieceLockRect(const ImageTile& tile, const DeviceRect& piece, bool* extraColumn, bool* extraRow) {
  *extraColumn = piece.right == tile.usedWidth && tile.textureWidth > tile.usedWidth;
  *extraRow = piece.bottom == tile.usedHeight && tile.textureHeight > tile.usedHeight;
  return DeviceRect{piece.left, piece.top, piece.right + (*extraColumn ? 1 : 0), piece.bottom + (*extraRow ? 1 : 0)};
}

// The picture block converted into a locked piece (PieceLockRect), the edge repeated. 0,
// or -1 (logged) when the picture cannot go into the format.
int FillLockedPiece(const DeviceLockedRect& locked, const ColorFormat& format, const DeviceRect& piece,
                    const PixelImage& color, const PixelImage* alpha, int sourceX, int sourceY,
                    const PixelConvertOptions& options, bool extraColumn, bool extraRow) {
  const int w = piece.right - piece.left;
  const int h = piece.bottom - piece.top;
  const PixelBufferView alphaView = alpha != nullptr ? ViewOf(*alpha) : PixelBufferView{};
  const PixelRect from = {sourceX, sourceY, sourceX + w, sourceY + h};
  const int converted = BlitPixelImageConvert(PixelBufferView{locked.bits, locked.pitch, &format}, ViewOf(color),
                                              alpha != nullptr ? &alphaView : nullptr, 0, 0, from, options);
  if (converted < 0) {
    LogWrite("画像の形式をテクスチャの形式に変換できませんでした\n");
    return -1;
  }
  uint8_t* bits = static_cast<uint8_t*>(locked.bits);
  const int bytes = format.pixelBytes;
  if (extraColumn) {
    for (int y = 0; y < h; ++y) {
      uint8_t* row = bits + int64_t{y} * locked.pitch;
      std::memcpy(row + int64_t{w} * bytes, row + int64_t{w - 1} * bytes, static_cast<size_t>(bytes));
    }
  }
  if (extraRow) {
    // The row below takes the last row, its extra column (the corner) included.
    const int rowBytes = (w + (extraColumn ? 1 : 0)) * bytes;
    std::memcpy(bits + int64_t{h} * locked.pitch, bits + int64_t{h - 1} * locked.pitch, static_cast<size_t>(rowBytes));
  }
  return 0;
}

// One tile piece of a transfer: where it goes and, once prepared, what holds it.
struct TilePiece {
  ImageTile* tile;
  DeviceRect piece;
  int sourceX, sourceY;
  int slot;                 // staging texture holding the piece, or -1
  DeviceLockedRect locked;  // managed tile locked for the piece (bits null: not locked)
  bool extraColumn, extraRow;
};

void ReleasePieces(TilePiece* pieces, int count, int loaderFlag) {
  const void* loader = LoaderContextOf(loaderFlag);
  for (int i = 0; i < count; ++i) {
    if (pieces[i].slot >= 0) ReleaseMemoryTexture(pieces[i].slot, loaderFlag);
    if (pieces[i].locked.bits != nullptr) TextureUnlockRectOnMainThread(pieces[i].tile->texture, 0, loader);
    pieces[i].slot = -1;
    pieces[i].locked.bits = nullptr;
  }
}

// A write into several tiles is done whole or not at all: everything that can fail for
// one piece (a staging texture taken and written, a managed tile locked) is done for
// every piece before any tile changes; then the pieces are copied into their tiles.
// Managed tiles of several levels or of a DXT format lock level by level inside the
// writers and are written one after the other.
int TransferToTiles(ImageRecord* record, const TransferPictures& p, const ClippedBlockCopy& c, bool originCoords,
                    const PixelConvertOptions& options, int loaderFlag) {
  ImageOrigin* origin = record->origin;
  const uint32_t d3dFormat = TileFormatOf(*origin);
  const int levels = origin->levelCount;
  const int w = c.from.right - c.from.left;
  const int h = c.from.bottom - c.from.top;
  const PixelImage* alpha = p.hasAlpha ? &p.alpha : nullptr;
  const int regions = RegionCount(record, originCoords);
  TilePiece* pieces = static_cast<TilePiece*>(
      MemAlloc(sizeof(TilePiece) * static_cast<size_t>(regions > 0 ? regions : 1), __FILE__, __LINE__));
  if (pieces == nullptr) {
    LogWrite("テクスチャへの画像の転送に失敗しました\n");
    return -1;
  }
  int n = 0;
  for (int i = 0; i < regions; ++i) {
    const TileRegion region = RegionAt(record, originCoords, i);
    TilePiece& t = pieces[n];
    if (!Intersect(region, c.toX, c.toY, w, h, c.from.left, c.from.top, &t.piece, &t.sourceX, &t.sourceY)) continue;
    t.tile = region.tile;
    t.slot = -1;
    t.locked = DeviceLockedRect{};
    t.extraColumn = t.extraRow = false;
    ++n;
  }
  auto write = [&](const TilePiece& t, void* texture) {
    return levels > 1 ? WriteTextureLevels(texture, levels, d3dFormat, t.piece, p.color, alpha, t.sourceX, t.sourceY,
                                           options, loaderFlag)
                      : WriteTextureRect(texture, *t.tile, d3dFormat, t.piece, p.color, alpha, t.sourceX, t.sourceY,
                                         options, loaderFlag);
  };
  int result = 0;
  const bool managed = origin->request.managedPool != 0;
  const ColorFormat* plain = GetColorFormatForD3DFormat(d3dFormat);
  if (managed && (levels > 1 || DxtTypeOfFormat(d3dFormat) != 0 || plain == nullptr)) {
    for (int i = 0; i < n && result == 0; ++i) result = write(pieces[i], pieces[i].tile->texture);
  } else if (managed) {
    const void* loader = LoaderContextOf(loaderFlag);
    for (int i = 0; i < n && result == 0; ++i) {
      TilePiece& t = pieces[i];
      const DeviceRect rect = PieceLockRect(*t.tile, t.piece, &t.extraColumn, &t.extraRow);
      if (t.tile->texture == nullptr ||
          TextureLockRectOnMainThread(t.tile->texture, 0, &t.locked, &rect, 0, loader) < 0) {
        t.locked.bits = nullptr;
        LogWrite("テクスチャのロックに失敗しました\n");
        result = -1;
      }
    }
    for (int i = 0; i < n && result == 0; ++i) {
      const TilePiece& t = pieces[i];
      result = FillLockedPiece(t.locked, *plain, t.piece, p.color, alpha, t.sourceX, t.sourceY, options, t.extraColumn,
                               t.extraRow);
    }
  } else {
    for (int i = 0; i < n && result == 0; ++i) {
      TilePiece& t = pieces[i];
      // Only the first staging texture may wait for a busy one: the later ones would wait
      // for those this transfer holds.
      t.slot = TakeStagingTexture(*t.tile, levels, origin->format, loaderFlag, i == 0 ? 1 : 0);
      if (t.slot < 0 || write(t, MemoryTextureOf(t.slot)) != 0) result = -1;
    }
    for (int i = 0; i < n && result == 0; ++i) {
      TilePiece& t = pieces[i];
      if (CopyStagingPiece(MemoryTextureOf(t.slot), *t.tile, t.piece, levels, loaderFlag) < 0) {
        LogWrite("テクスチャへの画像の転送に失敗しました\n");
        result = -1;
      }
    }
  }
  ReleasePieces(pieces, n, loaderFlag);
  MemFree(pieces);
  return result;
}

}  // namespace

int DxtTypeOfFormat(uint32_t format) {
  switch (format) {
    case kFmtDxt1:
      return 1;
    case kFmtDxt2:
      return 2;
    case kFmtDxt3:
      return 3;
    case kFmtDxt4:
      return 4;
    case kFmtDxt5:
      return 5;
    default:
      return 0;
  }
}

int TransferPixelImageToImage(int image, const void* dibInfo, const void* bitmap, const void* alphaBitmap,
                              const int* sourceRect, int destX, int destY, int fromBitmap, const PixelImage* color,
                              const PixelImage* alpha, int blendImage, int colorKey, int originCoords, int loaderFlag) {
  ImageRecord* record = GetImageRecord(image, loaderFlag);
  if (record == nullptr || record->origin == nullptr) return -1;
  const bool hardware = record->origin->request.hardware != 0;
  if (hardware && !HasD3DDevice()) return -1;
  if (hardware) FlushVertexBatch(loaderFlag);

  TransferPictures p;
  if (fromBitmap) {
    const int described = DescribeDibAsPixelImage(dibInfo, bitmap, &p.color);
    if (described < 0) return -1;
    p.releaseColor = described == 1;
    if (alphaBitmap != nullptr) {
      const int alphaDescribed = DescribeDibAsPixelImage(dibInfo, alphaBitmap, &p.alpha);
      if (alphaDescribed < 0) return -1;
      p.releaseAlpha = alphaDescribed == 1;
      p.hasAlpha = true;
    }
  } else {
    if (color == nullptr) return -1;
    p.color = *color;
    if (alpha != nullptr && alpha->pixels != nullptr) {
      p.alpha = *alpha;
      p.hasAlpha = true;
    }
  }
  if (!RowsFit(p.color) || (p.hasAlpha && !RowsFit(p.alpha))) {
    LogWrite("転送する画像が不正です\n");
    return -1;
  }

  const int left = sourceRect != nullptr ? sourceRect[0] : 0;
  const int top = sourceRect != nullptr ? sourceRect[1] : 0;
  const int right = sourceRect != nullptr ? sourceRect[2] : p.color.width;
  const int bottom = sourceRect != nullptr ? sourceRect[3] : p.color.height;
  if (right <= left || bottom <= top) return 0;

  ImageOrigin* origin = record->origin;
  const uint32_t tileFormat = hardware ? TileFormatOf(*origin) : 0;
  const bool keepBlocks =
      hardware && p.color.format.kind != kColorFormatPlain && DxtTypeOfFormat(tileFormat) == p.color.format.kind;
  if (!keepBlocks && Decompress(&p.color, &p.releaseColor) != 0) return -1;
  if (p.hasAlpha && Decompress(&p.alpha, &p.releaseAlpha) != 0) return -1;
  // A separate alpha picture must cover every pixel read from the colour picture.
  int pictureWidth = p.color.width;
  int pictureHeight = p.color.height;
  if (p.hasAlpha) {
    if (p.alpha.width < pictureWidth) pictureWidth = p.alpha.width;
    if (p.alpha.height < pictureHeight) pictureHeight = p.alpha.height;
  }
  const int areaWidth = originCoords ? origin->width : record->width;
  const int areaHeight = originCoords ? origin->height : record->height;
  const ClippedBlockCopy c = ClipBlockCopy(left, top, int64_t{right} - left, int64_t{bottom} - top, destX, destY,
                                           pictureWidth, pictureHeight, areaWidth, areaHeight);
  if (c.empty) return 0;

  if (!hardware) return TransferToMemImage(record, p, c, originCoords != 0, colorKey);

  PixelConvertOptions options = {};
  options.keyToAlpha = colorKey && !p.hasAlpha ? 1 : 0;
  options.keyColor = origin->transparentColor;
  options.alphaFromRed = blendImage ? 1 : 0;
  if (origin->request.drawable) return TransferToDrawableTiles(record, p, c, originCoords != 0, options, loaderFlag);
  return TransferToTiles(record, p, c, originCoords != 0, options, loaderFlag);
}

namespace {

bool IsWholeTexture(void* texture, const DeviceRect& piece, int width, int height) {
  return texture != nullptr && piece.left == 0 && piece.top == 0 && piece.right == width && piece.bottom == height;
}

int BlockBytesOf(int dxtType) { return dxtType == 1 ? 8 : 16; }

// Bytes of level `level` of a picture's stored mip chain, and where it starts.
int64_t LevelBytes(const PixelImage& picture, int level) {
  int64_t bytes;
  if (picture.format.kind != kColorFormatPlain) {
    const int64_t blocksAcross = (picture.width + 3) / 4;
    const int64_t blocksDown = (picture.height + 3) / 4;
    bytes = blocksAcross * blocksDown * BlockBytesOf(picture.format.kind);
  } else {
    bytes = int64_t{picture.pitch} * picture.height;
  }
  for (int i = 0; i < level; ++i) bytes = bytes / 4 < 8 ? 8 : bytes / 4;
  return bytes;
}

const uint8_t* LevelStart(const PixelImage& picture, int level) {
  int64_t offset = 0;
  for (int i = 0; i < level; ++i) offset += LevelBytes(picture, i);
  return picture.pixels + offset;
}

int Shifted(int value, int level) {
  const int shifted = value >> level;
  return shifted < 1 ? 1 : shifted;
}

// Copies the stored levels of a picture as they are (DXT blocks or plain rows of the
// texture's own format).
int CopyStoredLevels(void* texture, int levels, const PixelImage& color, const void* loader) {
  const bool blocks = color.format.kind != kColorFormatPlain;
  for (int level = 0; level < levels; ++level) {
    const int w = Shifted(color.width, level);
    const int h = Shifted(color.height, level);
    const int rows = blocks ? (h + 3) / 4 : h;
    const int rowBytes = blocks ? ((w + 3) / 4) * BlockBytesOf(color.format.kind) : w * color.format.pixelBytes;
    const int sourcePitch = blocks ? rowBytes : Shifted(color.pitch, level);
    DeviceLockedRect locked = {};
    if (TextureLockRectOnMainThread(texture, static_cast<uint32_t>(level), &locked, nullptr, 0, loader) < 0) {
      LogWrite("ミップマップテクスチャのロックに失敗しました\n");
      return -1;
    }
    const uint8_t* from = LevelStart(color, level);
    for (int y = 0; y < rows; ++y) {
      std::memcpy(static_cast<uint8_t*>(locked.bits) + int64_t{y} * locked.pitch, from + int64_t{y} * sourcePitch,
                  static_cast<size_t>(rowBytes));
    }
    TextureUnlockRectOnMainThread(texture, static_cast<uint32_t>(level), loader);
  }
  return 0;
}

int NextPowerOfTwo(int value) {
  int p = 1;
  while (p < value) p *= 2;
  return p;
}

}  // namespace

int WriteTextureRect(void* texture, const ImageTile& tile, uint32_t textureFormat, const DeviceRect& piece,
                     const PixelImage& color, const PixelImage* alpha, int sourceX, int sourceY,
                     const PixelConvertOptions& options, int loaderFlag) {
  if (texture == nullptr) return -1;
  const void* loader = LoaderContextOf(loaderFlag);
  const int textureDxt = DxtTypeOfFormat(textureFormat);
  if (textureDxt != 0) {
    if (color.format.kind != textureDxt || !IsWholeTexture(texture, piece, tile.textureWidth, tile.textureHeight) ||
        color.width < tile.textureWidth || color.height < tile.textureHeight) {
      LogWrite("DXTフォーマットのテクスチャに標準形式のイメージを転送することはできません\n");
      return -1;
    }
    return CopyStoredLevels(texture, 1, color, loader);
  }
  const ColorFormat* format = GetColorFormatForD3DFormat(textureFormat);
  if (format == nullptr) return -1;
  bool extraColumn = false;
  bool extraRow = false;
  const DeviceRect rect = PieceLockRect(tile, piece, &extraColumn, &extraRow);
  DeviceLockedRect locked = {};
  if (TextureLockRectOnMainThread(texture, 0, &locked, &rect, 0, loader) < 0) {
    LogWrite("テクスチャのロックに失敗しました\n");
    return -1;
  }
  const int result =
      FillLockedPiece(locked, *format, piece, color, alpha, sourceX, sourceY, options, extraColumn, extraRow);
  TextureUnlockRectOnMainThread(texture, 0, loader);
  return result;
}

int WriteTextureLevels(void* texture, int levels, uint32_t textureFormat, const DeviceRect& piece,
                       const PixelImage& color, const PixelImage* alpha, int sourceX, int sourceY,
                       const PixelConvertOptions& options, int loaderFlag) {
  if (texture == nullptr || levels < 1) return -1;
  const void* loader = LoaderContextOf(loaderFlag);
  const int w = piece.right - piece.left;
  const int h = piece.bottom - piece.top;
  const int textureDxt = DxtTypeOfFormat(textureFormat);
  const ColorFormat* format = GetColorFormatForD3DFormat(textureFormat);
  const bool whole = piece.left == 0 && piece.top == 0 && sourceX == 0 && sourceY == 0 && color.width == w &&
                     color.height == h && color.mipCount >= levels && alpha == nullptr;
  const bool sameLayout = textureDxt != 0 ? color.format.kind == textureDxt
                                          : format != nullptr && color.format.kind == kColorFormatPlain &&
                                                color.format.colorBits == format->colorBits &&
                                                color.format.redMask == format->redMask &&
                                                color.format.alphaMask == format->alphaMask && !options.keyToAlpha;
  if (whole && sameLayout) return CopyStoredLevels(texture, levels, color, loader);
  if (textureDxt != 0 || format == nullptr) {
    LogWrite("DXTフォーマットのテクスチャに標準形式のイメージを転送することはできません\n");
    return -1;
  }

  const int scratchWidth = NextPowerOfTwo(w);
  const int scratchHeight = NextPowerOfTwo(h);
  const int bytes = format->pixelBytes;
  const size_t size = static_cast<size_t>(scratchWidth) * scratchHeight * bytes;
  uint8_t* current = static_cast<uint8_t*>(MemAllocZero(size, __FILE__, __LINE__));
  uint8_t* next = static_cast<uint8_t*>(MemAllocZero(size, __FILE__, __LINE__));
  if (current == nullptr || next == nullptr) {
    MemFree(current);
    MemFree(next);
    LogWrite("テクスチャへ転送する画像を一時的に格納するメモリ領域の確保に失敗しました\n");
    return -1;
  }
  const PixelBufferView alphaView = alpha != nullptr ? ViewOf(*alpha) : PixelBufferView{};
  const PixelRect from = {sourceX, sourceY, sourceX + w, sourceY + h};
  int result = BlitPixelImageConvert(PixelBufferView{current, scratchWidth * bytes, format}, ViewOf(color),
                                     alpha != nullptr ? &alphaView : nullptr, 0, 0, from, options) < 0
                   ? -1
                   : 0;
  int levelWidth = scratchWidth;
  int levelHeight = scratchHeight;
  for (int level = 0; level < levels && result == 0; ++level) {
    if (level > 0) {
      BlitHalfScale(format, next, Shifted(scratchWidth, level) * bytes, current, levelWidth * bytes, levelWidth,
                    levelHeight);
      levelWidth = Shifted(levelWidth, 1);
      levelHeight = Shifted(levelHeight, 1);
      uint8_t* swap = current;
      current = next;
      next = swap;
    }
    const DeviceRect rect = {piece.left >> level, piece.top >> level, (piece.left >> level) + Shifted(w, level),
                             (piece.top >> level) + Shifted(h, level)};
    DeviceLockedRect locked = {};
    if (TextureLockRectOnMainThread(texture, static_cast<uint32_t>(level), &locked, &rect, 0, loader) < 0) {
      LogWrite("ミップマップテクスチャのロックに失敗しました\n");
      result = -1;
      break;
    }
    const int rowBytes = (rect.right - rect.left) * bytes;
    for (int y = 0; y < rect.bottom - rect.top; ++y) {
      std::memcpy(static_cast<uint8_t*>(locked.bits) + int64_t{y} * locked.pitch,
                  current + int64_t{y} * levelWidth * bytes, static_cast<size_t>(rowBytes));
    }
    TextureUnlockRectOnMainThread(texture, static_cast<uint32_t>(level), loader);
  }
  MemFree(current);
  MemFree(next);
  return result;
}
