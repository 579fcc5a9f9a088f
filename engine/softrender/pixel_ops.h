// Pixel-operation policies shared by every image-drawing kernel: pixel formats, source
// kinds, and one operation per blend mode. A kernel picks a format, a source kind, an
// operation and its options once per call; the templates below then give a loop with no
// option test per pixel.
//
// Two rule sets exist. The blit has rules of its own (the averaging shortcut of mode 1,
// the 6-bit mix table on 16-bit pixels, a colour key on the low 16 bits, mode 4 drawing
// alpha-0 pixels black); the stretched blit and the textured triangle share the other.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/softrender/packed_saturate.h"

namespace softrender {

struct BlitRules {
  static constexpr bool kBlit = true;
};
struct SharedRules {
  static constexpr bool kBlit = false;
};

// Everything a pixel operation reads besides the pixels, fixed for one call.
struct PixelCtx {
  uint32_t param;               // blend parameter p, 0..255
  const int32_t* product;       // BlendProductTable row p
  const int32_t* tint[3];       // BlendProductTable rows of the tint's blue, green, red
  const int32_t* delta;         // BlendDeltaTable row p at column 255 (difference 0)
  const uint8_t* mix6;          // Blend6BitTable slice p >> 2
  const uint8_t* blendWeights;  // BlendImageAlphaTable
  uint32_t key;                 // the source's transparent colour
  const uint8_t* palette;       // source palette, or null
};

inline uint32_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store16(uint8_t* p, uint32_t v) {
  const uint16_t w = static_cast<uint16_t>(v);
  std::memcpy(p, &w, 2);
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Channels are indexed 0 blue, 1 green, 2 red in both formats.
struct Fmt32 {
  static constexpr bool k32 = true;
  static constexpr int kBytes = 4;
  static constexpr int kShift[3] = {0, 8, 16};
  static constexpr int kWidth[3] = {8, 8, 8};
  static constexpr uint32_t kMax[3] = {255, 255, 255};
  // Bits of a destination pixel that a per-channel result leaves as they were.
  static constexpr uint32_t kKeep = 0xFF000000u;
  static uint32_t Load(const uint8_t* p) { return Load32(p); }
  static void Store(uint8_t* p, uint32_t v) { Store32(p, v); }
  static uint32_t Chan(uint32_t v, int c) { return (v >> kShift[c]) & kMax[c]; }
};

struct Fmt16 {
  static constexpr bool k32 = false;
  static constexpr int kBytes = 2;
  static constexpr int kShift[3] = {0, 5, 11};
  static constexpr int kWidth[3] = {5, 6, 5};
  static constexpr uint32_t kMax[3] = {31, 63, 31};
  static constexpr uint32_t kKeep = 0;
  static uint32_t Load(const uint8_t* p) { return Load16(p); }
  static void Store(uint8_t* p, uint32_t v) { Store16(p, v); }
  static uint32_t Chan(uint32_t v, int c) { return (v >> kShift[c]) & kMax[c]; }
};

// ---------------------------------------------------------------------------------
// Source kinds: how a source pixel gives its colour (a whole pixel value in the
// destination's format), its alpha, and its colour-key test.

template <class F>
struct SrcPlain {
  static constexpr int kBytes = F::kBytes;
  static constexpr bool kAlpha = false;
  static uint32_t Colour(const PixelCtx&, const uint8_t* p) { return F::Load(p); }
  template <class Rules>
  static bool KeyMatch(const PixelCtx& ctx, const uint8_t*, uint32_t colour) {
    if constexpr (Rules::kBlit && !F::k32) return colour == (ctx.key & 0xFFFFu);
    return colour == ctx.key;
  }
};

template <class F>
struct SrcPalette {
  static constexpr int kBytes = 1;
  static constexpr bool kAlpha = false;
  static uint32_t Colour(const PixelCtx& ctx, const uint8_t* p) {
    return F::Load(ctx.palette + static_cast<size_t>(*p) * F::kBytes);
  }
  template <class Rules>
  static bool KeyMatch(const PixelCtx& ctx, const uint8_t* p, uint32_t) {
    return *p == ctx.key;
  }
};

// Four bytes per pixel: the colour in bytes 0-3 (32-bit, alpha in byte 3) or 0-1
// (16-bit, alpha in byte 2).
template <class F>
struct SrcAlpha {
  static constexpr int kBytes = 4;
  static constexpr bool kAlpha = true;
  static uint32_t Colour(const PixelCtx&, const uint8_t* p) { return F::Load(p); }
  static uint32_t Alpha(const uint8_t* p) { return p[F::k32 ? 3 : 2]; }
};

// An alpha-layout source whose alpha the blit's plain copy ignores. That copy runs only
// without the transparency flag, so the source is never keyed.
template <class F>
struct SrcAlphaIgnored {
  static constexpr int kBytes = 4;
  static constexpr bool kAlpha = false;
  static uint32_t Colour(const PixelCtx&, const uint8_t* p) { return F::Load(p); }
  template <class Rules>
  static bool KeyMatch(const PixelCtx&, const uint8_t*, uint32_t) {
    return false;
  }
};

// ---------------------------------------------------------------------------------
// Arithmetic helpers

// d + floor((x - d) * w / 2^k) for 0 <= w < 2^k, formed without a negative term: both
// products are non-negative and their sum stays below 2^32 for 8-bit channels at k = 24.
template <int k>
inline uint32_t LerpShift(uint32_t d, uint32_t x, uint32_t w) {
  return (x * w + d * ((1u << k) - w)) >> k;
}

template <bool kTint>
inline uint32_t TintChan(const PixelCtx& ctx, uint32_t v, int c) {
  if constexpr (kTint) return static_cast<uint32_t>(ctx.tint[c][v]);
  return v;
}

// The three channels of a pixel, tinted when kTint, in their places; other bits zero.
template <class F, bool kTint>
inline uint32_t TintChannels(const PixelCtx& ctx, uint32_t colour) {
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) out |= TintChan<kTint>(ctx, F::Chan(colour, c), c) << F::kShift[c];
  return out;
}

// LerpShift<k> of each channel, from d toward x (channels only), packed again with
// the other bits zero. On 32-bit pixels blue and red share one multiplication: their
// lanes are 16 bits apart (32 from k = 16 on), more than any lane's sum can grow.
template <class F, int k>
inline uint32_t LerpChannels(uint32_t x, uint32_t d, uint32_t w) {
  const uint32_t iw = (1u << k) - w;
  if constexpr (F::k32 && k == 8) {
    const uint32_t rb = (((x & 0xFF00FFu) * w + (d & 0xFF00FFu) * iw) >> 8) & 0xFF00FFu;
    const uint32_t g = (((x & 0xFF00u) * w + (d & 0xFF00u) * iw) >> 8) & 0xFF00u;
    return rb | g;
  } else if constexpr (F::k32) {
    auto spread = [](uint32_t v) { return uint64_t(v & 0xFFu) | (uint64_t(v & 0xFF0000u) << 16); };
    const uint64_t rb = ((spread(x) * w + spread(d) * iw) >> k) & 0xFF000000FFull;
    const uint32_t g = static_cast<uint32_t>((uint64_t((x >> 8) & 0xFFu) * w + uint64_t((d >> 8) & 0xFFu) * iw) >> k);
    return static_cast<uint32_t>(rb) | (static_cast<uint32_t>(rb >> 16) & 0xFF0000u) | (g << 8);
  } else {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) out |= LerpShift<k>(F::Chan(d, c), F::Chan(x, c), w) << F::kShift[c];
    return out;
  }
}

