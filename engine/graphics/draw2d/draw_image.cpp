// The draw gate and the whole-image draws: every one is refused or let through the same
// way, then routed to the hardware builders, the software renderer, or the hardware
// builders between the two halves of the subtract emulation.
#include "engine/graphics/draw2d/draw_image.h"

#include <cmath>

#include "engine/core/base/engine_status.h"
#include "engine/graphics/device/draw_2d_wait.h"
#include "engine/graphics/draw2d/draw_image_gate.h"
#include "engine/graphics/draw2d/quad_builders.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/media/movie/movie.h"
#include "engine/softrender/softrender.h"

namespace {

int Truncate(float value) { return static_cast<int>(value); }

// Runs the hardware draw between the halves of the subtract emulation over rect when the
// device cannot subtract.
template <typename Draw>
int WithSubtractEmulation(const int* rect, Draw draw) {
  if (!NeedsSubtractEmulation()) return draw();
  BeginSubtractEmulation(rect);
  const int result = draw();
  EndSubtractEmulation(rect);
  return result;
}

void Order(int* a, int* b) {
  if (*b < *a) {
    const int t = *a;
    *a = *b;
    *b = t;
  }
}

}  // namespace

int BlendImageCoversImage(int blendSource, int image) {
  const ImageRecord* blend = GetImageRecord(blendSource, 0);
  const ImageRecord* record = GetImageRecord(image, 0);
  if (blend == nullptr || record == nullptr) return 0;
  return blend->width >= record->width && blend->height >= record->height ? 1 : 0;
}

int EnterDrawGate(int image, DrawGate* gate) {
  if (Graphics().draw.drawAreaEmpty) return 0;
  if (GetImageRecord(image, 0) == nullptr || GetImageRecord(image, 0)->origin == nullptr) return -1;
  const int blendSource = Graphics().draw.blendSourceImage;
  if (blendSource > 0 && !BlendImageCoversImage(blendSource, image)) return -1;
  WaitBeforeDrawing();
  // The wait pumps messages: the records are looked up again after it.
  gate->record = GetImageRecord(image, 0);
  if (gate->record == nullptr || gate->record->origin == nullptr) return -1;
  gate->blend = blendSource > 0 ? GetImageRecord(blendSource, 0) : nullptr;
  if (gate->record->movie >= 0) {
    // The frame of the moment first; its callback may write the image's pixels.
    UpdateMovieFrame(gate->record->movie);
    gate->record = GetImageRecord(image, 0);
    if (gate->record == nullptr) return -1;
  }
  gate->hardware = IsImageInTextures(gate->record);
  return 1;
}

int DrawImage(int x, int y, int image, int transparency) {
  if (!IsEngineStarted()) return -1;
  DrawGate gate;
  const int entered = EnterDrawGate(image, &gate);
  if (entered != 1) return entered;
  const ImageRecord* record = gate.record;
  if (!gate.hardware) return SoftwareDrawImage(x, y, transparency, &record->softwareView);
  const int rect[4] = {x, y, x + record->width, y + record->height};
  return WithSubtractEmulation(rect, [&]() {
    return HardwareDrawImage(gate.blend, x, y, static_cast<float>(x), static_cast<float>(y), record, transparency, 1);
  });
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparency) {
  DrawGate gate;
  const int entered = EnterDrawGate(image, &gate);
  if (entered != 1) return entered;
  const ImageRecord* record = gate.record;
  if (!gate.hardware) return SoftwareDrawImageStretched(x1, y1, x2, y2, &record->softwareView, transparency);
  int rect[4] = {x1, y1, x2, y2};
  Order(&rect[0], &rect[2]);
  Order(&rect[1], &rect[3]);
  return WithSubtractEmulation(rect, [&]() {
    return HardwareDrawImageStretched(record, gate.blend, static_cast<float>(x1), static_cast<float>(y1),
                                      static_cast<float>(x2), static_cast<float>(y2), transparency, 1);
  });
}

int DrawImageStretchedF(float x1, float y1, float x2, float y2, int image, int transparency) {
  DrawGate gate;
  const int entered = EnterDrawGate(image, &gate);
  if (entered != 1) return entered;
  const ImageRecord* record = gate.record;
  if (!gate.hardware) {
    return SoftwareDrawImageStretched(Truncate(x1), Truncate(y1), Truncate(x2), Truncate(y2), &record->softwareView,
                                      transparency);
  }
  int rect[4] = {Truncate(x1), Truncate(y1), Truncate(x2), Truncate(y2)};
  Order(&rect[0], &rect[2]);
  Order(&rect[1], &rect[3]);
  return WithSubtractEmulation(
      rect, [&]() { return HardwareDrawImageStretched(record, gate.blend, x1, y1, x2, y2, transparency, 0); });
}

int DrawImageMirrored(int x, int y, int image, int transparency) {
  int width = 0;
  int height = 0;
  if (GetImageRecord(image, 0) == nullptr || GetImageSize(image, &width, &height) != 0) return -1;
  return DrawImageStretched(x + width, y, x, y + height, image, transparency);
}

int DrawImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int image,
                   int transparency) {
  return DrawImageQuad(image, x1, y1, x2, y2, x3, y3, x4, y4, transparency, 0);
}

int DrawImageQuad(int image, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                  int transparency, int extra) {
  DrawGate gate;
  const int entered = EnterDrawGate(image, &gate);
  if (entered != 1) return entered;
  const ImageRecord* record = gate.record;
  // Points 3 and 4 are the bottom-right and bottom-left corners; the builders take the
  // bottom-left first.
  if (!gate.hardware) {
    return SoftwareDrawImageQuadF(x1, y1, x2, y2, x4, y4, x3, y3, &record->softwareView, transparency);
  }
  const float xs[4] = {x1, x2, x3, x4};
  const float ys[4] = {y1, y2, y3, y4};
  float left = xs[0], right = xs[0], top = ys[0], bottom = ys[0];
  for (int i = 1; i < 4; ++i) {
    left = std::fmin(left, xs[i]);
    right = std::fmax(right, xs[i]);
    top = std::fmin(top, ys[i]);
    bottom = std::fmax(bottom, ys[i]);
  }
  const int rect[4] = {Truncate(left), Truncate(top), Truncate(right) < 0 ? 0 : Truncate(right),
                       Truncate(bottom) < 0 ? 0 : Truncate(bottom)};
  return WithSubtractEmulation(rect, [&]() {
    return HardwareDrawImageQuadF(x1, y1, x2, y2, x4, y4, x3, y3, record, gate.blend, transparency, extra);
  });
}
