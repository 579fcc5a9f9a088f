// One constant colour combined with destination pixels under a blend mode: the
// arithmetic the rectangle fill and the flat-colour triangle share. Each shape brings its
// own traversal and its own way of tinting the colour; the per-pixel operation is chosen
// here once per call.
#pragma once

#include <cstdint>

#include "engine/softrender/pixel_ops.h"
#include "engine/softrender/softrender.h"

namespace softrender {

// Applies `perChannel(d, c, channel)` to the three channels, keeping the destination's
// other bits.
template <class F, class Fn>
inline uint32_t PerChannel(uint32_t d, uint32_t colour, Fn perChannel) {
  uint32_t out = d & F::kKeep;
  for (int c = 0; c < 3; ++c) {
    out |= perChannel(F::Chan(d, c), F::Chan(colour, c), c) << F::kShift[c];
  }
  return out;
}

// Calls body(op) with op mapping a destination pixel to its new value, for a colour
// already tinted. `mode` must have an operation and the parameter shortcuts (mode 1 at
// 255 as mode 0; modes 1, 2, 3 at 0 drawing nothing) must have been taken.
template <class F, class Body>
void WithFillOp(uint32_t mode, uint32_t p, uint32_t colour, Body&& body) {
  const int32_t* product = BlendProductTable[p];
  const int32_t* delta = &BlendDeltaTable[p][255];
  auto deltaStep = [delta](uint32_t d, uint32_t x) {
    return static_cast<uint32_t>(static_cast<int32_t>(d) + delta[static_cast<int32_t>(x) - static_cast<int32_t>(d)]);
  };
  switch (mode) {
    case kBlendCopy:
      body([colour](uint32_t) { return colour; });
      break;
    case kBlendAlpha:
      if constexpr (F::k32) {
        body([=](uint32_t d) {
          return PerChannel<F>(d, colour, [p](uint32_t dc, uint32_t c, int) { return LerpShift<8>(dc, c, p); });
        });
      } else {
        body([=](uint32_t d) {
          return PerChannel<F>(d, colour, [&](uint32_t dc, uint32_t c, int) { return deltaStep(dc, c); });
        });
      }
      break;
    case kBlendAdd:
    case kBlendSubtract: {
      uint32_t scaled = 0;
      for (int c = 0; c < 3; ++c) {
        scaled |= static_cast<uint32_t>(product[F::Chan(colour, c)]) << F::kShift[c];
      }
      const bool add = mode == kBlendAdd;
      if constexpr (F::k32) {
        if (add) {
          body([scaled](uint32_t d) { return AddSaturate32(scaled, d); });
        } else {
          body([scaled](uint32_t d) { return SubtractSaturate32(scaled, d); });
        }
      } else {
        if (add) {
          body([scaled](uint32_t d) { return AddSaturate565(scaled, d); });
        } else {
          body([scaled](uint32_t d) { return SubtractSaturate565(scaled, d); });
        }
      }
      break;
    }
    case kBlendMultiply:
      body([=](uint32_t d) {
        return PerChannel<F>(d, colour, [](uint32_t dc, uint32_t c, int ch) { return (dc * c) >> F::kWidth[ch]; });
      });
      break;
    case kBlendInvertedAlpha:
      if constexpr (F::k32) {
        body([=](uint32_t d) {
          return PerChannel<F>(d, colour, [p](uint32_t dc, uint32_t c, int) { return LerpShift<8>(dc, 255 - c, p); });
        });
      } else {
        const uint32_t inverted = ~colour & 0xFFFFu;
        body([=](uint32_t d) {
          return PerChannel<F>(d, inverted, [&](uint32_t dc, uint32_t c, int) { return deltaStep(dc, c); });
        });
      }
      break;
    case kBlendMultiplyAlpha:
      if constexpr (F::k32) {
        body([=](uint32_t d) {
          return PerChannel<F>(d, colour,
                               [p](uint32_t dc, uint32_t c, int) { return LerpShift<8>(dc, (c * dc) >> 8, p); });
        });
      } else {
        body([=](uint32_t d) {
          return PerChannel<F>(
              d, colour, [&](uint32_t dc, uint32_t c, int ch) { return deltaStep(dc, (c * dc) >> F::kWidth[ch]); });
        });
      }
      break;
    default:
      break;
  }
}

}  // namespace softrender