inline uint32_t DeltaStep(const PixelCtx& ctx, uint32_t d, uint32_t x) {
  return static_cast<uint32_t>(static_cast<int32_t>(d) + ctx.delta[static_cast<int32_t>(x) - static_cast<int32_t>(d)]);
}

// Weight product and shift of the weights in force: blend weight A, source alpha al and,
// for the modes that have one, the parameter p.
template <bool kBlend, bool kAlpha, bool kParam>
struct Weights {
  static constexpr int kCount = int(kBlend) + int(kAlpha) + int(kParam);
  static constexpr int kShift = 8 * kCount;
  static uint32_t Product(unsigned a, unsigned al, uint32_t p) {
    uint32_t w = 1;
    if constexpr (kBlend) w *= a;
    if constexpr (kAlpha) w *= al;
    if constexpr (kParam) w *= p;
    return w;
  }
};

// ---------------------------------------------------------------------------------
// Operations. Apply<kBlend, kAlpha, kFromAlpha>(colour, al, A, dst): kAlpha says the
// source alpha weighs this pixel; kFromAlpha says the source has an alpha channel (its
// fully opaque pixels reach Apply with kAlpha false).

// Mode 0, and mode 1 at parameter 255.
template <class F, class Rules, bool kTint>
struct OpCopy {
  const PixelCtx& ctx;
  template <bool kBlend, bool kAlpha, bool kFromAlpha>
  void Apply(uint32_t colour, unsigned al, unsigned a, uint8_t* dp) const {
    if constexpr (!kBlend && !kAlpha && !kTint) {
      F::Store(dp, colour);  // the whole pixel, a 32-bit source's fourth byte included
    } else if constexpr (!kBlend && !kAlpha) {
      F::Store(dp, (F::Load(dp) & F::kKeep) | TintChannels<F, kTint>(ctx, colour));
    } else {
      using W = Weights<kBlend, kAlpha, false>;
      const uint32_t w = W::Product(a, al, 0);
      const uint32_t d = F::Load(dp);
      F::Store(dp, (d & F::kKeep) | LerpChannels<F, W::kShift>(TintChannels<F, kTint>(ctx, colour), d, w));
    }
  }
};

