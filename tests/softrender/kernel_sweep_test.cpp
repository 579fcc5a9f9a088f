// The blit, the stretched blit and the triangle against the reference model over
// randomised images: every blend mode, pixel format, source kind and option, with canary
// borders around exact-size buffers and destinations that are views into larger images.
//
// Every case is made from its seed alone. A failure names the seed; to replay one case,
// run with ZV_SOFTRENDER_SEED=<seed> (ZV_SOFTRENDER_CASES sets how many seeds a run takes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "tests/softrender/reference_model.h"
#include "tests/softrender/test_images.h"

namespace {

using srtest::GuardedImage;
using srtest::Rng;

enum class Kernel { kBlit, kStretch, kTriangle };

struct Case {
  uint64_t seed;
  int colorType, palette, alpha;
  int sw, sh;
  int pw, ph, ox, oy, dw, dh;  // destination parent, view offset and view size
  int destKind;                // 0 matching, 1 other colour type, 2 palette, 3 alpha
  int blendKind;               // 0 none, 1 covering, 2 too small, 3 wrong pixel size
  int mode, param;
  uint32_t tint, key;
  int trans, mmx;
  int area[4];
  int x, y;
  int rect[4];
  int borderPos, borderWidth;
  MemImageVertex tri[3];
  int flat;  // the triangle in one colour, without a texture
  uint32_t colour;

