// Four-point draws: an image mapped onto four arbitrary corners.
#include <cmath>

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/quad_builders.h"
#include "engine/graphics/draw2d/quad_piece.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"

namespace {

const int kGridSide = 8;  // vertices along each side of the grid of a deformed quad

bool Near(float a, float b) { return std::fabs(a - b) < 1.0f; }

// The point of the quad (top-left, top-right, bottom-left, bottom-right) that the image
// point (ex, ey) of a w x h image maps to, interpolated along both axes.
void Bilinear(const float* p, float ex, float ey, float w, float h, float* x, float* y) {
  const float fy = ey / h;
  const float fx = ex / w;
  const float leftX = p[0] + (p[4] - p[0]) * fy;
  const float leftY = p[1] + (p[5] - p[1]) * fy;
  const float rightX = p[2] + (p[6] - p[2]) * fy;
  const float rightY = p[3] + (p[7] - p[3]) * fy;
  *x = leftX + (rightX - leftX) * fx;
  *y = leftY + (rightY - leftY) * fx;
}

// The texture range of a piece along one axis, pulled in by a thousandth of a texel per
// pixel where it does not lie on the texture's own border, so that the grid's cells do
// not sample their neighbours.
void Inset(float* low, float* high, int pixels) {
  const float perPixel = (*high - *low) / static_cast<float>(pixels);
  if (*low > 0.000001f) *low += perPixel * 0.001f;
  if (*high < 0.99999f) *high -= perPixel * 0.001f;
}

}  // namespace

int HardwareDrawQuadTile(const float* p, const TileDrawEntry& entry, int flags) {
  if (!HasD3DDevice()) return -1;
  PrepareTileDraw(entry.tile->texture, flags);
  const uint32_t diffuse = GetDrawDiffuseColor();
  const bool parallelogram = Near(p[2] - p[0], p[6] - p[4]) && Near(p[3] - p[1], p[7] - p[5]) &&
                             Near(p[4] - p[0], p[6] - p[2]) && Near(p[5] - p[1], p[7] - p[3]);
  if (parallelogram) {
    QuadVertex corners[4];
    for (int k = 0; k < 4; ++k) {
      corners[k] = QuadVertex{p[2 * k], p[2 * k + 1], entry.corners[k].u, entry.corners[k].v};
    }
    // A mirrored quad turns both triangles the other way round.
    const float cross1 = (p[2] - p[0]) * (p[5] - p[1]) - (p[3] - p[1]) * (p[4] - p[0]);
    const float cross2 = (p[4] - p[6]) * (p[3] - p[7]) - (p[5] - p[7]) * (p[2] - p[6]);
    if (cross1 <= 0.0f && cross2 <= 0.0f) {
      // The triangles (P1, P3, P2) and (P4, P2, P3).
      const QuadVertex second = corners[1];
      corners[1] = corners[2];
      corners[2] = second;
    }
    return QueuePiece(corners, nullptr, diffuse);
  }

  float u0 = entry.corners[kCornerTopLeft].u;
  float u1 = entry.corners[kCornerBottomRight].u;
  float v0 = entry.corners[kCornerTopLeft].v;
  float v1 = entry.corners[kCornerBottomRight].v;
  Inset(&u0, &u1, entry.width);
  Inset(&v0, &v1, entry.height);
  ScreenTexturedVertex grid[kGridSide * kGridSide];
  const float cells = static_cast<float>(kGridSide - 1);
  for (int row = 0; row < kGridSide; ++row) {
    const float fr = static_cast<float>(row) / cells;
    const float ax = p[0] + (p[4] - p[0]) * fr;
    const float ay = p[1] + (p[5] - p[1]) * fr;
    const float bx = p[2] + (p[6] - p[2]) * fr;
    const float by = p[3] + (p[7] - p[3]) * fr;
    for (int column = 0; column < kGridSide; ++column) {
      const float fc = static_cast<float>(column) / cells;
      grid[row * kGridSide + column] =
          ScreenTexturedVertex{ax + (bx - ax) * fc, ay + (by - ay) * fc, Graphics().draw.depth2DValue, 1.0f, diffuse,
                               u0 + (u1 - u0) * fc, v0 + (v1 - v0) * fr};
    }
  }
  return DrawVertexGrid(kGridSide, kGridSide, grid);
}

int HardwareDrawImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                           const ImageRecord* record, const ImageRecord* blend, int transparency, int extra) {
  if (!HasD3DDevice()) return -1;
  if (blend != nullptr) {
    return HardwareDrawImageQuad(record, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                                 static_cast<int>(y2), static_cast<int>(x3), static_cast<int>(y3), static_cast<int>(x4),
                                 static_cast<int>(y4), blend, transparency, extra);
  }
  const float quad[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
  const int flags = ImageDrawFlags(record, transparency) | extra;
  const int count = record->tileEntryCount;
  const TileDrawEntry* entries = ImageTileEntries(record);
  if (count == 1) return HardwareDrawQuadTile(quad, entries[0], flags);
  const float w = static_cast<float>(record->width);
  const float h = static_cast<float>(record->height);
  for (int i = 0; i < count; ++i) {
    float piece[8];
    for (int k = 0; k < 4; ++k) {
      Bilinear(quad, entries[i].corners[k].x, entries[i].corners[k].y, w, h, &piece[2 * k], &piece[2 * k + 1]);
    }
    if (HardwareDrawQuadTile(piece, entries[i], flags) != 0) return -1;
  }
  return 0;
}

int HardwareDrawImageQuad(const ImageRecord* record, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                          const ImageRecord* blend, int transparency, int extra) {
  if (!HasD3DDevice()) return -1;
  if (x1 == x3 && x2 == x4 && y1 == y2 && y3 == y4) {
    return HardwareDrawImageStretched(record, blend, static_cast<float>(x1), static_cast<float>(y1),
                                      static_cast<float>(x4), static_cast<float>(y4), transparency, 1);
  }
  const int flags = ImageDrawFlags(record, transparency) | kDrawNoLinearAlpha | extra;
  const uint32_t diffuse = GetDrawDiffuseColor();
  const float w = static_cast<float>(record->width);
  const float h = static_cast<float>(record->height);
  const float p[8] = {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                      static_cast<float>(x3), static_cast<float>(y3), static_cast<float>(x4), static_cast<float>(y4)};
  const int count = record->tileEntryCount;
  const TileDrawEntry* entries = ImageTileEntries(record);
  for (int i = 0; i < count; ++i) {
    const TileDrawEntry& entry = entries[i];
    const TileDrawEntry* blendPiece = BindBlendPiece(blend, i, count);
    PrepareTileDraw(entry.tile->texture, flags);
    QuadVertex corners[4];
    float blendUV[8];
    for (int k = 0; k < 4; ++k) {
      const float ex = entry.corners[k].x;
      const float ey = entry.corners[k].y;
      float x, y;
      if (entry.upperTriangle[k]) {
        x = p[0] - 0.5f + (p[2] - p[0]) * ex / w + (p[4] - p[0]) * ey / h;
        y = p[1] - 0.5f + (p[3] - p[1]) * ex / w + (p[5] - p[1]) * ey / h;
      } else {
        x = p[6] - 0.5f + (p[4] - p[6]) * (w - ex) / w + (p[2] - p[6]) * (h - ey) / h;
        y = p[7] - 0.5f + (p[5] - p[7]) * (w - ex) / w + (p[3] - p[7]) * (h - ey) / h;
      }
      corners[k] = QuadVertex{x, y, entry.corners[k].u, entry.corners[k].v};
      if (blendPiece != nullptr) BlendCoordinates(*blendPiece, ex, ey, &blendUV[2 * k], &blendUV[2 * k + 1]);
    }
    if (QueuePiece(corners, blendPiece != nullptr ? blendUV : nullptr, diffuse) != 0) return -1;
  }
  return 0;
}
