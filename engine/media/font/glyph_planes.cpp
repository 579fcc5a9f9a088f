#include "engine/media/font/glyph_planes.h"

#include <array>

#include "engine/media/font/font_platform.h"
#include "engine/media/font/font_record.h"

namespace {

// Rounded edge shapes, centred on the body pixel.
const char* const kEdgeMask2[] = {".###.", "#####", "#####", "#####", ".###."};
const char* const kEdgeMask3[] = {"...#...", ".#####.", ".#####.", "#######", ".#####.", ".#####.", "...#..."};
const char* const kEdgeMask4[] = {"..#####..", ".#######.", "#########", "#########", "#########",
                                  "#########", "#########", ".#######.", "..#####.."};

bool InShape(int dx, int dy, int edgeSize, int orthogonalOnly) {
  switch (edgeSize) {
    case 1:
      if (dx == 0 && dy == 0) return false;
      return !orthogonalOnly || dx == 0 || dy == 0;
    case 2:
      return kEdgeMask2[dy + 2][dx + 2] == '#';
    case 3:
      return kEdgeMask3[dy + 3][dx + 3] == '#';
    case 4:
      return kEdgeMask4[dy + 4][dx + 4] == '#';
    default:
      return true;
  }
}

void Receive(uint8_t* e, int v, EdgeRule rule) {
  switch (rule) {
    case kEdgeMark:
      *e = 1;
      break;
    case kEdgeAccumulate:
      *e = static_cast<uint8_t>(*e + ((64 - *e) * v) / 64);
      break;
    case kEdgeHighest:
      if (v > *e) *e = static_cast<uint8_t>(v);
      break;
  }
}

}  // namespace

namespace {

constexpr std::array<uint8_t, 256> MakeBitCounts() {
  std::array<uint8_t, 256> counts{};
  for (int i = 0; i < 256; ++i) {
    int bits = 0;
    for (int v = i; v != 0; v >>= 1) bits += v & 1;
    counts[i] = static_cast<uint8_t>(bits);
  }
  return counts;
}

}  // namespace

const std::array<uint8_t, 256> kBitCounts = MakeBitCounts();

GlyphRequest ChooseGlyphRequest(int type, int textureCache, int cacheColorBits) {
  const int wide = textureCache && cacheColorBits == 32;
  const int f = FontSupersampling(type);
  if (f > 1) return GlyphRequest{kGlyphFormatBitmap, f, wide ? 64 : 16};
  if (FontTypeIsAntialiased(type)) {
    return wide ? GlyphRequest{kGlyphFormatGray8, 1, 64} : GlyphRequest{kGlyphFormatGray4, 1, 16};
  }
  return GlyphRequest{kGlyphFormatBitmap, 1, 1};
}

void ReduceGlyphRows(const uint8_t* rows, int pitch, int blackBoxX, int blackBoxY, const GlyphRequest& request,
                     int ascentRest, GlyphPlane* out, int left, int top) {
  const int f = request.supersampling;
  const int width = ReducedGlyphWidth(blackBoxX, f);
  const int height = ReducedGlyphHeight(blackBoxY, f, ascentRest);
  for (int oy = 0; oy < height; ++oy) {
    const int y = top + oy;
    if (y < 0 || y >= out->height) continue;
    uint8_t* line = out->pixels + y * out->width;
    for (int ox = 0; ox < width; ++ox) {
      const int x = left + ox;
      if (x < 0 || x >= out->width) continue;
      int level;
      if (request.format != kGlyphFormatBitmap) {
        level = rows[oy * pitch + ox];
      } else if (f == 1) {
        level = (rows[oy * pitch + (ox >> 3)] >> (7 - (ox & 7))) & 1;
      } else {
        int count = 0;
        for (int j = 0; j < f; ++j) {
          const int sy = oy * f - ascentRest + j;
          if (sy < 0 || sy >= blackBoxY) continue;
          const uint8_t* row = rows + sy * pitch;
          if (f == 8) {
            count += kBitCounts[row[ox]];
          } else {
            const uint8_t byte = row[ox >> 1];
            count += kBitCounts[(ox & 1) != 0 ? (byte & 0x0F) : (byte >> 4)];
          }
        }
        if (f == 4) {
          level = request.levels == 64 ? count * 4 : count;
        } else {
          level = request.levels == 64 ? count : count / 4;
        }
      }
      line[x] = static_cast<uint8_t>(level);
    }
  }
}

void GrowGlyphEdge(const GlyphPlane& body, GlyphPlane* edge, int edgeSize, int orthogonalOnly, EdgeRule rule) {
  if (edgeSize < 1) return;
  for (int y = 0; y < body.height; ++y) {
    for (int x = 0; x < body.width; ++x) {
      const int v = body.pixels[y * body.width + x];
      if (v == 0) continue;
      for (int dy = -edgeSize; dy <= edgeSize; ++dy) {
        const int ey = y + dy;
        if (ey < 0 || ey >= edge->height) continue;
        for (int dx = -edgeSize; dx <= edgeSize; ++dx) {
          const int ex = x + dx;
          if (ex < 0 || ex >= edge->width || !InShape(dx, dy, edgeSize, orthogonalOnly)) continue;
          Receive(&edge->pixels[ey * edge->width + ex], v, rule);
        }
      }
    }
  }
}
