// The rectangle fill: worked examples, rectangles and clipping, refusals, the explicit
// draw state for callers off the main thread, and a randomised comparison with the model.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/softrender/softrender.h"
#include "tests/softrender/reference_model.h"
#include "tests/softrender/test_images.h"

namespace {

using srtest::GuardedImage;
using srtest::kWhiteTint;
using srtest::SetDrawState;

class FillTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildMemImageBlendTables(); }
};

struct FillCase {
  const char* what;
  int colorType;
  uint32_t colour, dst;
  int mode, param;
  uint32_t tint, want;
};

std::ostream& operator<<(std::ostream& o, const FillCase& c) { return o << c.what; }

class FillPixel : public FillTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillPixel, GivesTheWorkedResult) {
  const FillCase& c = GetParam();
  GuardedImage dst(1, 1, c.colorType);
  dst.Set(0, 0, c.dst);
  SetDrawState(0, 0, 1, 1, c.mode, c.param, c.tint);
  FillMemImageRect(dst.get(), nullptr, c.colour);
  EXPECT_EQ(dst.Get(0, 0), c.want) << std::hex << "0x" << c.want;
}

const FillCase kFillCases[] = {
    {"copy stores the whole colour", 1, 0xAB123456, 0x00FFFFFF, 0, 0, kWhiteTint, 0xAB123456},
    {"alpha at 128: 255 over 0", 1, 0xFFFFFF, 0x000000, 1, 128, kWhiteTint, 0x7F7F7F},
    {"alpha at 128: 0 over 255", 1, 0x000000, 0x77FFFFFF, 1, 128, kWhiteTint, 0x777F7F7F},
    {"alpha at 255 stores exactly", 1, 0xAB123456, 0x00000000, 1, 255, kWhiteTint, 0xAB123456},
    {"alpha at 0 draws nothing", 1, 0xAB123456, 0x00000000, 1, 0, kWhiteTint, 0x00000000},
    {"16-bit alpha at 128: 31 over 0", 0, 0x001F, 0x0000, 1, 128, kWhiteTint, 0x000F},
    {"16-bit alpha at 128: 0 over 31", 0, 0x0000, 0x001F, 1, 128, kWhiteTint, 0x0010},
    {"multiply 255 by 255", 1, 0xFFFFFF, 0x12FFFFFF, 4, 0, kWhiteTint, 0x12FEFEFE},
    {"16-bit multiply", 0, 0xFFFF, 0xFFFF, 4, 0, kWhiteTint, 0xF7DE},
    {"add saturates", 1, 0x0064C8, 0xFFC864, 2, 255, kWhiteTint, 0x00FFFFFF},
    {"subtract black from black", 1, 0x000000, 0x00000000, 3, 255, kWhiteTint, 0x00010100},
    {"16-bit subtract", 0, (10u << 11) | (40u << 5) | 20u, (31u << 11) | (30u << 5) | 25u, 3, 255, kWhiteTint,
     (20u << 11) | 5u},
    {"16-bit add: blue's carry sets green's low bit", 0, 20, 20, 2, 255, kWhiteTint, 0x003F},
    {"add at 0 draws nothing", 1, 0xFFFFFF, 0x123456, 2, 0, kWhiteTint, 0x123456},
    {"scaled add", 1, 0x808080, 0x000000, 2, 128, kWhiteTint, 0x404040},
    {"a non-white tint takes 255 to 254", 1, 0xFF0000, 0x000000, 0, 0, 0xFFFF80, 0xFE0000},
    {"a white tint leaves it", 1, 0xFF0000, 0x000000, 0, 0, 0x12FFFFFF, 0xFF0000},
    {"16-bit tint of 128", 0, 0xFFFF, 0x0000, 0, 0, 0x808080, 0x7BEF},
    {"inverted alpha", 1, 0xFFFFFF, 0xC8C8C8, 10, 128, kWhiteTint, 0x646464},
    {"inverted alpha at 0 keeps the pixel", 1, 0x000000, 0xAB123456, 10, 0, kWhiteTint, 0xAB123456},
    {"16-bit inverted alpha", 0, 0x0000, 0x0000, 10, 255, kWhiteTint, 0xFFFF},
    {"multiply then alpha", 1, 0xFFFFFF, 0xFFFFFF, 11, 255, kWhiteTint, 0xFEFEFE},
    {"16-bit multiply then alpha", 0, 0xFFFF, 0xFFFF, 11, 255, kWhiteTint, 0xF7DE},
    {"mode 5 draws nothing", 1, 0xFFFFFF, 0x123456, 5, 128, kWhiteTint, 0x123456},
    {"mode -3 draws nothing", 1, 0xFFFFFF, 0x123456, -3, 128, kWhiteTint, 0x123456},
    {"bits above a 16-bit colour are not a colour", 0, 0xFFFF0001, 0x0000, 0, 0, 0xFEFEFE, 0x0000},
};

INSTANTIATE_TEST_SUITE_P(Modes, FillPixel, ::testing::ValuesIn(kFillCases));

