// The pixel loops of the image-drawing kernels and the dispatch that instantiates one
// loop per combination of format, source kind, operation and options. Each traversal
// (the blit's one-to-one walk, the stretched blit's 16.16 stepping, the triangle's scan
// lines over a texture plane) runs the shared pixel operations of pixel_ops.h under its
// own rule set.
//
// The loops are instantiated in one file per group of modes: pixel_ops_copy.cpp,
// pixel_ops_add_subtract.cpp and pixel_ops_multiply.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/softrender/pixel_ops.h"
#include "engine/softrender/rect_clip.h"
#include "engine/softrender/triangle_setup.h"

namespace softrender {

enum class Traversal { kBlit, kStretch, kTriangle };

enum class SourceKind { kPlain, kPalette, kAlpha, kAlphaIgnored };

enum class PixelOp {
  kCopy,
  kAlphaBlend,
  kAverage,
  kAdd,
  kSubtract,
  kAddUnscaled,
  kSubtractUnscaled,
  kMultiply,
  kInvertedAlpha,
  kMultiplyAlpha,
};

// The choices a kernel makes once per call.
struct OpChoice {
  bool is32;
  SourceKind kind;
  PixelOp op;
  bool blend;
  bool tint;
  bool trans;
  bool exact;  // unscaled add and subtract: byte-exact saturation
};

// Which destination pixels a call draws and which source and blend-image pixel each
// takes. Addresses are formed by index from the images' first pixels, so no pointer
// ever points outside an image.
struct DrawJob {
  PixelCtx ctx;
  uint8_t* dst;  // the first drawn destination pixel; the triangle: destination pixel (0, 0)
  ptrdiff_t dstPitch;
  int32_t width;       // drawn pixels per row
  int32_t height;      // drawn rows
  const uint8_t* src;  // source pixel (0, 0)
  ptrdiff_t srcPitch;
  const uint8_t* blend;  // blend-image pixel (0, 0), or null
  ptrdiff_t blendPitch;
  int64_t col0;  // source column and row of the first drawn pixel
  int64_t row0;
  // Stretched traversal only: directions (+1 or -1), 16.16 steps and start accumulators,
  // and the source column of every drawn destination column.
  const int32_t* columns;
  int32_t xdir;
  int32_t ydir;
  int64_t xstep;
  int64_t ystep;
  int64_t xacc0;
  int64_t yacc0;
  // Textured triangle only: its sides and texture plane, the clip, the texture's size.
  const TriangleSetup* triangle;
  ClipRect clip;
  int32_t texWidth;
  int32_t texHeight;
};

template <class F, class Src, class Op, class Rules, bool kBlend, bool kTrans>
inline void DrawPixel(const Op& op, const PixelCtx& ctx, const uint8_t* s, unsigned blendByte, uint8_t* d) {
  const uint32_t colour = Src::Colour(ctx, s);
  const unsigned a = kBlend ? ctx.blendWeights[blendByte] : 0u;
  if constexpr (Src::kAlpha) {
    const unsigned al = Src::Alpha(s);
    if constexpr (kTrans) {
      if (al == 0 && !DrawsAlphaZero<Op>::value) return;
      if (al == 255) {
        op.template Apply<kBlend, false, true>(colour, 0, a, d);
        return;
      }
    }
    op.template Apply<kBlend, true, true>(colour, al, a, d);
  } else {
    if constexpr (kTrans) {
      if (Src::template KeyMatch<Rules>(ctx, s, colour)) return;
    }
    op.template Apply<kBlend, false, false>(colour, 0, a, d);
  }
}

struct BlitTraversal {
  using Rules = BlitRules;
  template <class F, class Src, class Op, bool kBlend, bool kTrans>
  [[gnu::noinline]] static void Run(const DrawJob& shared) {
    // Local copies: the pixel stores could otherwise alias the job and the tables' rows.
    const DrawJob job = shared;
    const Op op{job.ctx};
    for (int32_t j = 0; j < job.height; ++j) {
      const ptrdiff_t row = static_cast<ptrdiff_t>(job.row0) + j;
      const uint8_t* s = job.src + row * job.srcPitch + static_cast<ptrdiff_t>(job.col0) * Src::kBytes;
      const uint8_t* b = nullptr;
      if constexpr (kBlend) b = job.blend + row * job.blendPitch + static_cast<ptrdiff_t>(job.col0);
      uint8_t* d = job.dst + static_cast<ptrdiff_t>(j) * job.dstPitch;
      for (int32_t i = 0; i < job.width; ++i) {
        DrawPixel<F, Src, Op, Rules, kBlend, kTrans>(op, job.ctx, s + static_cast<ptrdiff_t>(i) * Src::kBytes,
                                                     kBlend ? b[i] : 0u, d + static_cast<ptrdiff_t>(i) * F::kBytes);
      }
    }
  }
};

// The stretched blit's column stepping, done once per call for the columns drawn: each
// destination pixel takes the current source column; the accumulator loses one
// destination pixel's worth (65536) per pixel and gains xstep per source column, and a
// column is used up when the accumulator reaches 0 or below.
inline void StretchColumns(const DrawJob& job, int32_t* columns) {
  int64_t col = job.col0;
  int64_t xacc = job.xacc0;
  for (int32_t i = 0; i < job.width; ++i) {
    columns[i] = static_cast<int32_t>(col);
    xacc -= 65536;
    while (xacc <= 0) {
      col += job.xdir;
      xacc += job.xstep;
    }
  }
}

// Every row takes the source columns of the column table; rows step like columns.
struct StretchTraversal {
  using Rules = SharedRules;
  template <class F, class Src, class Op, bool kBlend, bool kTrans>
  [[gnu::noinline]] static void Run(const DrawJob& shared) {
    // Local copies: the pixel stores could otherwise alias the job and the tables' rows.
    const DrawJob job = shared;
    const Op op{job.ctx};
    const int32_t* const columns = job.columns;
    const int32_t width = job.width;
    int64_t row = job.row0;
    int64_t yacc = job.yacc0;
    for (int32_t j = 0; j < job.height; ++j) {
      const uint8_t* srow = job.src + static_cast<ptrdiff_t>(row) * job.srcPitch;
      const uint8_t* brow = nullptr;
      if constexpr (kBlend) brow = job.blend + static_cast<ptrdiff_t>(row) * job.blendPitch;
      uint8_t* d = job.dst + static_cast<ptrdiff_t>(j) * job.dstPitch;
      for (int32_t i = 0; i < width; ++i) {
        const ptrdiff_t col = columns[i];
        DrawPixel<F, Src, Op, Rules, kBlend, kTrans>(op, job.ctx, srow + col * Src::kBytes, kBlend ? brow[col] : 0u,
                                                     d + static_cast<ptrdiff_t>(i) * F::kBytes);
      }
      yacc -= 65536;
      while (yacc <= 0) {
        row += job.ydir;
        yacc += job.ystep;
      }
    }
  }
};

// Scan lines of the triangle; each pixel takes the texel its texture position falls in,
// and a position outside the texture (on any side) leaves the pixel alone.
struct TriangleTraversal {
  using Rules = SharedRules;
  template <class F, class Src, class Op, bool kBlend, bool kTrans>
  [[gnu::noinline]] static void Run(const DrawJob& shared) {
    // Local copies: the pixel stores could otherwise alias the job and the tables' rows.
    const DrawJob job = shared;
    const Op op{job.ctx};
    const TriangleSetup t = *job.triangle;
    const uint64_t uLimit = static_cast<uint64_t>(job.texWidth) << kTriangleFractionBits;
    const uint64_t vLimit = static_cast<uint64_t>(job.texHeight) << kTriangleFractionBits;
    const uint64_t dudx = static_cast<uint64_t>(t.dudx);
    const uint64_t dvdx = static_cast<uint64_t>(t.dvdx);
    ForEachTriangleSpan(t, job.clip, [&](int64_t row, int64_t first, int64_t end) {
      uint8_t* d = job.dst + static_cast<ptrdiff_t>(row) * job.dstPitch + static_cast<ptrdiff_t>(first) * F::kBytes;
      uint64_t u = t.U(first, row);
      uint64_t v = t.V(first, row);
      const ptrdiff_t n = static_cast<ptrdiff_t>(end - first);
      for (ptrdiff_t i = 0; i < n; ++i, u += dudx, v += dvdx) {
        if (u >= uLimit || v >= vLimit) continue;
        const ptrdiff_t tx = static_cast<ptrdiff_t>(u >> kTriangleFractionBits);
        const ptrdiff_t ty = static_cast<ptrdiff_t>(v >> kTriangleFractionBits);
        DrawPixel<F, Src, Op, Rules, kBlend, kTrans>(op, job.ctx, job.src + ty * job.srcPitch + tx * Src::kBytes,
                                                     kBlend ? job.blend[ty * job.blendPitch + tx] : 0u,
                                                     d + i * F::kBytes);
      }
    });
  }
};

template <Traversal T>
struct TraversalOf;
template <>
struct TraversalOf<Traversal::kBlit> {
  using Type = BlitTraversal;
};
template <>
struct TraversalOf<Traversal::kStretch> {
  using Type = StretchTraversal;
};
template <>
struct TraversalOf<Traversal::kTriangle> {
  using Type = TriangleTraversal;
};

// Runs fn(std::integral_constant<Traversal, T>) for the traversal in force.
template <class Fn>
inline void WithTraversal(Traversal traversal, Fn&& fn) {
  switch (traversal) {
    case Traversal::kBlit:
      fn(std::integral_constant<Traversal, Traversal::kBlit>{});
      break;
    case Traversal::kStretch:
      fn(std::integral_constant<Traversal, Traversal::kStretch>{});
      break;
    case Traversal::kTriangle:
      fn(std::integral_constant<Traversal, Traversal::kTriangle>{});
      break;
  }
}

template <class Fn>
inline void WithBool(bool b, Fn&& fn) {
  if (b) {
    fn(std::true_type{});
  } else {
    fn(std::false_type{});
  }
}

template <class Trav, class F, class Src, template <class, class, bool> class OpT>
void RunWithOptions(const DrawJob& job, const OpChoice& choice) {
  using Rules = typename Trav::Rules;
  WithBool(choice.tint, [&](auto tint) {
    WithBool(choice.blend, [&](auto blend) {
      WithBool(choice.trans, [&](auto trans) {
        using Op = OpT<F, Rules, decltype(tint)::value>;
        Trav::template Run<F, Src, Op, decltype(blend)::value, decltype(trans)::value>(job);
      });
    });
  });
}

// Every source kind and option.
template <Traversal T, template <class, class, bool> class OpT>
void RunOp(const DrawJob& job, const OpChoice& choice) {
  using Trav = typename TraversalOf<T>::Type;
  auto byFormat = [&](auto fmt) {
    using F = decltype(fmt);
    switch (choice.kind) {
      case SourceKind::kPlain:
        RunWithOptions<Trav, F, SrcPlain<F>, OpT>(job, choice);
        break;
      case SourceKind::kPalette:
        RunWithOptions<Trav, F, SrcPalette<F>, OpT>(job, choice);
        break;
      case SourceKind::kAlpha:
        RunWithOptions<Trav, F, SrcAlpha<F>, OpT>(job, choice);
        break;
      case SourceKind::kAlphaIgnored:
        break;
    }
  };
  if (choice.is32) {
    byFormat(Fmt32{});
  } else {
    byFormat(Fmt16{});
  }
}

// Operations that exist only without tint, blend image and source alpha.
template <Traversal T, template <class, class, bool> class OpT>
void RunBareOp(const DrawJob& job, const OpChoice& choice) {
  using Trav = typename TraversalOf<T>::Type;
  using Rules = typename Trav::Rules;
  auto byFormat = [&](auto fmt) {
    using F = decltype(fmt);
    using Op = OpT<F, Rules, false>;
    auto bySource = [&](auto src) {
      using Src = decltype(src);
      if (choice.trans) {
        Trav::template Run<F, Src, Op, false, true>(job);
      } else {
        Trav::template Run<F, Src, Op, false, false>(job);
      }
    };
    switch (choice.kind) {
      case SourceKind::kPlain:
        bySource(SrcPlain<F>{});
        break;
      case SourceKind::kPalette:
        bySource(SrcPalette<F>{});
        break;
      case SourceKind::kAlphaIgnored:
        bySource(SrcAlphaIgnored<F>{});
        break;
      case SourceKind::kAlpha:
        break;
    }
  };
  if (choice.is32) {
    byFormat(Fmt32{});
  } else {
    byFormat(Fmt16{});
  }
}

// One translation unit per group of modes.
void RunCopyOps(Traversal traversal, const DrawJob& job, const OpChoice& choice);
void RunAddSubtractOps(Traversal traversal, const DrawJob& job, const OpChoice& choice);
void RunMultiplyOps(Traversal traversal, const DrawJob& job, const OpChoice& choice);

inline void RunPixelOps(Traversal traversal, const DrawJob& job, const OpChoice& choice) {
  switch (choice.op) {
    case PixelOp::kCopy:
    case PixelOp::kAlphaBlend:
    case PixelOp::kAverage:
      RunCopyOps(traversal, job, choice);
      break;
    case PixelOp::kAdd:
    case PixelOp::kSubtract:
    case PixelOp::kAddUnscaled:
    case PixelOp::kSubtractUnscaled:
      RunAddSubtractOps(traversal, job, choice);
      break;
    case PixelOp::kMultiply:
    case PixelOp::kInvertedAlpha:
    case PixelOp::kMultiplyAlpha:
      RunMultiplyOps(traversal, job, choice);
      break;
  }
}

}  // namespace softrender
