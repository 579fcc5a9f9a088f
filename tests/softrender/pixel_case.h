// One source pixel drawn over one destination pixel by a kernel, for tables of worked
// examples.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "engine/softrender/softrender.h"
#include "tests/softrender/test_images.h"

namespace srtest {

enum SourceKindId { kPlain = 0, kPalette = 1, kAlpha = 2 };
enum class Via { kBlit, kStretch, kTriangle };

struct PixelCase {
  const char* what;
  int colorType;  // 0 16-bit, 1 32-bit
  int kind;       // SourceKindId
  uint32_t src;   // the source pixel (for a palette source: entry 7, which the pixel selects)
  uint32_t dst;
  int mode;
  int param;
  uint32_t tint;
  int trans;
  int blend;  // blend-image weight (identity weight table), or -1 for none
  uint32_t want;
  uint32_t key = 0x7FFFFFFF;  // transparent colour; for palette sources an index
  int mmx = 1;
};

inline std::ostream& operator<<(std::ostream& o, const PixelCase& c) { return o << c.what; }

// Draws the case through the blit (a 1 x 1 source at (0, 0)), the stretched blit (a
// 1 x 1 source into a 2 x 1 rectangle, read back at pixel 1) or the triangle (a 1 x 1
// texture over a triangle whose first row covers both pixels, read back at pixel 1) and
// returns the pixel.
inline uint32_t DrawPixelCase(const PixelCase& c, Via via) {
  GuardedImage src(1, 1, c.colorType, c.kind == kPalette, c.kind == kAlpha, c.key);
  if (c.kind == kPalette) {
    src.Set(0, 0, 7);
    if (c.colorType == 1) {
      src.SetPalette32(7, c.src);
    } else {
      src.SetPalette16(7, static_cast<uint16_t>(c.src));
    }
  } else {
    src.Set(0, 0, c.src);
  }
  GuardedImage dst(2, 1, c.colorType);
  dst.Set(0, 0, c.dst);
  dst.Set(1, 0, c.dst);
  std::unique_ptr<GuardedImage> blend;
  if (c.blend >= 0) {
    blend = std::make_unique<GuardedImage>(1, 1, kMemImageGray8);
    blend->Set(0, 0, static_cast<uint32_t>(c.blend));
    BuildBlendImageAlphaTable(128, 255);  // weight = byte
  }
  SetDrawState(0, 0, 2, 1, c.mode, c.param, c.tint);
  SetMemImageMmxAvailable(c.mmx);
  const MEMIMG* b = blend ? blend->get() : nullptr;
  if (via == Via::kBlit) {
    BlitMemImage(dst.get(), src.get(), 0, 0, c.trans, b);
    return dst.Get(0, 0);
  }
  if (via == Via::kStretch) {
    const int rect[4] = {0, 0, 2, 1};
    StretchBlitMemImage(dst.get(), src.get(), rect, c.trans, b);
    return dst.Get(1, 0);
  }
  const MemImageVertex tri[3] = {{0, 0, 0, 0}, {2, 0, 1, 0}, {0, 2, 0, 1}};
  DrawMemImageTriangle(dst.get(), src.get(), tri, c.trans, b, 0);
  return dst.Get(1, 0);
}

}  // namespace srtest