  std::string Describe(Kernel k) const {
    std::ostringstream o;
    const char* names[] = {"blit", "stretch", "triangle"};
    o << names[static_cast<int>(k)] << " seed=" << seed << " type=" << colorType << " palette=" << palette
      << " alpha=" << alpha << " src=" << sw << "x" << sh << " dest=" << dw << "x" << dh << " in " << pw << "x" << ph
      << "+" << ox << "," << oy << " destKind=" << destKind << " blend=" << blendKind << " mode=" << mode
      << " p=" << param << " tint=0x" << std::hex << tint << " key=0x" << key << std::dec << " trans=" << trans
      << " mmx=" << mmx << " area=(" << area[0] << "," << area[1] << "," << area[2] << "," << area[3] << ")";
    if (k == Kernel::kBlit) {
      o << " at " << x << "," << y;
    } else if (k == Kernel::kStretch) {
      o << " rect=(" << rect[0] << "," << rect[1] << "," << rect[2] << "," << rect[3] << ")";
    } else {
      for (const MemImageVertex& v : tri) o << " (" << v.x << "," << v.y << " uv " << v.u << "," << v.v << ")";
      if (flat) o << " flat colour=0x" << std::hex << colour << std::dec;
    }
    return o.str();
  }
};

// The seed picks one combination of format, source kind, mode, parameter class, tint
// class, blend image, transparency and processor flag (each combination recurs every
// kCombinations seeds), and randomises sizes, positions and pixels.
constexpr uint64_t kCombinations = 2 * 3 * 8 * 5 * 4 * 3 * 2 * 2;

// Triangles mostly over the destination, now and then reaching far past it; with shared
// rows (flat tops and bottoms), shared columns, degenerate shapes, and texture positions
// beyond the texture on every side.
void MakeTriangle(Rng& rng, Case* c) {
  const int reach = rng.Chance(15) ? 30 : 4;
  for (MemImageVertex& v : c->tri) {
    v.x = rng.Range(-reach, c->dw + reach);
    v.y = rng.Range(-reach, c->dh + reach);
    v.u = rng.Range(-2, c->sw + 2);
    v.v = rng.Range(-2, c->sh + 2);
  }
  const int shape = rng.Range(0, 99);
  const int i = rng.Range(0, 2), j = (i + 1 + rng.Range(0, 1)) % 3, k = 3 - i - j;
  if (shape < 12) {
    c->tri[j].y = c->tri[i].y;  // a flat top or bottom
  } else if (shape < 20) {
    c->tri[j].x = c->tri[i].x;  // a tie for the leftmost or a vertical side
  } else if (shape < 24) {
    c->tri[j] = c->tri[i];  // two equal vertices
  } else if (shape < 28) {
    // three collinear vertices
    c->tri[k].x = 2 * c->tri[j].x - c->tri[i].x;
    c->tri[k].y = 2 * c->tri[j].y - c->tri[i].y;
  } else if (shape < 35) {
    // the texture's corners, as the four-point drawing gives them
    c->tri[i].u = 0;
    c->tri[i].v = 0;
    c->tri[j].u = c->sw;
    c->tri[j].v = 0;
    c->tri[k].u = 0;
    c->tri[k].v = c->sh;
  }
  c->flat = rng.Chance(20);
  c->colour = rng.U32();
  if (c->colorType == 0 && rng.Chance(80)) c->colour &= 0xFFFF;
}

Case MakeCase(uint64_t seed) {
  Rng rng(seed);
  Case c{};
  c.seed = seed;
  uint64_t combo = seed % kCombinations;
  auto digit = [&combo](int n) {
    const int d = static_cast<int>(combo % n);
    combo /= n;
    return d;
  };
  c.colorType = digit(2);
  const int kind = digit(3);
  c.palette = kind == 1;
  c.alpha = kind == 2;
  const int modes[] = {0, 1, 2, 3, 4, 10, 11};
  const int modeIndex = digit(8);
  if (modeIndex < 7) {
    c.mode = modes[modeIndex];
  } else {
    const int none[] = {5, 9, 12, -1};
    c.mode = rng.Pick(none);
  }
  switch (digit(5)) {
    case 0:
      c.param = 0;
      break;
    case 1:
      c.param = 128;
      break;
    case 2:
      c.param = 255;
      break;
    case 3: {
      const int nearSpecial[] = {1, 127, 129, 254};
      c.param = rng.Pick(nearSpecial);
      break;
    }
    default:
      c.param = rng.Range(0, 255);
      break;
  }
  switch (digit(4)) {
    case 0:
      c.tint = 0xFFFFFFu;
      break;
    case 1:
      c.tint = 0xFFFFFFu | (rng.U32() << 24);
      break;  // white whatever the top byte
    case 2:
      c.tint = 0xFFFFFEu;
      break;
    default: {
      const uint32_t tints[] = {0x808080u, 0u, 0xFEFFFFu, 1u};
      c.tint = rng.Pick(tints);
      if (c.tint == 1u) c.tint = rng.U32();
      break;
    }
  }
  c.blendKind = digit(3);
  if (c.blendKind == 2) c.blendKind = rng.Range(2, 3);
  c.trans = digit(2);
  c.mmx = digit(2);

  c.sw = rng.Range(1, 7);
  c.sh = rng.Range(1, 6);
  c.dw = rng.Range(1, 12);
  c.dh = rng.Range(1, 10);
  if (rng.Chance(25)) {
    c.ox = rng.Range(1, 3);
    c.oy = rng.Range(1, 3);
    c.pw = c.dw + c.ox + rng.Range(0, 3);
    c.ph = c.dh + c.oy + rng.Range(0, 3);
  } else {
    c.pw = c.dw;
    c.ph = c.dh;
  }
  c.destKind = rng.Chance(5) ? rng.Range(1, 3) : 0;
  // Mostly draws that reach the destination; now and then empty, unordered or distant
  // ones, which must draw nothing.
  const int areaRoll = rng.Range(0, 99);
  if (areaRoll < 30) {
    c.area[0] = 0;
    c.area[1] = 0;
    c.area[2] = c.dw;
    c.area[3] = c.dh;
  } else if (areaRoll < 55) {
    // reaching past the destination on every side
    c.area[0] = -rng.Range(1, 3);
    c.area[1] = -rng.Range(1, 3);
    c.area[2] = c.dw + rng.Range(1, 3);
    c.area[3] = c.dh + rng.Range(1, 3);
  } else if (areaRoll < 92) {
    c.area[0] = rng.Range(-2, c.dw - 1);
    c.area[2] = c.area[0] + rng.Range(1, c.dw + 2);
    c.area[1] = rng.Range(-2, c.dh - 1);
    c.area[3] = c.area[1] + rng.Range(1, c.dh + 2);
  } else {
    // empty or unordered
    c.area[0] = rng.Range(0, c.dw);
    c.area[2] = c.area[0] - rng.Range(0, 2);
    c.area[1] = rng.Range(0, c.dh);
    c.area[3] = c.area[1] + rng.Range(0, 3);
  }
  const bool far = rng.Chance(8);
  if (far) {
    c.x = rng.Chance(50) ? -c.sw - rng.Range(0, 3) : c.dw + rng.Range(0, 3);
    c.y = rng.Range(-c.sh - 2, c.dh + 2);
  } else {
    c.x = rng.Range(1 - c.sw, c.dw - 1);
    c.y = rng.Range(1 - c.sh, c.dh - 1);
  }
  const int rectRoll = rng.Range(0, 99);
  int w, h;
  if (rectRoll < 15) {
    w = c.sw;  // the source's own size: ordered it goes to the blit, reversed it mirrors
    h = c.sh;
  } else if (rectRoll < 20) {
    w = rng.Range(0, 1) * rng.Range(0, c.dw);  // an empty rectangle
    h = w == 0 ? rng.Range(0, c.dh) : 0;
  } else {
    w = rng.Range(1, 2 * c.dw + 2);
    h = rng.Range(1, 2 * c.dh + 2);
  }
  const int left = far ? c.dw + rng.Range(0, 2) : rng.Range(w > 0 ? 1 - w : 0, c.dw - 1);
  const int top = rng.Range(h > 0 ? 1 - h : 0, c.dh - 1);
  const bool mirrorX = rectRoll >= 8 && rng.Chance(40);
  const bool mirrorY = rectRoll >= 8 && rng.Chance(40);
  c.rect[0] = mirrorX ? left + w : left;
  c.rect[2] = mirrorX ? left : left + w;
  c.rect[1] = mirrorY ? top + h : top;
  c.rect[3] = mirrorY ? top : top + h;
  c.borderPos = rng.Range(0, 255);
  c.borderWidth = rng.Chance(30) ? 255 : rng.Range(0, 255);
  MakeTriangle(rng, &c);
  return c;
}

uint8_t RandomAlpha(Rng& rng) {
  const int roll = rng.Range(0, 9);
  if (roll < 3) return 0;
  if (roll < 6) return 255;
  return static_cast<uint8_t>(rng.U32());
}

// Runs one case on the kernel and on the model and compares every byte.
void RunCase(Kernel kernel, uint64_t seed) {
  const Case c = MakeCase(seed);
  Rng rng(seed ^ 0xABCDEF12345ull);

  GuardedImage src(c.sw, c.sh, c.colorType, c.palette, c.alpha);
  ASSERT_TRUE(src.created());
  const bool is32 = c.colorType == 1;
  for (int y = 0; y < c.sh; ++y) {
    for (int x = 0; x < c.sw; ++x) {
      uint32_t v = rng.U32();
      if (c.alpha) {
        if (is32) {
          v = (v & 0xFFFFFFu) | (uint32_t(RandomAlpha(rng)) << 24);
        } else {
          v = (v & 0xFF00FFFFu) | (uint32_t(RandomAlpha(rng)) << 16);
        }
      }
      src.Set(x, y, v);
    }
  }
  if (c.palette) {
    for (int i = 0; i < 256; ++i) {
      if (is32) {
        src.SetPalette32(i, rng.U32());
      } else {
        src.SetPalette16(i, static_cast<uint16_t>(rng.U32()));
      }
    }
  }
  // A key that some pixels match, now and then with bits the comparison must not ignore.
  uint32_t key = src.Get(rng.Range(0, c.sw - 1), rng.Range(0, c.sh - 1));
  const int keyRoll = rng.Range(0, 9);
  if (keyRoll < 2) {
    key = rng.U32();
  } else if (keyRoll < 4) {
    key |= c.palette ? 0x100u : (is32 ? 0x01000000u : 0x10000u);
  }
  for (int i = rng.Range(0, 3); i > 0; --i) {
    if (!c.alpha) src.Set(rng.Range(0, c.sw - 1), rng.Range(0, c.sh - 1), key & (c.palette ? 0xFF : ~0u));
  }
  src.get()->storage->transparentColor = key;
  Case cc = c;
  cc.key = key;
  SCOPED_TRACE(cc.Describe(kernel));

  int destType = c.colorType, destPalette = 0, destAlpha = 0;
  if (c.destKind == 1) destType = 1 - c.colorType;
  if (c.destKind == 2) destPalette = 1;
  if (c.destKind == 3) destAlpha = 1;
  GuardedImage parentK(c.pw, c.ph, destType, destPalette, destAlpha);
  GuardedImage parentR(c.pw, c.ph, destType, destPalette, destAlpha);
  ASSERT_TRUE(parentK.created() && parentR.created());
  for (size_t i = 0; i < parentK.pixelBytes(); ++i) parentK.pixels()[i] = static_cast<uint8_t>(rng.U32());
  parentR.CopyFrom(parentK);
  MEMIMG viewK{}, viewR{};
  MakeSubMemImage(&viewK, parentK.get(), c.ox, c.oy, c.dw, c.dh);
  MakeSubMemImage(&viewR, parentR.get(), c.ox, c.oy, c.dw, c.dh);
  ASSERT_TRUE(IsMemImageValid(&viewK) && IsMemImageValid(&viewR));

  std::unique_ptr<GuardedImage> blend;
  if (c.blendKind != 0) {
    int bw = c.sw + rng.Range(0, 2), bh = c.sh + rng.Range(0, 2);
    if (c.blendKind == 2) {
      // One column or one row short of the source (a 1 x 1 source gets an empty one).
      bw = c.sw;
      bh = c.sh;
      if (c.sw > 1) {
        bw = c.sw - 1;
      } else if (c.sh > 1) {
        bh = c.sh - 1;
      } else {
        bw = 0;
      }
    }
    blend = std::make_unique<GuardedImage>(bw, bh, c.blendKind == 3 ? 0 : 2);
    for (size_t i = 0; i < blend->pixelBytes(); ++i) blend->pixels()[i] = static_cast<uint8_t>(rng.U32());
  }
  const MEMIMG* blendImg = blend ? blend->get() : nullptr;

  GuardedImage srcBefore(c.sw, c.sh, c.colorType, c.palette, c.alpha);
  srcBefore.CopyFrom(src);

  refmodel::RefState st;
  for (int i = 0; i < 4; ++i) st.area[i] = c.area[i];
  st.mode = c.mode;
  st.param = c.param;
  st.tint = c.tint;
  st.mmx = c.mmx;
  refmodel::AlphaTable(c.borderPos, c.borderWidth, st.weights);

  srtest::SetDrawState(c.area[0], c.area[1], c.area[2], c.area[3], c.mode, c.param, c.tint);
  BuildBlendImageAlphaTable(c.borderPos, c.borderWidth);
  SetMemImageMmxAvailable(c.mmx);

  if (kernel == Kernel::kBlit) {
    BlitMemImage(&viewK, src.get(), c.x, c.y, c.trans, blendImg);
    refmodel::Blit(st, &viewR, src.get(), c.x, c.y, c.trans, blendImg);
  } else if (kernel == Kernel::kStretch) {
    StretchBlitMemImage(&viewK, src.get(), c.rect, c.trans, blendImg);
    refmodel::StretchBlit(st, &viewR, src.get(), c.rect, c.trans, blendImg);
  } else {
    const MEMIMG* texture = c.flat ? nullptr : src.get();
    DrawMemImageTriangle(&viewK, texture, c.tri, c.trans, blendImg, c.colour);
    refmodel::Triangle(st, &viewR, texture, c.tri, c.trans, blendImg, c.colour);
  }
  ReleaseMemImage(&viewK);
  ReleaseMemImage(&viewR);

  EXPECT_TRUE(parentK.CanariesIntact());
  EXPECT_TRUE(src.CanariesIntact());
  EXPECT_TRUE(src.SamePixels(srcBefore)) << "the source changed";
  if (blend) {
    EXPECT_TRUE(blend->CanariesIntact());
  }
  if (!parentK.SamePixels(parentR)) {
    std::ostringstream diff;
    int shown = 0;
    for (int y = 0; y < c.ph && shown < 6; ++y) {
      for (int x = 0; x < c.pw && shown < 6; ++x) {
        if (parentK.Get(x, y) != parentR.Get(x, y)) {
          diff << " (" << x - c.ox << "," << y - c.oy << "): kernel 0x" << std::hex << parentK.Get(x, y) << " model 0x"
               << parentR.Get(x, y) << std::dec;
          ++shown;
        }
      }
    }
    ADD_FAILURE() << "destination differs from the model at view pixels" << diff.str();
  }
}

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtoull(v, nullptr, 10) : fallback;
}

