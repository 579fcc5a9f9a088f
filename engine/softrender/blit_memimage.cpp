// The blit: a whole source image drawn unscaled at a point, clipped to the draw area.
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/softrender/kernel_setup.h"
#include "engine/softrender/rect_clip.h"

namespace softrender {

namespace {

// The byte-exact saturating add or subtract of whole 32-bit pixels, four at a time where
// the processor has 128-bit packed byte arithmetic.
template <bool kSubtract>
void SaturateBytesRow(uint8_t* d, const uint8_t* s, int32_t n) {
  int32_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
    const __m128i r = kSubtract ? _mm_subs_epu8(b, a) : _mm_adds_epu8(b, a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), r);
  }
#endif
  for (; i < n; ++i) {
    const uint32_t sv = Load32(s + 4 * i);
    const uint32_t dv = Load32(d + 4 * i);
    Store32(d + 4 * i, kSubtract ? SubtractSaturateBytes32(sv, dv) : AddSaturateBytes32(sv, dv));
  }
}

// Loops that work on whole rows: the plain copy and the exact unscaled add and subtract
// of a plain 32-bit source. Returns false when the call needs the general pixel loops.
bool RunRowLoop(const DrawJob& job, const OpChoice& choice, int srcBytes) {
  if (choice.trans || choice.tint || choice.blend) return false;
  const bool wholeCopy = choice.op == PixelOp::kCopy && (choice.kind == SourceKind::kPlain ||
                                                         (choice.kind == SourceKind::kAlphaIgnored && choice.is32));
  const bool exactRow = choice.is32 && choice.exact && choice.kind == SourceKind::kPlain &&
                        (choice.op == PixelOp::kAddUnscaled || choice.op == PixelOp::kSubtractUnscaled);
  if (!wholeCopy && !exactRow) return false;
  const int dstBytes = choice.is32 ? 4 : 2;
  for (int32_t j = 0; j < job.height; ++j) {
    const uint8_t* s =
        job.src + (static_cast<ptrdiff_t>(job.row0) + j) * job.srcPitch + static_cast<ptrdiff_t>(job.col0) * srcBytes;
    uint8_t* d = job.dst + static_cast<ptrdiff_t>(j) * job.dstPitch;
    if (wholeCopy) {
      // Source and destination may be views of one storage.
      std::memmove(d, s, static_cast<size_t>(job.width) * dstBytes);
    } else if (choice.op == PixelOp::kAddUnscaled) {
      SaturateBytesRow<false>(d, s, job.width);
    } else {
      SaturateBytesRow<true>(d, s, job.width);
    }
  }
  return true;
}

}  // namespace

void BlitMemImageWithState(const MemImageDrawState& state, MEMIMG* dest, const MEMIMG* source, int x, int y,
                           int transFlag, const MEMIMG* blendImage) {
  if (!CanDrawImage(dest, source, blendImage)) return;
  const CallState call = ReadCallState(state);
  const int64_t mode = ModeAfterShortcuts(call.mode, call.param);
  // The blit draws nothing at parameter 0 in modes 10 and 11 either.
  if (mode < 0 || (call.param == 0 && (mode == kBlendInvertedAlpha || mode == kBlendMultiplyAlpha))) return;

  // Clip in 64 bits: x + width may pass the int range.
  const ClipRect clip = DrawClip(call.drawArea, dest->width, dest->height);
  const int64_t left = std::max<int64_t>(x, clip.left);
  const int64_t top = std::max<int64_t>(y, clip.top);
  const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + source->width, clip.right);
  const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + source->height, clip.bottom);
  if (right <= left || bottom <= top) return;

  OpChoice choice =
      GeneralOpChoice(call, static_cast<uint32_t>(mode), *source->storage, blendImage != nullptr, transFlag != 0);
  // The blit's own forms. Without tint, blend image and transparency an alpha source is
  // copied whole; unweighted, mode 1 at 128 averages and add and subtract at 255 go unscaled.
  if (choice.op == PixelOp::kCopy && !choice.tint && !choice.blend && !choice.trans &&
      choice.kind == SourceKind::kAlpha) {
    choice.kind = SourceKind::kAlphaIgnored;
  }
  if (choice.op == PixelOp::kAlphaBlend && call.param == 128 && IsUnweighted(choice)) choice.op = PixelOp::kAverage;
  TakeUnscaledForm(call, &choice);

  // The clipped edges lie within the destination.
  const ClipRect drawn{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                       static_cast<int32_t>(bottom)};
  DrawJob job = SourceJob(call, *source, blendImage);
  SetJobDestination(&job, *dest, drawn);
  job.col0 = left - x;
  job.row0 = top - y;
  job.xdir = 1;
  job.ydir = 1;

  if (RunRowLoop(job, choice, source->storage->pixelBytes)) return;
  RunPixelOps(Traversal::kBlit, job, choice);
}

}  // namespace softrender

void BlitMemImage(MEMIMG* dest, const MEMIMG* source, int x, int y, int transFlag, const MEMIMG* blendImage) {
  softrender::BlitMemImageWithState(GetMemImageDrawState(), dest, source, x, y, transFlag, blendImage);
}
