// Clearing the render screen, filling images, and user polygons.
#include <cstring>

#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/device/device_scene.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/device/direct3d_wrappers.h"
#include "engine/graphics/device/draw_2d_wait.h"
#include "engine/graphics/device/main_thread_forwarders.h"
#include "engine/graphics/draw2d/draw_2d_screens.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/quad_builders.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/media/pixel/color_format.h"

namespace {

ScreenTexturedVertex* g_polygonScratch = nullptr;
int g_polygonScratchCount = 0;

int Clamp255(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

}  // namespace

int ClearRenderScreen(const int* rect) {
  const bool whole = rect == nullptr || rect[0] < 0 || rect[1] < 0;
  if (!IsHardwarePath()) {
    MEMIMG* target = CurrentDrawTarget();
    if (target != nullptr && IsMemImageValid(target)) FillMemImageRaw(target, whole ? nullptr : rect, 0);
    return 0;
  }
  if (!HasD3DDevice()) return 0;
  FlushVertexBatch(0);
  EndDeviceScene();
  int width = 0;
  int height = 0;
  GetImageSize(GetRenderScreen(), &width, &height);
  SetDeviceViewportRect(0, 0, width, height);
  const DeviceRect area = whole ? DeviceRect{0, 0, width, height} : DeviceRect{rect[0], rect[1], rect[2], rect[3]};
  const uint32_t flags = kClearTarget | (Graphics().direct3d.zBuffer != nullptr ? kClearZBuffer : 0u);
  DeviceClear(whole ? 0 : 1, whole ? nullptr : &area, flags, 0, 1.0f, 0);
  const int* drawArea = Graphics().draw.drawArea;
  if (drawArea[2] > drawArea[0] && drawArea[3] > drawArea[1]) {
    SetDeviceViewportRect(drawArea[0], drawArea[1], drawArea[2] - drawArea[0], drawArea[3] - drawArea[1]);
  }
  return 0;
}

int FillImage(int image, int red, int green, int blue, int alpha, int loaderFlag) {
  ImageRecord* record = GetImageRecord(image, loaderFlag);
  if (record == nullptr || record->origin == nullptr) return -1;
  red = Clamp255(red);
  green = Clamp255(green);
  blue = Clamp255(blue);
  alpha = Clamp255(alpha);
  if (!IsImageInTextures(record)) {
    MEMIMG* view = &record->softwareView;
    if (!IsMemImageValid(view)) return -1;
    // The image's own format, and the image's own area: the screen's draw area has no say
    // over an image that is not being drawn onto the screen.
    MemImageDrawState state = GetMemImageDrawState();
    state.drawArea[0] = 0;
    state.drawArea[1] = 0;
    state.drawArea[2] = view->width;
    state.drawArea[3] = view->height;
    const uint32_t color = PackColorForFormat(view->storage->colorFormat, red, green, blue, alpha);
    FillMemImageRectWithState(state, view, nullptr, color);
    return 0;
  }
  if (!HasD3DDevice()) return -1;
  if (!IsImageDrawable(record)) return 0;
  const uint32_t color = (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>(red) << 16) |
                         (static_cast<uint32_t>(green) << 8) | static_cast<uint32_t>(blue);
  const void* loader = LoaderContextOf(loaderFlag);
  const int count = record->tileEntryCount;
  for (int i = 0; i < count; ++i) {
    const TileDrawEntry& entry = ImageTileEntries(record)[i];
    const DeviceRect rect = {entry.sourceX, entry.sourceY, entry.sourceX + entry.width, entry.sourceY + entry.height};
    if (DeviceColorFillOnMainThread(entry.tile->surface, &rect, color, loader) < 0) return -1;
  }
  return 0;
}

int DrawVertexPolygons(const ScreenTexturedVertex* vertices, int count, int primitiveKind, int image, int extraFlags) {
  if (vertices == nullptr || count <= 0) return -1;
  const ImageRecord* record = nullptr;
  if (image != kScreenNone) {
    record = GetImageRecord(image, 0);
    if (record == nullptr || record->origin == nullptr) return -1;
  }
  WaitBeforeDrawing();
  if (record != nullptr) record = GetImageRecord(image, 0);
  if (image != kScreenNone && record == nullptr) return -1;

  const DrawSettings& s = Graphics().draw;
  const bool blended = s.blendMode != 0 && s.blendParameter != 255;
  const ScreenTexturedVertex* drawn = vertices;
  if (IsDrawTinted() || blended) {
    if (count > g_polygonScratchCount) {
      auto* grown = static_cast<ScreenTexturedVertex*>(
          MemRealloc(g_polygonScratch, static_cast<size_t>(count) * sizeof(ScreenTexturedVertex), __FILE__, __LINE__));
      if (grown == nullptr) return -1;
      g_polygonScratch = grown;
      g_polygonScratchCount = count;
    }
    std::memcpy(g_polygonScratch, vertices, static_cast<size_t>(count) * sizeof(ScreenTexturedVertex));
    const int* red = BlendProductTable[s.tint[2]];
    const int* green = BlendProductTable[s.tint[1]];
    const int* blue = BlendProductTable[s.tint[0]];
    const int* alpha = BlendProductTable[s.blendParameter];
    for (int i = 0; i < count; ++i) {
      const uint32_t c = g_polygonScratch[i].diffuse;
      uint32_t a = c >> 24;
      if (s.blendMode != 0) a = static_cast<uint32_t>(alpha[a]);
      g_polygonScratch[i].diffuse = (a << 24) | (static_cast<uint32_t>(red[(c >> 16) & 0xFF]) << 16) |
                                    (static_cast<uint32_t>(green[(c >> 8) & 0xFF]) << 8) |
                                    static_cast<uint32_t>(blue[c & 0xFF]);
    }
    drawn = g_polygonScratch;
  }

  const bool hardware = record != nullptr ? IsImageInTextures(record) : IsHardwarePath() != 0;
  if (!hardware) return 0;
  auto draw = [&]() { return HardwareDrawVertices(0, 0, record, drawn, count, primitiveKind, extraFlags, 0, 0); };
  if (!NeedsSubtractEmulation()) return draw();
  const int* area = s.drawArea;
  BeginSubtractEmulation(area);
  const int result = draw();
  EndSubtractEmulation(area);
  return result;
}

void FreeVertexPolygonScratch() {
  MemFree(g_polygonScratch);
  g_polygonScratch = nullptr;
  g_polygonScratchCount = 0;
}
