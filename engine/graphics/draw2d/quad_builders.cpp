// The whole-image and stretched builders.
#include "engine/graphics/draw2d/quad_builders.h"

#include <cmath>

#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/quad_piece.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"

namespace {

float ClampFloat(float value, float low, float high) { return value < low ? low : value > high ? high : value; }

}  // namespace

int ImageDrawFlags(const ImageRecord* record, int transparency) {
  int flags = transparency ? kDrawTransparent : 0;
  if (record != nullptr && record->origin != nullptr) {
    if (record->origin->request.alpha) flags |= kDrawTextureAlpha;
    if (record->origin->request.alphaTest) flags |= kDrawTextureColorKey;
  }
  return flags;
}

int HardwareDrawImage(const ImageRecord* blend, int x, int y, float fx, float fy, const ImageRecord* record,
                      int transparency, int exact) {
  if (!HasD3DDevice()) return -1;
  const int* area = Graphics().draw.drawArea;
  const int w = record->width;
  const int h = record->height;
  if (x >= area[2] || y >= area[3] || x + w <= area[0] || y + h <= area[1]) return 0;
  const bool inside = ((x - area[0]) | (y - area[1]) | (area[2] - x - w) | (area[3] - y - h)) >= 0;
  const float* areaF = Graphics().draw.drawAreaF;
  const int flags = ImageDrawFlags(record, transparency) | (exact ? kDrawNoLinearAlpha : 0);
  const uint32_t diffuse = GetDrawDiffuseColor();
  const float left = fx - 0.5f;
  const float top = fy - 0.5f;

  const int count = record->tileEntryCount;
  const TileDrawEntry* entries = ImageTileEntries(record);
  for (int i = 0; i < count; ++i) {
    const TileDrawEntry& entry = entries[i];
    const TileDrawEntry* blendPiece = BindBlendPiece(blend, i, count);
    PrepareTileDraw(entry.tile->texture, flags);
    QuadVertex corners[4];
    const float texelU = 1.0f / static_cast<float>(entry.tile->textureWidth);
    const float texelV = 1.0f / static_cast<float>(entry.tile->textureHeight);
    for (int k = 0; k < 4; ++k) {
      const TileCorner& c = entry.corners[k];
      QuadVertex& q = corners[k];
      q = QuadVertex{left + c.x, top + c.y, c.u, c.v};
      if (!inside) {
        const float nx = ClampFloat(q.x, areaF[0], areaF[2]);
        const float ny = ClampFloat(q.y, areaF[1], areaF[3]);
        q.u += (nx - q.x) * texelU;
        q.v += (ny - q.y) * texelV;
        q.x = nx;
        q.y = ny;
      }
    }
    float blendUV[8];
    if (blendPiece != nullptr) {
      for (int k = 0; k < 4; ++k) {
        BlendCoordinates(*blendPiece, corners[k].x - left, corners[k].y - top, &blendUV[2 * k], &blendUV[2 * k + 1]);
      }
    }
    if (QueuePiece(corners, blendPiece != nullptr ? blendUV : nullptr, diffuse) != 0) return -1;
  }
  return 0;
}

namespace {

// A sixteenth of a texel back: far below the gap to the next texel edge for the shrinking
// factors that hit edges, far above the device's rounding. Backwards, a picture halved
// takes the texels the software path takes.
const float kMinifiedSampleNudge = -1.0f / 16;

// Shrunk by a whole factor (2, 4) or by 3/4, a pixel's centre falls exactly on the edge
// between two texels, and which one point sampling takes depends on how the device's
// interpolation rounds: rows and columns of one picture would take texels from either side
// of the edge in bands. A sliver of a texel moves every such sample onto one side.
void NudgeMinifiedSamples(QuadVertex* corners, float sx, float sy, int textureWidth, int textureHeight) {
  const float du = std::fabs(sx) < 1.0f ? kMinifiedSampleNudge / static_cast<float>(textureWidth) : 0.0f;
  const float dv = std::fabs(sy) < 1.0f ? kMinifiedSampleNudge / static_cast<float>(textureHeight) : 0.0f;
  for (int k = 0; k < 4; ++k) {
    corners[k].u += sx < 0 ? -du : du;
    corners[k].v += sy < 0 ? -dv : dv;
  }
}

}  // namespace

int HardwareDrawImageStretched(const ImageRecord* record, const ImageRecord* blend, float x1, float y1, float x2,
                               float y2, int transparency, int integer) {
  if (!HasD3DDevice()) return -1;
  if (x1 == x2 || y1 == y2) return -1;
  const float* areaF = Graphics().draw.drawAreaF;
  const float left = x1 < x2 ? x1 : x2;
  const float right = x1 < x2 ? x2 : x1;
  const float top = y1 < y2 ? y1 : y2;
  const float bottom = y1 < y2 ? y2 : y1;
  if (right <= areaF[0] || left >= areaF[2] || bottom <= areaF[1] || top >= areaF[3]) return 0;
  const bool inside = left >= areaF[0] && top >= areaF[1] && right <= areaF[2] && bottom <= areaF[3];

  const int exact = integer && Graphics().draw.samplingMode == 0;
  const int flags = ImageDrawFlags(record, transparency) | (exact ? kDrawNoLinearAlpha : 0);
  const uint32_t diffuse = GetDrawDiffuseColor();
  const float sx = (x2 - x1) / static_cast<float>(record->width);
  const float sy = (y2 - y1) / static_cast<float>(record->height);
  const float originX = x1 - 0.5f;
  const float originY = y1 - 0.5f;

  const int count = record->tileEntryCount;
  const TileDrawEntry* entries = ImageTileEntries(record);
  for (int i = 0; i < count; ++i) {
    const TileDrawEntry& entry = entries[i];
    const TileDrawEntry* blendPiece = BindBlendPiece(blend, i, count);
    PrepareTileDraw(entry.tile->texture, flags);
    const float scaledTexelU = 1.0f / (sx * static_cast<float>(entry.tile->textureWidth));
    const float scaledTexelV = 1.0f / (sy * static_cast<float>(entry.tile->textureHeight));
    QuadVertex corners[4];
    float blendUV[8];
    for (int k = 0; k < 4; ++k) {
      const TileCorner& c = entry.corners[k];
      QuadVertex& q = corners[k];
      q = QuadVertex{originX + sx * c.x, originY + sy * c.y, c.u, c.v};
      if (!inside) {
        const float nx = ClampFloat(q.x, areaF[0] - 0.5f, areaF[2] - 0.5f);
        const float ny = ClampFloat(q.y, areaF[1] - 0.5f, areaF[3] - 0.5f);
        q.u += (nx - q.x) * scaledTexelU;
        q.v += (ny - q.y) * scaledTexelV;
        q.x = nx;
        q.y = ny;
      }
      if (blendPiece != nullptr) {
        BlendCoordinates(*blendPiece, (q.x - originX) / sx, (q.y - originY) / sy, &blendUV[2 * k], &blendUV[2 * k + 1]);
      }
    }
    if (exact) NudgeMinifiedSamples(corners, sx, sy, entry.tile->textureWidth, entry.tile->textureHeight);
    if (QueuePiece(corners, blendPiece != nullptr ? blendUV : nullptr, diffuse) != 0) return -1;
  }
  return 0;
}
