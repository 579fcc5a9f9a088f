// The pixel loops of the image-drawing kernels and the dispatch that instantiates one
// loop per combination of format, source kind, operation and options. Each traversal
// (the blit's one-to-one walk, the stretched blit's 16.16 stepping) runs the shared pixel
// operations of pixel_ops.h under its own rule set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/softrender/pixel_ops.h"

namespace softrender {

enum class Traversal { kBlit, kStretch };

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
  uint8_t* dst;  // the first drawn destination pixel
  ptrdiff_t dstPitch;
  int32_t width;   // drawn pixels per row
  int32_t height;  // drawn rows
  const uint8_t* src;  // source pixel (0, 0)
  ptrdiff_t srcPitch;
  const uint8_t* blend;  // blend-image pixel (0, 0), or null
  ptrdiff_t blendPitch;
  int64_t col0;  // source column and row of the first drawn pixel
  int64_t row0;
  // Stretched traversal only: directions (+1 or -1), 16.16 steps and start accumulators.
  int32_t xdir;
  int32_t ydir;
  int64_t xstep;
  int64_t ystep;
  int64_t xacc0;
  int64_t yacc0;
};

template <class F, class Src, class Op, class Rules, bool kBlend, bool kTrans>
inline void DrawPixel(const Op& op, const PixelCtx& ctx, const uint8_t* s, unsigned blendByte,
                      uint8_t* d) {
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
  static void Run(const DrawJob& job, const Op& op) {
    for (int32_t j = 0; j < job.height; ++j) {
      const ptrdiff_t row = static_cast<ptrdiff_t>(job.row0) + j;
      const uint8_t* s = job.src + row * job.srcPitch + static_cast<ptrdiff_t>(job.col0) * Src::kBytes;
      const uint8_t* b = nullptr;
      if constexpr (kBlend) b = job.blend + row * job.blendPitch + static_cast<ptrdiff_t>(job.col0);
      uint8_t* d = job.dst + static_cast<ptrdiff_t>(j) * job.dstPitch;
      for (int32_t i = 0; i < job.width; ++i) {
        DrawPixel<F, Src, Op, Rules, kBlend, kTrans>(op, job.ctx, s + static_cast<ptrdiff_t>(i) * Src::kBytes,
                                                     kBlend ? b[i] : 0u,
                                                     d + static_cast<ptrdiff_t>(i) * F::kBytes);
      }
    }
  }
};

// Each destination pixel takes the current source pixel; the column accumulator loses
// one destination pixel's worth (65536) per pixel and gains xstep per source column, and
// a source column is used up when the accumulator reaches 0 or below. Rows likewise.
struct StretchTraversal {
  using Rules = SharedRules;
  template <class F, class Src, class Op, bool kBlend, bool kTrans>
  static void Run(const DrawJob& job, const Op& op) {
    int64_t row = job.row0;
    int64_t yacc = job.yacc0;
    for (int32_t j = 0; j < job.height; ++j) {
      const uint8_t* srow = job.src + static_cast<ptrdiff_t>(row) * job.srcPitch;
      const uint8_t* brow = nullptr;
      if constexpr (kBlend) brow = job.blend + static_cast<ptrdiff_t>(row) * job.blendPitch;
      uint8_t* d = job.dst + static_cast<ptrdiff_t>(j) * job.dstPitch;
      int64_t col = job.col0;
      int64_t xacc = job.xacc0;
      for (int32_t i = 0;;) {
        DrawPixel<F, Src, Op, Rules, kBlend, kTrans>(
            op, job.ctx, srow + static_cast<ptrdiff_t>(col) * Src::kBytes,
            kBlend ? brow[col] : 0u, d + static_cast<ptrdiff_t>(i) * F::kBytes);
        if (++i == job.width) break;
        xacc -= 65536;
        while (xacc <= 0) {
          col += job.xdir;
          xacc += job.xstep;
        }
      }
      yacc -= 65536;
      while (yacc <= 0) {
        row += job.ydir;
        yacc += job.ystep;
      }
    }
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
        const Op op{job.ctx};
        Trav::template Run<F, Src, Op, decltype(blend)::value, decltype(trans)::value>(job, op);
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
      case SourceKind::kPlain: RunWithOptions<Trav, F, SrcPlain<F>, OpT>(job, choice); break;
      case SourceKind::kPalette: RunWithOptions<Trav, F, SrcPalette<F>, OpT>(job, choice); break;
      case SourceKind::kAlpha: RunWithOptions<Trav, F, SrcAlpha<F>, OpT>(job, choice); break;
      case SourceKind::kAlphaIgnored: break;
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
    const Op op{job.ctx};
    auto bySource = [&](auto src) {
      using Src = decltype(src);
      if (choice.trans) {
        Trav::template Run<F, Src, Op, false, true>(job, op);
      } else {
        Trav::template Run<F, Src, Op, false, false>(job, op);
      }
    };
    switch (choice.kind) {
      case SourceKind::kPlain: bySource(SrcPlain<F>{}); break;
      case SourceKind::kPalette: bySource(SrcPalette<F>{}); break;
      case SourceKind::kAlphaIgnored: bySource(SrcAlphaIgnored<F>{}); break;
      case SourceKind::kAlpha: break;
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
