// Rasterising glyphs into cache slots: GDI's outline bits, supersampled down and edged
// where the font asks, stored in the slot's cell (for a texture cache, in the cache base
// image, whose written part waits for the next draw to be uploaded).
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/media/font/font_graphics.h"
#include "engine/media/font/font_platform.h"
#include "engine/media/font/font_record.h"
#include "engine/media/font/glyph_cell_encode.h"
#include "engine/media/font/glyph_planes.h"

namespace {

// Buffers that grow over one batch and are freed at its end.
struct Scratch {
  uint8_t* rows = nullptr;
  size_t rowBytes = 0;
  uint8_t* planes = nullptr;
  size_t planeBytes = 0;
};

uint8_t* Grow(uint8_t** buffer, size_t* size, size_t wanted) {
  if (wanted > *size) {
    MemFree(*buffer);
    *buffer = static_cast<uint8_t*>(MemAlloc(wanted, "glyph_raster.cpp", __LINE__));
    *size = *buffer != nullptr ? wanted : 0;
  }
  if (*buffer != nullptr) std::memset(*buffer, 0, wanted);
  return *buffer;
}

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The cell of a slot: its top-left corner in the cache (a texture's body half, or the
// bitmap).
void CellCorner(const FontRecord& font, int slotIndex, int* x, int* y) {
  *x = slotIndex / font.cellsPerColumn * font.cellWidth;
  *y = slotIndex % font.cellsPerColumn * font.cellWidth;
}

void ClearCell(FontRecord* font, int slotIndex) {
  int x, y;
  CellCorner(*font, slotIndex, &x, &y);
  const int cw = font->cellWidth;
  if (!font->textureCache) {
    std::memset(font->bitmap + static_cast<size_t>(y) * font->bitmapRowBytes, 0,
                static_cast<size_t>(cw) * font->bitmapRowBytes);
    return;
  }
  PixelImage& base = font->cacheBase;
  const int pixelBytes = base.format.pixelBytes;
  for (int row = y; row < y + cw && row < base.height; ++row) {
    uint8_t* line = base.pixels + static_cast<size_t>(row) * base.pitch;
    std::memset(line + x * pixelBytes, 0, static_cast<size_t>(cw) * pixelBytes);
    if (FontTypeHasEdge(font->type)) {
      std::memset(line + (x + font->cacheWidth) * pixelBytes, 0, static_cast<size_t>(cw) * pixelBytes);
    }
  }
}

// Adds what a glyph written at (x, y) needs uploaded to the font's pending rectangle: an
// edge font's glyph box, another font's cell-sized rectangle from the glyph's corner,
// clipped to the cache.
void AddGlyphToUpload(FontRecord* font, int x, int y, int width, int height) {
  int right = x + width;
  int bottom = y + height;
  if (!FontTypeHasEdge(font->type)) {
    right = x + font->cellWidth;
    bottom = y + font->cellWidth;
    if (right > font->cacheBase.width) right = font->cacheBase.width;
    if (bottom > font->cacheBase.height) bottom = font->cacheBase.height;
  }
  int* pending = font->pendingUpload;
  if (pending[2] <= pending[0]) {
    pending[0] = x;
    pending[1] = y;
    pending[2] = right;
    pending[3] = bottom;
    return;
  }
  if (x < pending[0]) pending[0] = x;
  if (y < pending[1]) pending[1] = y;
  if (right > pending[2]) pending[2] = right;
  if (bottom > pending[3]) pending[3] = bottom;
}

enum Outcome { kStored, kRefused, kStopped };

// GDI's bits of a drawn glyph into the slot's cell. kStopped after a fatal stop that
// returned.
Outcome StoreGlyph(FontRecord* font, void* context, const FontTextMetrics& tm, unsigned gdiCode,
                   const GlyphRequest& request, const GlyphOutlineInfo& gm, uint32_t size, GlyphSlot* slot,
                   Scratch* scratch) {
  const FontPlatform& platform = GetFontPlatform();
  const int f = request.supersampling;
  const int edgeSize = FontTypeHasEdge(font->type) ? font->edgeSize : 0;
  const int bbx = static_cast<int>(gm.blackBoxX);
  const int bby = static_cast<int>(gm.blackBoxY);
  const int pitch = bby > 0 ? static_cast<int>(size / static_cast<uint32_t>(bby)) & ~3 : 0;
  const int needed = request.format == kGlyphFormatBitmap ? (bbx + 7) / 8 : bbx;
  if (bbx <= 0 || bby <= 0 || pitch < needed) return kRefused;

  // f zero rows above the glyph (bands may begin above it) and one below.
  const size_t total = static_cast<size_t>(pitch) * static_cast<size_t>(bby + f + 1);
  uint8_t* rows = Grow(&scratch->rows, &scratch->rowBytes, total);
  if (rows == nullptr) {
    platform.fatal("アンチエイリアス文字取得用バッファの確保に失敗しました");
    return kStopped;
  }
  GlyphOutlineInfo filled = gm;
  if (platform.getGlyphOutline(context, gdiCode, request.format, &filled, static_cast<uint32_t>(pitch) * bby,
                               rows + static_cast<size_t>(f) * pitch) == kGlyphOutlineError) {
    LogWrite("GetGlyphOutline 関数が失敗しました\n");
    return kRefused;
  }

  const int d = tm.ascent - gm.originY;
  const int r = d - FloorDiv(d, f) * f;
  slot->xOffset = static_cast<int16_t>((gm.originX + f / 4) / f);
  slot->yOffset = static_cast<int16_t>(FloorDiv(d, f));
  slot->advance = static_cast<int16_t>((gm.cellIncX + f / 4) / f);

  // The box never leaves its cell, whatever GDI's metrics claim.
  const int room = font->cellWidth - (font->textureCache ? 1 : 0);
  int boxW = ReducedGlyphWidth(bbx, f) + 2 * edgeSize;
  int boxH = ReducedGlyphHeight(bby, f, r) + 2 * edgeSize;
  if (boxW > room) boxW = room;
  if (boxH > room) boxH = room;
  const size_t plane = static_cast<size_t>(boxW) * static_cast<size_t>(boxH);
  uint8_t* planes = Grow(&scratch->planes, &scratch->planeBytes, 2 * plane);
  if (planes == nullptr) {
    platform.fatal("文字イメージリサンプリング用バッファの確保に失敗しました");
    return kStopped;
  }
  GlyphPlane body = {planes, boxW, boxH};
  GlyphPlane edge = {planes + plane, boxW, boxH};
  ReduceGlyphRows(rows + static_cast<size_t>(f) * pitch, pitch, bbx, bby, request, r, &body, edgeSize, edgeSize);
  if (edgeSize > 0) {
    const EdgeRule rule = request.levels == 1 ? kEdgeMark : (request.levels == 64 ? kEdgeAccumulate : kEdgeHighest);
    GrowGlyphEdge(body, &edge, edgeSize, font->textureCache ? 0 : 1, rule);
  }
  const GlyphPlane* edgePlane = FontTypeHasEdge(font->type) ? &edge : nullptr;

  int x, y;
  CellCorner(*font, slot->slotIndex, &x, &y);
  if (font->textureCache) {
    EncodeTextureCell(body, edgePlane, request.levels, &font->cacheBase, x + 1, y + 1, font->cacheWidth);
    AddGlyphToUpload(font, x + 1, y + 1, boxW, boxH);
  } else {
    EncodeBitmapCell(body, edgePlane, font->type, font->bitmapBits, font->bitmap, font->bitmapRowBytes, y);
  }
  slot->width = static_cast<int16_t>(boxW);
  slot->height = static_cast<int16_t>(boxH);
  slot->advance = static_cast<int16_t>(slot->advance + 2 * edgeSize);
  return kStored;
}

// One character into the slot at the cyclic index; that slot (emptied when GDI refused
// the character), or null after a fatal stop that returned.
GlyphSlot* RasterizeOne(FontRecord* font, void* context, const FontTextMetrics& tm, int code, Scratch* scratch) {
  const FontPlatform& platform = GetFontPlatform();
  GlyphSlot* slot = &font->slots[font->nextSlot];
  if (slot->used) {
    font->codes[slot->code].cached = 0;
    font->codes[slot->code].slot = 0;
  }
  const int slotIndex = slot->slotIndex;
  std::memset(slot, 0, sizeof *slot);
  slot->slotIndex = slotIndex;
  slot->code = -1;
  ClearCell(font, slotIndex);

  const GlyphRequest request = ChooseGlyphRequest(font->type, font->textureCache, font->cacheColorBits);
  const int f = request.supersampling;
  const unsigned gdiCode =
      code < 0x100 ? static_cast<unsigned>(code) : static_cast<unsigned>(((code & 0xFF) << 8) | (code >> 8));
  GlyphOutlineInfo gm;
  std::memset(&gm, 0, sizeof gm);
  const uint32_t size = platform.getGlyphOutline(context, gdiCode, request.format, &gm, 0, nullptr);
  if (size == kGlyphOutlineError) {
    LogWrite("GetGlyphOutline 関数が失敗しました\n");
    return slot;
  }
  const int edgeSize = FontTypeHasEdge(font->type) ? font->edgeSize : 0;
  const int space = code == ' ' || code == kFullWidthSpaceCode;
  // GDI gives no bits for a character without ink (Wine: the full-width space, a
  // character the face lacks): an empty glyph that only advances.
  Outcome outcome = kRefused;
  if (!space && size != 0) outcome = StoreGlyph(font, context, tm, gdiCode, request, gm, size, slot, scratch);
  if (outcome == kStopped) return nullptr;
  if (outcome == kRefused) {
    if (!space && size != 0) {
      // GDI refused the bits, or their sizes do not agree: nothing is cached.
      std::memset(slot, 0, sizeof *slot);
      slot->slotIndex = slotIndex;
      slot->code = -1;
      return slot;
    }
    slot->xOffset = 0;
    slot->yOffset = 0;
    slot->advance = static_cast<int16_t>((gm.cellIncX + f / 2) / f + 2 * edgeSize);
    slot->width = static_cast<int16_t>(space ? 2 * edgeSize : 0);
    slot->height = static_cast<int16_t>(space ? 2 * edgeSize : 0);
  }
  font->codes[code].cached = 1;
  font->codes[code].slot = font->nextSlot;
  slot->code = code;
  slot->used = 1;
  if (++font->nextSlot >= font->slotCount) font->nextSlot = 0;
  return slot;
}

}  // namespace

GlyphSlot* RasterizeGlyphs(int handle, int count, const uint16_t* codes) {
  const FontGraphicsHooks& graphics = GetFontGraphicsHooks();
  const FontPlatform& platform = GetFontPlatform();
  if (graphics.isDrawingSuspended() || !graphics.isStarted()) return nullptr;
  FontRecord* font = GetFontRecord(handle);
  if (font == nullptr) return nullptr;
  void* context = platform.openFontContext(font->gdiFont);
  FontTextMetrics tm;
  if (context == nullptr || platform.readTextMetrics(context, &tm) != 0) {
    if (context != nullptr) platform.closeFontContext(context);
    platform.fatal("テキストキャッシュサーフェスのＤＣの取得に失敗しました");
    return nullptr;
  }
  Scratch scratch;
  GlyphSlot* last = nullptr;
  for (int i = 0; i < count; ++i) {
    last = RasterizeOne(font, context, tm, codes[i], &scratch);
    if (last == nullptr) break;
  }
  MemFree(scratch.rows);
  MemFree(scratch.planes);
  platform.closeFontContext(context);
  return last;
}
