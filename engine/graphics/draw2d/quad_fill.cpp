// Coloured rectangles, user vertices, the subtract emulation and the small device
// switches the lighting and filter code use.
#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/quad_builders.h"
#include "engine/graphics/draw2d/quad_piece.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/graphics/state/graphics_state.h"

namespace {

struct SubtractEmulation {
  int parameter;  // the blend parameter of the subtract draw
};
SubtractEmulation g_subtract;

// Inverts the rectangle: with the subtract row on a device that cannot subtract, white
// blended over the destination leaves 1 - destination.
void InvertRect(const int* rect) {
  const uint32_t tint = GetDrawTintColor();
  SetDrawTint(255, 255, 255);
  SelectBlendMode(3, 255);
  HardwareFillRect(rect[0], rect[1], rect[2], rect[3], static_cast<uint32_t>(MakeScreenColor(255, 255, 255)));
  SetDrawTintColor(tint);
}

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

int HardwareFillRect(int left, int top, int right, int bottom, uint32_t screenColor) {
  if (!HasD3DDevice()) return -1;
  if (right < left) {
    const int t = left;
    left = right;
    right = t;
  }
  if (bottom < top) {
    const int t = top;
    top = bottom;
    bottom = t;
  }
  const int* area = Graphics().draw.drawArea;
  left = Clamp(left, area[0], area[2]);
  right = Clamp(right, area[0], area[2]);
  top = Clamp(top, area[1], area[3]);
  bottom = Clamp(bottom, area[1], area[3]);
  if (left >= right || top >= bottom) return 0;
  PrepareTileDraw(nullptr, kDrawVertexColor);

  int red = 0;
  int green = 0;
  int blue = 0;
  SplitScreenColor(screenColor, &red, &green, &blue);
  const uint32_t diffuse = GetDrawDiffuseColor();
  const uint32_t r = static_cast<uint32_t>(red) * ((diffuse >> 16) & 0xFF) / 255;
  const uint32_t g = static_cast<uint32_t>(green) * ((diffuse >> 8) & 0xFF) / 255;
  const uint32_t b = static_cast<uint32_t>(blue) * (diffuse & 0xFF) / 255;
  const uint32_t color = (diffuse & 0xFF000000u) | (r << 16) | (g << 8) | b;

  auto* v = static_cast<ScreenVertex*>(AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtTriangleList, 6));
  if (v == nullptr) return -1;
  const float xs[4] = {static_cast<float>(left), static_cast<float>(right), static_cast<float>(left),
                       static_cast<float>(right)};
  const float ys[4] = {static_cast<float>(top), static_cast<float>(top), static_cast<float>(bottom),
                       static_cast<float>(bottom)};
  static const int kOrder[6] = {0, 1, 2, 3, 2, 1};
  for (int i = 0; i < 6; ++i) {
    v[i].x = xs[kOrder[i]];
    v[i].y = ys[kOrder[i]];
    v[i].z = Graphics().draw.depth2DValue;
    v[i].diffuse = color;
  }
  return 0;
}

int HardwareDrawVertices(int tileIndex, int transparency, const ImageRecord* record,
                         const ScreenTexturedVertex* vertices, int count, int primitiveKind, int extraFlags, int fill,
                         int swap) {
  if (!HasD3DDevice()) return -1;
  if (vertices == nullptr || count <= 0) return -1;
  FlushVertexBatch(0);
  BeginDeviceScene();
  int flags = extraFlags + (transparency ? 0x880 : 0) + (fill ? 0x1000 : 0x5078);
  flags |= ImageDrawFlags(record, 0);
  void* texture = nullptr;
  const TileDrawEntry* first = nullptr;
  if (record != nullptr && IsImageInTextures(record)) {
    if (tileIndex < 0 || tileIndex >= record->origin->tileCount) return -1;
    texture = record->origin->tiles[tileIndex].texture;
    if (record->tileEntryCount > 0) first = &ImageTileEntries(record)[0];
  }
  ApplyDrawState(texture, flags);

  const ScreenTexturedVertex* drawn = vertices;
  ScreenTexturedVertex* copy = nullptr;
  if (fill && first != nullptr) {
    copy = static_cast<ScreenTexturedVertex*>(
        MemAlloc(static_cast<size_t>(count) * sizeof(ScreenTexturedVertex), __FILE__, __LINE__));
    if (copy == nullptr) return -1;
    std::memcpy(copy, vertices, static_cast<size_t>(count) * sizeof(ScreenTexturedVertex));
    static const int kCorner[6] = {kCornerTopLeft,     kCornerTopRight,   kCornerBottomLeft,
                                   kCornerBottomRight, kCornerBottomLeft, kCornerTopRight};
    for (int i = 0; i < count; ++i) {
      const TileCorner& c = first->corners[kCorner[i % 6]];
      const TileCorner& across = first->corners[kCorner[i % 6] ^ 1];
      copy[i].u = swap ? across.u : c.u;
      copy[i].v = c.v;
    }
    drawn = copy;
  }
  const int primitives = PrimitiveCountOf(static_cast<uint32_t>(primitiveKind), count);
  int result = 0;
  if (primitives > 0) {
    SetBatchVertexFormat(kFvfXyzRhw | kFvfDiffuse | kFvfTex1);
    result = DeviceDrawPrimitiveUP(static_cast<uint32_t>(primitiveKind), static_cast<uint32_t>(primitives), drawn,
                                   sizeof(ScreenTexturedVertex)) < 0
                 ? -1
                 : 0;
  }
  MemFree(copy);
  return result;
}

int NeedsSubtractEmulation() {
  return Graphics().draw.blendMode == 3 && IsHardwarePath() && HasD3DDevice() && !Graphics().capabilities.nativeSubtract
             ? 1
             : 0;
}

int BeginSubtractEmulation(const int* rect) {
  if (!HasD3DDevice() || rect == nullptr) return -1;
  g_subtract.parameter = Graphics().draw.blendParameter;
  InvertRect(rect);
  SelectBlendMode(5, g_subtract.parameter);
  return 0;
}

int EndSubtractEmulation(const int* rect) {
  if (!HasD3DDevice() || rect == nullptr) return -1;
  InvertRect(rect);
  SelectBlendMode(3, g_subtract.parameter);
  return 0;
}

int SetDeviceLighting(int on) {
  if (!HasD3DDevice()) return -1;
  if (ApplyLightingState(on ? 1 : 0) != 0) return -1;
  Graphics().deviceState.stateChanged = 1;
  return 0;
}

int ResetTexCoordIndices() {
  if (!HasD3DDevice()) return -1;
  DeviceStateCache& state = Graphics().deviceState;
  for (int stage = 0; stage < kStageCount; ++stage) {
    if (!state.reapplyAll && state.stages[stage].coordIndex == stage) continue;
    FlushVertexBatch(0);
    DeviceSetTextureStageState(static_cast<uint32_t>(stage), kTssTexCoordIndex, static_cast<uint32_t>(stage));
    state.stages[stage].coordIndex = stage;
  }
  return 0;
}
