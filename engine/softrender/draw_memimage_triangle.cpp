// The triangle kernel: one triangle into a MEMIMG, texture-mapped under every blend mode
// through the pixel operations the stretched blit uses, or in one flat colour through
// the rectangle fill's arithmetic, clipped to the draw area.
#include "engine/softrender/fill_ops.h"
#include "engine/softrender/kernel_setup.h"
#include "engine/softrender/rect_clip.h"
#include "engine/softrender/simd_rows.h"
#include "engine/softrender/triangle_setup.h"

namespace softrender {

namespace {

// The flat colour tinted through the product table channel by channel; a white tint
// leaves it as it is, row 255 of the table being the identity. A 32-bit colour keeps its
// fourth byte; a 16-bit colour keeps only its three fields.
template <class F>
uint32_t TintFlatColour(uint32_t colour, uint32_t tint) {
  uint32_t out = F::k32 ? (colour & 0xFF000000u) : 0u;
  for (int c = 0; c < 3; ++c) {
    const uint32_t t = (tint >> (8 * c)) & 0xFF;
    out |= static_cast<uint32_t>(BlendProductTable[t][F::Chan(colour, c)]) << F::kShift[c];
  }
  return out;
}

template <class F>
void DrawFlatTriangle(const TriangleSetup& tri, const ClipRect& clip, const MEMIMG& dest, uint32_t mode, uint32_t p,
                      uint32_t colour) {
  uint8_t* const first = dest.firstPixel;
  const ptrdiff_t pitch = dest.storage->pitch;
  WithFillOp<F>(mode, p, colour, [&](auto op) {
    ForEachTriangleSpan(tri, clip, [&](int64_t row, int64_t x0, int64_t x1) {
      uint8_t* d = first + static_cast<ptrdiff_t>(row) * pitch + static_cast<ptrdiff_t>(x0) * F::kBytes;
      const ptrdiff_t n = static_cast<ptrdiff_t>(x1 - x0);
      for (ptrdiff_t i = 0; i < n; ++i) F::Store(d + i * F::kBytes, op(F::Load(d + i * F::kBytes)));
    });
  });
}

}  // namespace

}  // namespace softrender

void DrawMemImageTriangle(MEMIMG* dest, const MEMIMG* texture, const MemImageVertex* vertices, int transFlag,
                          const MEMIMG* blendImage, uint32_t color) {
  using namespace softrender;
  if (vertices == nullptr || !IsUsableImage(dest)) return;
  const MemImageStorage& ds = *dest->storage;
  // The blend image is read at the texel of every drawn pixel, which always lies inside
  // the texture: covering the texture keeps every read inside the blend image.
  if (texture != nullptr && !CanDrawImage(dest, texture, blendImage)) return;
  if (ds.paletteFlag == 1 || ds.alphaFlag == 1) return;
  if (ds.colorType != kMemImageRgb565 && ds.colorType != kMemImageXrgb8) return;
  TriangleSetup tri;
  if (!SetUpTriangle(vertices, &tri)) return;

  const CallState call = ReadCallState(GetMemImageDrawState());
  const int64_t mode = ModeAfterShortcuts(call.mode, call.param);
  if (mode < 0) return;
  const ClipRect clip = DrawClip(call.drawArea, dest->width, dest->height);
  if (clip.IsEmpty()) return;
  const bool is32 = ds.colorType == kMemImageXrgb8;

  if (texture == nullptr) {
    const uint32_t m = static_cast<uint32_t>(mode);
    if (is32) {
      DrawFlatTriangle<Fmt32>(tri, clip, *dest, m, call.param, TintFlatColour<Fmt32>(color, call.tint));
    } else {
      DrawFlatTriangle<Fmt16>(tri, clip, *dest, m, call.param, TintFlatColour<Fmt16>(color, call.tint));
    }
    return;
  }

  const OpChoice choice =
      GeneralOpChoice(call, static_cast<uint32_t>(mode), *texture->storage, blendImage != nullptr, transFlag != 0);
  DrawJob job = SourceJob(call, *texture, blendImage);
  job.dst = dest->firstPixel;
  job.dstPitch = ds.pitch;
  job.triangle = &tri;
  job.clip = clip;
  job.texWidth = texture->width;
  job.texHeight = texture->height;
  if (!PixelBuffersOverlap(ds, *texture->storage) && RunSimdTriangleSpans(job, choice)) return;
  RunPixelOps(Traversal::kTriangle, job, choice);
}
