// The stretched blit: a whole source image scaled into a rectangle by 16.16 fixed-point
// sampling, mirrored where the corners are reversed, clipped to the draw area.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/softrender/kernel_setup.h"
#include "engine/softrender/rect_clip.h"
#include "engine/softrender/simd_rows.h"

namespace softrender {

namespace {

// One axis of the set-up: the ordered edges, the direction, the 16.16 step, and for the
// first drawn pixel its source index and start accumulator. 64-bit arithmetic keeps every
// product exact whatever the rectangle's size.
struct Axis {
  int64_t low;
  int64_t high;
  int32_t dir;
  int64_t step;

  static Axis Order(int64_t a, int64_t b) { return a > b ? Axis{b, a, -1, 0} : Axis{a, b, 1, 0}; }
  int64_t Length() const { return high - low; }

  // Source index (counted from the near edge) and accumulator at clipped edge `clipLow`.
  void Start(int64_t clipLow, int64_t* skip, int64_t* acc) const {
    const int64_t covered = (clipLow - low) * 65536;
    *skip = covered / step;
    *acc = step - (covered - *skip * step);
  }
};

// One row of whole source pixels through the column table. Kept out of line so that its
// few pointers stay in registers.
template <class F, class Src>
[[gnu::noinline]] void GatherRow(uint8_t* d, const uint8_t* srow, const int32_t* columns, int32_t width,
                                 const PixelCtx& ctx) {
  const PixelCtx local = ctx;
  for (int32_t i = 0; i < width; ++i) {
    F::Store(d + static_cast<ptrdiff_t>(i) * F::kBytes,
             Src::Colour(local, srow + static_cast<ptrdiff_t>(columns[i]) * Src::kBytes));
  }
}

// The copy that reads nothing of the destination (no key, tint or weight) writes whole
// rows from the column table; a row that shows the same source row as the row above is
// that row again, taken from the destination when the two images share no pixel bytes.
template <class F, class Src>
void CopyRows(const DrawJob& shared, bool rowsFromDestination) {
  const DrawJob job = shared;  // not aliased by the pixel stores
  const int32_t* const columns = job.columns;
  const int32_t width = job.width;
  const size_t rowBytes = static_cast<size_t>(width) * F::kBytes;
  int64_t row = job.row0;
  int64_t yacc = job.yacc0;
  int64_t previousRow = -1;
  const uint8_t* previous = nullptr;
  for (int32_t j = 0; j < job.height; ++j) {
    uint8_t* d = job.dst + static_cast<ptrdiff_t>(j) * job.dstPitch;
    if (rowsFromDestination && row == previousRow) {
      std::memcpy(d, previous, rowBytes);
    } else {
      const uint8_t* srow = job.src + static_cast<ptrdiff_t>(row) * job.srcPitch;
      GatherRow<F, Src>(d, srow, columns, width, job.ctx);
      previousRow = row;
      previous = d;
    }
    yacc -= 65536;
    while (yacc <= 0) {
      row += job.ydir;
      yacc += job.ystep;
    }
  }
}

bool RunCopyRows(const DrawJob& job, const OpChoice& choice, bool rowsFromDestination) {
  if (choice.op != PixelOp::kCopy || choice.trans || choice.tint || choice.blend) return false;
  if (choice.kind == SourceKind::kPlain) {
    if (choice.is32) {
      CopyRows<Fmt32, SrcPlain<Fmt32>>(job, rowsFromDestination);
    } else {
      CopyRows<Fmt16, SrcPlain<Fmt16>>(job, rowsFromDestination);
    }
    return true;
  }
  if (choice.kind == SourceKind::kPalette) {
    if (choice.is32) {
      CopyRows<Fmt32, SrcPalette<Fmt32>>(job, rowsFromDestination);
    } else {
      CopyRows<Fmt16, SrcPalette<Fmt16>>(job, rowsFromDestination);
    }
    return true;
  }
  return false;
}

}  // namespace

}  // namespace softrender

void StretchBlitMemImage(MEMIMG* dest, const MEMIMG* source, const int* rect, int transFlag, const MEMIMG* blendImage) {
  using namespace softrender;
  if (rect == nullptr) return;
  Axis xs = Axis::Order(rect[0], rect[2]);
  Axis ys = Axis::Order(rect[1], rect[3]);
  const int64_t dw = xs.Length();
  const int64_t dh = ys.Length();
  if (dw == 0 || dh == 0) return;
  if (!IsUsableImage(source)) return;
  const int64_t sw = source->width;
  const int64_t sh = source->height;
  if (sw <= 0 || sh <= 0) return;

  const MemImageDrawState& state = GetMemImageDrawState();
  if (dw == sw && dh == sh && xs.dir > 0 && ys.dir > 0) {
    BlitMemImageWithState(state, dest, source, static_cast<int>(xs.low), static_cast<int>(ys.low), transFlag,
                          blendImage);
    return;
  }

  // A destination of another format would be written with the source's pixel size.
  if (!CanDrawImage(dest, source, blendImage)) return;
  const CallState call = ReadCallState(state);
  const int64_t mode = ModeAfterShortcuts(call.mode, call.param);
  if (mode < 0) return;

  xs.step = dw * 65536 / sw;
  ys.step = dh * 65536 / sh;
  // A step below one pixel's worth would never advance; a last pixel that maps past the
  // source (sizes beyond 65536) would read outside it.
  if (xs.step == 0 || ys.step == 0) return;
  if ((dw - 1) * 65536 / xs.step >= sw || (dh - 1) * 65536 / ys.step >= sh) return;

  const ClipRect clip = DrawClip(call.drawArea, dest->width, dest->height);
  // Each edge of the rectangle clamped into the clip.
  auto into = [](int64_t edge, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp<int64_t>(edge, low, high));
  };
  const ClipRect drawn{into(xs.low, clip.left, clip.right), into(ys.low, clip.top, clip.bottom),
                       into(xs.high, clip.left, clip.right), into(ys.high, clip.top, clip.bottom)};
  if (drawn.IsEmpty()) return;

  OpChoice choice =
      GeneralOpChoice(call, static_cast<uint32_t>(mode), *source->storage, blendImage != nullptr, transFlag != 0);
  // The stretched blit's own form: unweighted, subtract at 255 goes unscaled (add does not).
  if (choice.op == PixelOp::kSubtract) TakeUnscaledForm(call, &choice);

  DrawJob job = SourceJob(call, *source, blendImage);
  SetJobDestination(&job, *dest, drawn);
  int64_t xskip, yskip;
  xs.Start(drawn.left, &xskip, &job.xacc0);
  ys.Start(drawn.top, &yskip, &job.yacc0);
  job.col0 = xs.dir > 0 ? xskip : sw - 1 - xskip;
  job.row0 = ys.dir > 0 ? yskip : sh - 1 - yskip;
  job.xdir = xs.dir;
  job.ydir = ys.dir;
  job.xstep = xs.step;
  job.ystep = ys.step;
  // The columns of a common row fit a table on the stack; wider draws take one from the heap.
  int32_t stackColumns[2048];
  std::vector<int32_t> heapColumns;
  int32_t* columns = stackColumns;
  if (job.width > 2048) {
    heapColumns.resize(static_cast<size_t>(job.width));
    columns = heapColumns.data();
  }
  StretchColumns(job, columns);
  job.columns = columns;
  const bool shared = PixelBuffersOverlap(*dest->storage, *source->storage);
  if (RunCopyRows(job, choice, !shared)) return;
  if (!shared && RunSimdStretchRows(job, choice)) return;
  RunPixelOps(Traversal::kStretch, job, choice);
}
