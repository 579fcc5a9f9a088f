#include "engine/media/font/glyph_cell_encode.h"

namespace {

uint32_t PixelMask(int pixelBytes) { return pixelBytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * pixelBytes)) - 1u; }

int LevelBits(int levels) { return levels == 64 ? 6 : 4; }

// level - 1 in the top bits of an alpha of `width` bits.
uint32_t TopBitsAlpha(int level, int levels, int width) {
  if (level <= 0) return 0;
  const int bits = LevelBits(levels);
  const uint32_t v = static_cast<uint32_t>(level - 1);
  return width >= bits ? v << (width - bits) : v >> (bits - width);
}

// The level scaled to the alpha range; the top level is opaque.
uint32_t ScaledAlpha(int level, int levels, uint32_t maxAlpha) {
  if (level >= levels) return maxAlpha;
  return static_cast<uint32_t>(level) * maxAlpha / static_cast<uint32_t>(levels);
}

uint8_t LowerLevel(int level) { return level > 0 ? static_cast<uint8_t>(level - 1) : 0; }

}  // namespace

void EncodeTextureCell(const GlyphPlane& body, const GlyphPlane* edge, int levels, PixelImage* picture, int x, int y,
                       int edgeOffset) {
  const ColorFormat& f = picture->format;
  const int pixelBytes = f.pixelBytes;
  const uint32_t color = PixelMask(pixelBytes) & ~f.alphaMask;
  const uint32_t maxAlpha = f.alphaWidth >= 32 ? 0xFFFFFFFFu : (1u << f.alphaWidth) - 1u;
  for (int gy = 0; gy < body.height; ++gy) {
    const int py = y + gy;
    if (py < 0 || py >= picture->height) continue;
    uint8_t* row = picture->pixels + static_cast<int64_t>(py) * picture->pitch;
    for (int gx = 0; gx < body.width; ++gx) {
      const int v = body.pixels[gy * body.width + gx];
      uint32_t alpha;
      if (levels == 1) {
        alpha = v != 0 ? maxAlpha : 0;
      } else if (edge == nullptr) {
        alpha = TopBitsAlpha(v, levels, f.alphaWidth);
      } else {
        alpha = ScaledAlpha(v, levels, maxAlpha);
      }
      const int px = x + gx;
      if (px >= 0 && px < picture->width) {
        WritePixelValue(row + px * pixelBytes, pixelBytes, color | ((alpha << f.alphaShift) & f.alphaMask));
      }
      if (edge == nullptr) continue;
      const int e = edge->pixels[gy * edge->width + gx];
      uint32_t edgeAlpha;
      if (levels == 1) {
        edgeAlpha = e != 0 && v == 0 ? maxAlpha : 0;
      } else {
        edgeAlpha = v >= levels ? 0 : ScaledAlpha(e, levels, maxAlpha);
      }
      const int ex = px + edgeOffset;
      if (ex >= 0 && ex < picture->width) {
        WritePixelValue(row + ex * pixelBytes, pixelBytes, color | ((edgeAlpha << f.alphaShift) & f.alphaMask));
      }
    }
  }
}

void EncodeBitmapCell(const GlyphPlane& body, const GlyphPlane* edge, int type, int bits, uint8_t* bitmap, int rowBytes,
                      int firstRow) {
  const int hasEdge = edge != nullptr && (type & 1) != 0;
  for (int gy = 0; gy < body.height; ++gy) {
    uint8_t* row = bitmap + static_cast<int64_t>(firstRow + gy) * rowBytes;
    for (int gx = 0; gx < body.width; ++gx) {
      const int v = body.pixels[gy * body.width + gx];
      const int e = hasEdge ? edge->pixels[gy * edge->width + gx] : 0;
      if (bits == 1) {
        if (gx / 8 >= rowBytes) break;
        if (v != 0) row[gx >> 3] = static_cast<uint8_t>(row[gx >> 3] | (0x80 >> (gx & 7)));
        continue;
      }
      if (gx >= rowBytes) break;
      uint8_t value;
      if (type == 1) {
        value = v != 0 ? 1 : (e != 0 ? 2 : 0);
      } else if (hasEdge) {
        value = static_cast<uint8_t>(LowerLevel(v) | (LowerLevel(e) << 4));
      } else {
        value = LowerLevel(v);
      }
      row[gx] = value;
    }
  }
}
