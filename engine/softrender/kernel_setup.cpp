// Per-call set-up shared by the image-drawing kernels.
#include "engine/softrender/kernel_setup.h"

namespace softrender {

CallState ReadCallState(const MemImageDrawState& state) {
  CallState call;
  call.mode = static_cast<uint32_t>(state.blendMode);
  // The graphics layer clamps the parameter; clamping here as well keeps every table
  // index in range whoever set the state.
  const int32_t p = state.blendParam;
  call.param = static_cast<uint32_t>(p < 0 ? 0 : (p > 255 ? 255 : p));
  call.tint = state.tint;
  call.tinted = (state.tint & 0xFFFFFFu) != 0xFFFFFFu;
  for (int i = 0; i < 4; ++i) call.drawArea[i] = state.drawArea[i];
  return call;
}

bool ModeHasOperation(uint32_t mode) { return mode <= 4 || mode == 10 || mode == 11; }

PixelOp GeneralPixelOp(uint32_t mode) {
  switch (mode) {
    case kBlendCopy:
      return PixelOp::kCopy;
    case kBlendAlpha:
      return PixelOp::kAlphaBlend;
    case kBlendAdd:
      return PixelOp::kAdd;
    case kBlendSubtract:
      return PixelOp::kSubtract;
    case kBlendMultiply:
      return PixelOp::kMultiply;
    case kBlendInvertedAlpha:
      return PixelOp::kInvertedAlpha;
    default:
      return PixelOp::kMultiplyAlpha;
  }
}

int64_t ModeAfterShortcuts(uint32_t mode, uint32_t param) {
  if (!ModeHasOperation(mode)) return -1;
  if (param == 0 && (mode == kBlendAlpha || mode == kBlendAdd || mode == kBlendSubtract)) return -1;
  if (mode == kBlendAlpha && param == 255) return kBlendCopy;
  return mode;
}

bool IsUsableImage(const MEMIMG* image) {
  return IsMemImageValid(image) && image->firstPixel != nullptr && image->width >= 0 && image->height >= 0;
}

bool FormatsMatch(const MEMIMG& dest, const MEMIMG& source) {
  const MemImageStorage& d = *dest.storage;
  const MemImageStorage& s = *source.storage;
  if (s.colorType != kMemImageRgb565 && s.colorType != kMemImageXrgb8) return false;
  return d.colorType == s.colorType && d.paletteFlag != 1 && d.alphaFlag != 1;
}

bool BlendImageCovers(const MEMIMG* blendImage, const MEMIMG& source) {
  return IsUsableImage(blendImage) && blendImage->storage->pixelBytes == 1 && blendImage->width >= source.width &&
         blendImage->height >= source.height;
}

bool CanDrawImage(const MEMIMG* dest, const MEMIMG* source, const MEMIMG* blendImage) {
  if (!IsUsableImage(dest) || !IsUsableImage(source)) return false;
  if (!FormatsMatch(*dest, *source)) return false;
  if (blendImage != nullptr && !BlendImageCovers(blendImage, *source)) return false;
  const MemImageStorage& s = *source->storage;
  return SourceKindOf(s) != SourceKind::kPalette || s.palette != nullptr;
}

bool PixelBuffersOverlap(const MemImageStorage& a, const MemImageStorage& b) {
  const uintptr_t a0 = reinterpret_cast<uintptr_t>(a.pixels);
  const uintptr_t b0 = reinterpret_cast<uintptr_t>(b.pixels);
  const uintptr_t a1 = a0 + static_cast<uintptr_t>(a.pitch) * static_cast<uintptr_t>(a.height);
  const uintptr_t b1 = b0 + static_cast<uintptr_t>(b.pitch) * static_cast<uintptr_t>(b.height);
  return a0 < b1 && b0 < a1;
}

SourceKind SourceKindOf(const MemImageStorage& storage) {
  if (storage.paletteFlag == 1) return SourceKind::kPalette;
  if (storage.alphaFlag == 1) return SourceKind::kAlpha;
  return SourceKind::kPlain;
}

PixelCtx MakePixelCtx(const CallState& call, const MemImageStorage& source) {
  PixelCtx ctx;
  ctx.param = call.param;
  ctx.product = BlendProductTable[call.param];
  ctx.tint[0] = BlendProductTable[call.tint & 0xFF];
  ctx.tint[1] = BlendProductTable[(call.tint >> 8) & 0xFF];
  ctx.tint[2] = BlendProductTable[(call.tint >> 16) & 0xFF];
  ctx.delta = &BlendDeltaTable[call.param][255];
  ctx.mix6 = &Blend6BitTable[call.param >> 2][0][0];
  ctx.blendWeights = BlendImageAlphaTable;
  ctx.key = source.transparentColor;
  ctx.palette = static_cast<const uint8_t*>(source.palette);
  return ctx;
}

OpChoice GeneralOpChoice(const CallState& call, uint32_t mode, const MemImageStorage& source, bool blend, bool trans) {
  OpChoice choice;
  choice.is32 = source.colorType == kMemImageXrgb8;
  choice.kind = SourceKindOf(source);
  choice.op = GeneralPixelOp(mode);
  choice.blend = blend;
  choice.tint = call.tinted;
  choice.trans = trans;
  choice.exact = false;
  return choice;
}

bool IsUnweighted(const OpChoice& choice) { return !choice.tint && !choice.blend && choice.kind != SourceKind::kAlpha; }

void TakeUnscaledForm(const CallState& call, OpChoice* choice) {
  const bool add = choice->op == PixelOp::kAdd;
  if ((!add && choice->op != PixelOp::kSubtract) || call.param != 255 || !IsUnweighted(*choice)) return;
  choice->op = add ? PixelOp::kAddUnscaled : PixelOp::kSubtractUnscaled;
  choice->exact = choice->is32 && GetMemImageMmxAvailable() == 1;
}

DrawJob SourceJob(const CallState& call, const MEMIMG& source, const MEMIMG* blendImage) {
  DrawJob job{};
  job.ctx = MakePixelCtx(call, *source.storage);
  job.src = source.firstPixel;
  job.srcPitch = source.storage->pitch;
  if (blendImage != nullptr) {
    job.blend = blendImage->firstPixel;
    job.blendPitch = blendImage->storage->pitch;
  }
  return job;
}

void SetJobDestination(DrawJob* job, const MEMIMG& dest, const ClipRect& drawn) {
  const MemImageStorage& ds = *dest.storage;
  job->dst = dest.firstPixel + static_cast<ptrdiff_t>(drawn.top) * ds.pitch +
             static_cast<ptrdiff_t>(drawn.left) * ds.pixelBytes;
  job->dstPitch = ds.pitch;
  job->width = drawn.Width();
  job->height = drawn.Height();
}

}  // namespace softrender
