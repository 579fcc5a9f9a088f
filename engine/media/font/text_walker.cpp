// The string walker: one pass over a string's characters that makes sure their glyphs
// are cached and either adds up their advances or draws them, through the texture cache
// or into a pixel buffer.
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/string_functions.h"
#include "engine/core/system/screen_settings.h"
#include "engine/media/font/font_graphics.h"
#include "engine/media/font/font_record.h"
#include "engine/media/font/text_pixel_writes.h"

namespace {

const int kFixedListLength = 256;

struct WalkColors {
  TextPixelColors pixels;
  uint32_t textTint;  // 0xFFRRGGBB
  uint32_t edgeTint;
};

}  // namespace

void PrepareTextColor(uint32_t value, uint32_t drawTint, uint32_t* tint, uint32_t* pixel) {
  const FontGraphicsHooks& graphics = GetFontGraphicsHooks();
  int r, g, b;
  graphics.splitScreenColor(value, &r, &g, &b);
  r = r * static_cast<int>((drawTint >> 16) & 0xFF) / 255;
  g = g * static_cast<int>((drawTint >> 8) & 0xFF) / 255;
  b = b * static_cast<int>(drawTint & 0xFF) / 255;
  *tint = 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
  *pixel = graphics.makeScreenColor(r, g, b) & ~graphics.makeScreenColor(0, 0, 0);
}

namespace {

// Draws one glyph through the texture cache: the edge in the edge colour first, then the
// body in the text colour.
void DrawTextureGlyph(const FontRecord& font, const GlyphSlot& slot, int x, int y, int pen, int vertical,
                      const WalkColors& colors) {
  const FontGraphicsHooks& graphics = GetFontGraphicsHooks();
  const int cx = slot.slotIndex / font.cellsPerColumn * font.cellWidth + 1;
  const int cy = slot.slotIndex % font.cellsPerColumn * font.cellWidth + 1;
  const int w = slot.width;
  const int h = slot.height;
  const int hasEdge = FontTypeHasEdge(font.type) && font.edgeImage >= 0;
  if (!vertical) {
    const int left = x + slot.xOffset + pen;
    const int top = y + slot.yOffset;
    if (hasEdge) graphics.drawCellTinted(font.edgeImage, left, top, cx, cy, w, h, colors.edgeTint);
    graphics.drawCellTinted(font.cacheImage, left, top, cx, cy, w, h, colors.textTint);
    return;
  }
  const int x0 = x + font.cellHeight - slot.yOffset;
  const int t = y + slot.xOffset + pen;
  int clip[4] = {x0 - h - 1, t, x0 + 1, t + w};
  int area[4];
  graphics.getDrawArea(area);
  if (clip[0] < area[0]) clip[0] = area[0];
  if (clip[1] < area[1]) clip[1] = area[1];
  if (clip[2] > area[2]) clip[2] = area[2];
  if (clip[3] > area[3]) clip[3] = area[3];
  if (clip[0] >= clip[2] || clip[1] >= clip[3]) return;
  // The whole image turned 90 degrees clockwise, placed so that the glyph's cell lands on
  // the glyph's place; the clip keeps the rest of the cache off the screen. Pixel centres
  // sample texel centres: half a pixel back along the image's x axis, which runs down the
  // screen, and half a pixel forward across its turned y axis, which runs to the left.
  const float fx = static_cast<float>(x0 + cy) + 0.5f;
  const float fy = static_cast<float>(t - cx) - 0.5f;
  const auto drawTurned = [&](int image, int imageWidth, uint32_t tint) {
    const float iw = static_cast<float>(imageWidth);
    const float ih = static_cast<float>(font.cacheHeight);
    const float corners[8] = {fx, fy, fx, fy + iw, fx - ih, fy + iw, fx - ih, fy};
    graphics.drawImageQuadTinted(image, corners, clip, tint);
  };
  if (hasEdge) drawTurned(font.edgeImage, font.cacheWidth, colors.edgeTint);
  drawTurned(font.cacheImage, font.cacheWidth * (FontTypeHasEdge(font.type) ? 2 : 1), colors.textTint);
}

}  // namespace