// The blit's mode 1 at parameter 128 without tint or blend image: the halves of both
// pixels added (a 32-bit destination's fourth byte becomes 0).
template <class F, class Rules, bool kTint>
struct OpAverage {
  const PixelCtx& ctx;
  template <bool kBlend, bool kAlpha, bool kFromAlpha>
  void Apply(uint32_t colour, unsigned, unsigned, uint8_t* dp) const {
    static_assert(!kBlend && !kAlpha && !kTint, "average form takes no weights");
    constexpr uint32_t kHalf = F::k32 ? 0x7F7F7Fu : 0x7BEFu;
    F::Store(dp, ((colour >> 1) & kHalf) + ((F::Load(dp) >> 1) & kHalf));
  }
};

// Modes 2 and 3: the source scaled by tint, weights and parameter, then added to or
// subtracted from the destination with the packed saturating operations.
template <class F, class Rules, bool kTint, bool kSubtract>
struct OpAddSub {
  const PixelCtx& ctx;
  template <bool kBlend, bool kAlpha, bool kFromAlpha>
  void Apply(uint32_t colour, unsigned al, unsigned a, uint8_t* dp) const {
    uint32_t scaled = 0;
    for (int c = 0; c < 3; ++c) {
      const uint32_t s = F::Chan(colour, c);
      uint32_t v;
      if constexpr (F::k32) {
        const uint32_t x = TintChan<kTint>(ctx, s, c);
        if constexpr (!kBlend && !kAlpha) {
          v = static_cast<uint32_t>(ctx.product[x]);
        } else {
          using W = Weights<kBlend, kAlpha, true>;
          v = (x * W::Product(a, al, ctx.param)) >> W::kShift;
        }
      } else {
        // 16-bit fields: an alpha alone scales before the tint, a blend weight after it.
        uint32_t x;
        if constexpr (!kBlend && !kAlpha) {
          x = TintChan<kTint>(ctx, s, c);
        } else if constexpr (!kBlend) {
          x = TintChan<kTint>(ctx, (s * al) >> 8, c);
        } else if constexpr (!kAlpha) {
          x = (TintChan<kTint>(ctx, s, c) * a) >> 8;
        } else {
          x = (TintChan<kTint>(ctx, s, c) * a * al) >> 16;
        }
        v = static_cast<uint32_t>(ctx.product[x]);
      }
      scaled |= v << F::kShift[c];
    }
    const uint32_t d = F::Load(dp);
    if constexpr (F::k32) {
      F::Store(dp, kSubtract ? SubtractSaturate32(scaled, d) : AddSaturate32(scaled, d));
    } else {
      F::Store(dp, kSubtract ? SubtractSaturate565(scaled, d) : AddSaturate565(scaled, d));
    }
  }
};
template <class F, class R, bool kTint>
using OpAdd = OpAddSub<F, R, kTint, false>;
template <class F, class R, bool kTint>
using OpSubtract = OpAddSub<F, R, kTint, true>;