// The failures recorded so far in the running test: a case failed when it added one.
// (HasFailure() answers for the whole test, so it cannot tell one case from the next.)
int FailedParts() {
  const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  int failed = 0;
  for (int i = 0; i < result->total_part_count(); ++i) failed += result->GetTestPartResult(i).failed() ? 1 : 0;
  return failed;
}

class KernelSweep : public ::testing::TestWithParam<Kernel> {
 protected:
  void SetUp() override { BuildMemImageBlendTables(); }
  void TearDown() override { SetMemImageMmxAvailable(1); }
};

TEST_P(KernelSweep, MatchesReferenceModel) {
  const char* replay = std::getenv("ZV_SOFTRENDER_SEED");
  if (replay != nullptr && *replay != '\0') {
    RunCase(GetParam(), std::strtoull(replay, nullptr, 10));
    return;
  }
  const uint64_t cases = EnvNumber("ZV_SOFTRENDER_CASES", 10 * kCombinations);
  // A broken kernel fails thousands of cases alike: five of them say enough.
  int failingCases = 0;
  for (uint64_t seed = 1; seed <= cases && failingCases < 5; ++seed) {
    const int failedBefore = FailedParts();
    RunCase(GetParam(), seed);
    if (FailedParts() > failedBefore) ++failingCases;
  }
}

std::string KernelName(const ::testing::TestParamInfo<Kernel>& info) {
  switch (info.param) {
    case Kernel::kBlit:
      return "Blit";
    case Kernel::kStretch:
      return "Stretch";
    case Kernel::kTriangle:
      break;
  }
  return "Triangle";
}

INSTANTIATE_TEST_SUITE_P(Kernels, KernelSweep, ::testing::Values(Kernel::kBlit, Kernel::kStretch, Kernel::kTriangle),
                         KernelName);

}  // namespace
