// The rectangle fill: one colour under the blend mode, parameter and tint, clipped to
// the draw area. It reads nothing global but the fixed blend tables, so a loading worker
// can fill under a draw state of its own.
#include <utility>

#include "engine/softrender/fill_ops.h"
#include "engine/softrender/kernel_setup.h"
#include "engine/softrender/rect_clip.h"

namespace softrender {

namespace {

struct FillJob {
  uint8_t* row;  // first pixel of the clipped rectangle
  ptrdiff_t pitch;
  int32_t width;
  int32_t height;
};

// One loop per operation: `op` maps a destination pixel to its new value.
template <class F, class Op>
void FillLoop(const FillJob& job, Op op) {
  for (int32_t j = 0; j < job.height; ++j) {
    uint8_t* d = job.row + static_cast<ptrdiff_t>(j) * job.pitch;
    for (int32_t i = 0; i < job.width; ++i, d += F::kBytes) F::Store(d, op(F::Load(d)));
  }
}

template <class F>
uint32_t TintFillColour(uint32_t colour, uint32_t tint) {
  const uint32_t t[3] = {tint & 0xFF, (tint >> 8) & 0xFF, (tint >> 16) & 0xFF};
  uint32_t out = colour & ~((F::kMax[0] << F::kShift[0]) | (F::kMax[1] << F::kShift[1]) | (F::kMax[2] << F::kShift[2]));
  for (int c = 0; c < 3; ++c) out |= ((F::Chan(colour, c) * t[c]) >> 8) << F::kShift[c];
  return out;
}

template <class F>
void FillWithMode(const FillJob& job, uint32_t mode, uint32_t p, uint32_t colour) {
  WithFillOp<F>(mode, p, colour, [&](auto op) { FillLoop<F>(job, op); });
}

}  // namespace

}  // namespace softrender

void FillMemImageRectWithState(const MemImageDrawState& state, MEMIMG* dest, const int* rect, uint32_t color) {
  using namespace softrender;
  if (!IsUsableImage(dest)) return;
  const MemImageStorage& ds = *dest->storage;
  if (ds.paletteFlag == 1 || ds.alphaFlag == 1) return;
  if (ds.colorType != kMemImageRgb565 && ds.colorType != kMemImageXrgb8) return;

  ClipRect r{0, 0, dest->width, dest->height};
  if (rect != nullptr) {
    r = ClipRect{rect[0], rect[1], rect[2], rect[3]};
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
  }
  const CallState call = ReadCallState(state);
  ClampRectInto(&r, DrawClip(call.drawArea, dest->width, dest->height));
  if (r.IsEmpty()) return;

  uint32_t mode = call.mode;
  const uint32_t p = call.param;
  if (!ModeHasOperation(mode)) return;
  if (mode == kBlendAlpha && p == 255) mode = kBlendCopy;
  if (p == 0 && (mode == kBlendAlpha || mode == kBlendAdd || mode == kBlendSubtract)) return;

  const bool is32 = ds.colorType == kMemImageXrgb8;
  // A 16-bit colour lives in the low half; anything above it is not a colour.
  uint32_t colour = is32 ? color : (color & 0xFFFFu);
  if (call.tinted) colour = is32 ? TintFillColour<Fmt32>(colour, call.tint) : TintFillColour<Fmt16>(colour, call.tint);

  FillJob job;
  job.row =
      dest->firstPixel + static_cast<ptrdiff_t>(r.top) * ds.pitch + static_cast<ptrdiff_t>(r.left) * ds.pixelBytes;
  job.pitch = ds.pitch;
  job.width = r.Width();
  job.height = r.Height();
  if (is32) {
    FillWithMode<Fmt32>(job, mode, p, colour);
  } else {
    FillWithMode<Fmt16>(job, mode, p, colour);
  }
}

void FillMemImageRect(MEMIMG* dest, const int* rect, uint32_t color) {
  FillMemImageRectWithState(GetMemImageDrawState(), dest, rect, color);
}