// Modes 2 and 3 at parameter 255 without tint, blend image or source alpha: the source
// pixel itself is added or subtracted. kExact selects the byte-exact saturation of the
// processor's packed byte instructions (32-bit pixels only; the fourth byte takes part).
template <class F, class Rules, bool kTint, bool kSubtract, bool kExact>
struct OpAddSubUnscaled {
  const PixelCtx& ctx;
  template <bool kBlend, bool kAlpha, bool kFromAlpha>
  void Apply(uint32_t colour, unsigned, unsigned, uint8_t* dp) const {
    static_assert(!kBlend && !kAlpha && !kTint, "unscaled forms take no weights");
    const uint32_t d = F::Load(dp);
    uint32_t out;
    if constexpr (F::k32) {
      if constexpr (kSubtract) {
        out = kExact ? SubtractSaturateBytes32(colour, d) : SubtractSaturate32(colour, d);
      } else {
        out = kExact ? AddSaturateBytes32(colour, d) : AddSaturate32Coarse(colour, d);
      }
    } else {
      out = kSubtract ? SubtractSaturate565(colour, d) : AddSaturate565Coarse(colour, d);
    }
    F::Store(dp, out);
  }
};
template <class F, class R, bool kTint>
using OpAddUnscaled = OpAddSubUnscaled<F, R, kTint, false, false>;
template <class F, class R, bool kTint>
using OpAddUnscaledExact = OpAddSubUnscaled<F, R, kTint, false, true>;
template <class F, class R, bool kTint>
using OpSubtractUnscaled = OpAddSubUnscaled<F, R, kTint, true, false>;
template <class F, class R, bool kTint>
using OpSubtractUnscaledExact = OpAddSubUnscaled<F, R, kTint, true, true>;

// Mode 4: each channel multiplied by the (tinted, weighted) source, as fractions of
// their full scale; the parameter is not used.
template <class F, class Rules, bool kTint>
struct OpMultiply {
  const PixelCtx& ctx;
  // The blit computes an alpha-0 pixel under the transparency flag (it turns black).
  static constexpr bool kDrawsAlphaZero = Rules::kBlit;
  template <bool kBlend, bool kAlpha, bool kFromAlpha>
  void Apply(uint32_t colour, unsigned al, unsigned a, uint8_t* dp) const {
    using W = Weights<kBlend, kAlpha, false>;
    const uint32_t w = W::Product(a, al, 0);
    const uint32_t d = F::Load(dp);
    uint32_t out = d & F::kKeep;
    for (int c = 0; c < 3; ++c) {
      const uint32_t x = TintChan<kTint>(ctx, F::Chan(colour, c), c);
      out |= ((F::Chan(d, c) * x * w) >> (F::kWidth[c] + W::kShift)) << F::kShift[c];
    }
    F::Store(dp, out);
  }
};