int DrawStringWithGlyphCache(int draw, int x, int y, const char* string, uint32_t color, const TextPixelTarget* dest,
                             const int* clip, int handle, uint32_t edgeColor, int byteCount, int vertical, int* size) {
  const FontGraphicsHooks& graphics = GetFontGraphicsHooks();
  if (graphics.isDrawingSuspended() || !graphics.isStarted()) return -1;
  FontRecord* font = GetFontRecord(handle);
  if (font == nullptr) return -1;

  const int c = font->heightCorrection / 2;
  if (vertical) {
    x -= c;
  } else {
    y -= c;
  }
  WalkColors colors;
  const uint32_t drawTint = graphics.getTint();
  PrepareTextColor(color, drawTint, &colors.textTint, &colors.pixels.text);
  PrepareTextColor(edgeColor, drawTint, &colors.edgeTint, &colors.pixels.edge);
  if (string == nullptr || string[0] == 0) {
    if (size != nullptr) {
      size[0] = vertical ? font->cellHeight : 0;
      size[1] = vertical ? 0 : font->cellHeight;
    }
    return 0;
  }

  int length = StringLength(string);
  if (byteCount >= 0 && byteCount < length) length = byteCount;
  uint16_t fixedList[kFixedListLength];
  uint16_t* codes = fixedList;
  if (length > kFixedListLength) {
    codes =
        static_cast<uint16_t*>(MemAlloc(sizeof(uint16_t) * static_cast<size_t>(length), "text_walker.cpp", __LINE__));
    if (codes == nullptr) return -1;
  }
  int count = 0;
  if (PutStringIntoGlyphCache(length, string, handle, codes, &count) != 0) {
    if (codes != fixedList) MemFree(codes);
    return -1;
  }

  const int depth = GetScreenColorDepth();
  double pen = 0;
  int result = 0;
  for (int i = 0; i < count; ++i) {
    const int code = codes[i];
    const GlyphCodeEntry& entry = font->codes[code];
    const GlyphSlot* slot;
    if (entry.cached == 1) {
      slot = &font->slots[entry.slot];
    } else {
      // Evicted earlier in this string, or beyond what one batch may queue.
      const uint16_t one = static_cast<uint16_t>(code);
      slot = RasterizeGlyphs(handle, 1, &one);
    }
    if (slot == nullptr) {
      LogWrite("テキストキャッシュの作成に失敗しました\n");
      result = -1;
      break;
    }
    const int blank = code == ' ' || code == kFullWidthSpaceCode || (slot->width == 0 && slot->height == 0);
    if (draw && !blank) {
      const int p = static_cast<int>(pen);
      if (dest == nullptr) {
        if (font->textureCache) {
          // The string's new glyphs, and one rasterised again just now, before it is drawn.
          UploadPendingGlyphs(font);
          DrawTextureGlyph(*font, *slot, x, y, p, vertical, colors);
        }
      } else if (!font->textureCache) {
        GlyphPlacement place;
        place.vertical = vertical;
        if (vertical) {
          place.left = x + font->cellHeight - slot->yOffset;
          place.top = y + slot->xOffset + p;
        } else {
          place.left = x + slot->xOffset + p;
          place.top = y + slot->yOffset;
        }
        WriteGlyphPixels(*font, *slot, place, *dest, clip, colors.pixels, depth);
      }
    }
    pen += slot->advance + font->charSpacing;
  }
  if (codes != fixedList) MemFree(codes);
  if (result != 0) return -1;
  const int advance = static_cast<int>(pen);
  if (size != nullptr) {
    size[0] = vertical ? font->cellHeight : advance;
    size[1] = vertical ? advance : font->cellHeight;
  }
  return advance;
}