TEST_F(FillTest, RectanglesAreOrderedAndClipped) {
  struct RectCase {
    bool null;
    int rect[4];
    int area[4];
    int l, t, r, b;
  } cases[] = {
      {true, {0, 0, 0, 0}, {0, 0, 6, 5}, 0, 0, 6, 5},
      {true, {0, 0, 0, 0}, {1, 2, 4, 5}, 1, 2, 4, 5},
      {false, {1, 1, 4, 3}, {0, 0, 6, 5}, 1, 1, 4, 3},
      {false, {4, 3, 1, 1}, {0, 0, 6, 5}, 1, 1, 4, 3},  // reversed: the same pixels
      {false, {-5, -5, 3, 2}, {0, 0, 6, 5}, 0, 0, 3, 2},
      {false, {7, 0, 9, 5}, {0, 0, 6, 5}, 0, 0, 0, 0},     // outside the area
      {false, {2, 2, 2, 4}, {0, 0, 6, 5}, 0, 0, 0, 0},     // no width
      {true, {0, 0, 0, 0}, {-9, -9, 99, 99}, 0, 0, 6, 5},  // an area past the image is cut to it
      {true, {0, 0, 0, 0}, {4, 0, 2, 5}, 0, 0, 0, 0},      // an unordered area
  };
  for (const RectCase& c : cases) {
    GuardedImage dst(6, 5, 0);
    dst.FillAll(0);
    SetDrawState(c.area[0], c.area[1], c.area[2], c.area[3], 0, 0);
    FillMemImageRect(dst.get(), c.null ? nullptr : c.rect, 0xBEEF);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) {
        const bool inside = x >= c.l && x < c.r && y >= c.t && y < c.b;
        ASSERT_EQ(dst.Get(x, y), inside ? 0xBEEFu : 0u) << x << "," << y;
      }
    }
    EXPECT_TRUE(dst.CanariesIntact());
  }
}

TEST_F(FillTest, RefusedDestinations) {
  struct Dest {
    int type, palette, alpha;
  } dests[] = {{1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 0}, {3, 0, 0}};
  for (const Dest& d : dests) {
    GuardedImage dst(3, 3, d.type, d.palette, d.alpha);
    dst.FillAll(0);
    SetDrawState(0, 0, 3, 3, 0, 0);
    FillMemImageRect(dst.get(), nullptr, 0xFFFFFFFF);
    EXPECT_EQ(dst.Get(1, 1), 0u);
  }
  MEMIMG none{};
  FillMemImageRect(&none, nullptr, 0);
  FillMemImageRect(nullptr, nullptr, 0);
}

// A worker filling a font cache passes a state of its own; the main thread's draw state,
// whatever it holds, plays no part.
TEST_F(FillTest, ExplicitStateIgnoresTheGlobalOne) {
  GuardedImage dst(4, 4, 1);
  dst.FillAll(0x11111111);
  SetDrawState(0, 0, 1, 1, 5, 0, 0);  // would draw nothing at all
  MemImageDrawState own{};
  own.drawArea[2] = 4;
  own.drawArea[3] = 4;
  own.blendMode = kBlendCopy;
  own.tint = 0xFFFFFF;
  FillMemImageRectWithState(own, dst.get(), nullptr, 0x00ABCDEF);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) ASSERT_EQ(dst.Get(x, y), 0x00ABCDEFu);
  EXPECT_EQ(GetMemImageDrawState().blendMode, 5);
}

TEST_F(FillTest, MatchesReferenceModel) {
  srtest::Rng rng(77);
  for (int n = 0; n < 20000; ++n) {
    const int type = rng.Range(0, 1);
    const int w = rng.Range(1, 9), h = rng.Range(1, 6);
    refmodel::RefState st;
    const int modes[] = {0, 1, 2, 3, 4, 10, 11, 6, -1};
    st.mode = rng.Pick(modes);
    const int params[] = {0, 1, 128, 254, 255, -1};
    st.param = rng.Pick(params);
    if (st.param < 0) st.param = rng.Range(0, 255);
    const uint32_t tints[] = {0xFFFFFFu, 0x80FFFFFFu, 0xFFFFFEu, 1u};
    st.tint = rng.Pick(tints);
    if (st.tint == 1u) st.tint = rng.U32();
    st.area[0] = rng.Range(-2, w);
    st.area[1] = rng.Range(-2, h);
    st.area[2] = st.area[0] + rng.Range(0, w + 3);
    st.area[3] = st.area[1] + rng.Range(0, h + 3);
    int rect[4] = {rng.Range(-3, w + 2), rng.Range(-3, h + 2), rng.Range(-3, w + 2), rng.Range(-3, h + 2)};
    const bool nullRect = rng.Chance(20);
    uint32_t colour = rng.U32();
    if (type == 0) colour &= 0xFFFF;

    GuardedImage k(w, h, type), r(w, h, type);
    for (size_t i = 0; i < k.pixelBytes(); ++i) k.pixels()[i] = static_cast<uint8_t>(rng.U32());
    r.CopyFrom(k);
    SetDrawState(st.area[0], st.area[1], st.area[2], st.area[3], st.mode, st.param, st.tint);
    FillMemImageRect(k.get(), nullRect ? nullptr : rect, colour);
    refmodel::Fill(st, r.get(), nullRect ? nullptr : rect, colour);
    ASSERT_TRUE(k.CanariesIntact());
    ASSERT_TRUE(k.SamePixels(r)) << "case " << n << " type " << type << " mode " << st.mode << " p " << st.param
                                 << std::hex << " tint 0x" << st.tint << " colour 0x" << colour;
  }
}

}  // namespace