// Modes 1 (at parameters 1..254), 10 and 11 move each channel of the destination toward
// a target by the weights in force: the parameter, and the blend weight and source alpha
// where the call has them. Target::Channel gives channel c of the target from the source
// colour and the destination pixel d, never above the channel's full scale.
template <class F, class Rules, bool kTint, class Target>
struct OpToward {
  const PixelCtx& ctx;
  template <bool kBlend, bool kAlpha, bool kFromAlpha>
  void Apply(uint32_t colour, unsigned al, unsigned a, uint8_t* dp) const {
    const uint32_t d = F::Load(dp);
    uint32_t out = d & F::kKeep;
    using W = Weights<kBlend, kAlpha, true>;
    const uint32_t w = W::Product(a, al, ctx.param);
    if constexpr (F::k32) {
      // Blue and red share one multiplication (LerpChannels).
      uint32_t x = 0;
      for (int c = 0; c < 3; ++c) {
        x |= Target::template Channel<F, kTint>(ctx, colour, d, c) << F::kShift[c];
      }
      F::Store(dp, out | LerpChannels<F, W::kShift>(x, d, w));
      return;
    }
    for (int c = 0; c < 3; ++c) {
      const uint32_t dc = F::Chan(d, c);
      const uint32_t x = Target::template Channel<F, kTint>(ctx, colour, d, c);
      uint32_t r;
      if constexpr (!kBlend && !kAlpha) {
        // The lone parameter on 16-bit fields divides by 255 through a table; the blit
        // mixes an untinted source without alpha through the 6-bit table instead.
        if constexpr (Target::kBlitMixTable && Rules::kBlit && !kTint && !kFromAlpha) {
          r = ctx.mix6[x * 64 + dc];
        } else {
          r = DeltaStep(ctx, dc, x);
        }
      } else if constexpr (Target::kFineGreen && !kBlend && !kTint) {
        r = c == 1 ? Target::AlphaWeightedGreen(F::Chan(colour, c), dc, w) : LerpShift<W::kShift>(dc, x, w);
      } else {
        r = LerpShift<W::kShift>(dc, x, w);
      }
      out |= r << F::kShift[c];
    }
    F::Store(dp, out);
  }
};

// Mode 1: toward the (tinted) source.
struct TowardSource {
  static constexpr bool kBlitMixTable = true;
  static constexpr bool kFineGreen = false;
  template <class F, bool kTint>
  static uint32_t Channel(const PixelCtx& ctx, uint32_t colour, uint32_t, int c) {
    return TintChan<kTint>(ctx, F::Chan(colour, c), c);
  }
};

// Mode 10: toward the inverted source, tinted after the inversion.
struct TowardInverted {
  static constexpr bool kBlitMixTable = false;
  static constexpr bool kFineGreen = false;
  template <class F, bool kTint>
  static uint32_t Channel(const PixelCtx& ctx, uint32_t colour, uint32_t, int c) {
    return TintChan<kTint>(ctx, F::Chan(~colour, c), c);
  }
};

// Mode 11: toward the product of (tinted) source and destination.
struct TowardProduct {
  static constexpr bool kBlitMixTable = false;
  static constexpr bool kFineGreen = true;
  template <class F, bool kTint>
  static uint32_t Channel(const PixelCtx& ctx, uint32_t colour, uint32_t d, int c) {
    return (TintChan<kTint>(ctx, F::Chan(colour, c), c) * F::Chan(d, c)) >> F::kWidth[c];
  }
  // A 16-bit green under a source alpha alone keeps five fraction bits of the product.
  static uint32_t AlphaWeightedGreen(uint32_t s, uint32_t dc, uint32_t w) {
    const uint32_t g = (s * dc) >> 1;
    return (g * w + 32 * dc * ((1u << 16) - w)) >> 21;
  }
};

template <class F, class R, bool kTint>
using OpAlphaBlend = OpToward<F, R, kTint, TowardSource>;
template <class F, class R, bool kTint>
using OpInvertedAlpha = OpToward<F, R, kTint, TowardInverted>;
template <class F, class R, bool kTint>
using OpMultiplyAlpha = OpToward<F, R, kTint, TowardProduct>;

// Whether an operation computes, rather than skips, an alpha-0 pixel under the
// transparency flag.
template <class Op, class = void>
struct DrawsAlphaZero : std::false_type {};
template <class Op>
struct DrawsAlphaZero<Op, std::void_t<decltype(Op::kDrawsAlphaZero)>> : std::bool_constant<Op::kDrawsAlphaZero> {};

}  // namespace softrender
