// Text on the software path through DrawTextWithFont over the synthetic rasteriser:
// straight into the draw target, or composed in a work image and blitted once under the
// blend mode; the work image's transparent colour, the draw area and the tint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "tests/graphics/draw2d/text_screen_support.h"
#include "tests/media/text_test_support.h"

namespace {

using text_screen::Blue;
using text_screen::Green;
using text_screen::Red;
using text_screen::Screen;

class SoftwareTextTest : public text_test::FontFixture {
 protected:
  int Font(int type, int edge = -1) {
    const int h = CreateFontToHandle(nullptr, 16, 6, type, -1, edge, 0, -1);
    EXPECT_GE(h, 0);
    return h;
  }
  static std::set<std::pair<int, int>> Changed(const Screen& s, uint32_t background) {
    std::set<std::pair<int, int>> changed;
    for (int y = 0; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        if (s.At(x, y) != background) changed.insert({x, y});
      }
    }
    return changed;
  }
};

// One alpha blend of a channel at parameter p, as the kernel rounds it.
int Blend(int background, int source, int p) { return background + (source - background) * p / 255; }

TEST_F(SoftwareTextTest, PlainTextUnderNoBlendGoesStraightIntoTheTarget) {
  Screen screen(120, 40, 32, 0x102030);
  const int h = Font(0);
  MEMIMG* work = GetTextWorkImage(0);
  FillMemImageRaw(work, nullptr, 0x777777);
  ASSERT_EQ(0, DrawTextWithFont(4, 6, "ab", 0xFFFF8000u, h, 0, 0));
  std::set<std::pair<int, int>> want = text_test::ExpectedInk(h, 'a', 4, 6);
  const auto b = text_test::ExpectedInk(h, 'b', 12, 6);
  want.insert(b.begin(), b.end());
  EXPECT_EQ(want, Changed(screen, 0x102030));
  for (const auto& p : want) EXPECT_EQ(0xFF8000u, screen.At(p.first, p.second));
  const uint32_t untouched = *reinterpret_cast<uint32_t*>(work->firstPixel);
  EXPECT_EQ(0x777777u, untouched & 0xFFFFFF);
}

TEST_F(SoftwareTextTest, BlendedTextIsComposedFirstAndBlendedOnce) {
  Screen screen(120, 40, 32, 0x0000FF);
  const int h = Font(1, 2);
  // Glyphs pulled together so that their inks overlap: a pixel inked twice must still be
  // blended once.
  ASSERT_EQ(0, SetFontCharSpacing(-9, h));
  SetMemImageBlendMode(kBlendAlpha, 128);
  ASSERT_EQ(0, DrawTextWithFont(10, 8, "abc", 0xFFFF0000u, h, 0xFF00FF00u, 0));
  const auto changed = Changed(screen, 0x0000FF);
  ASSERT_FALSE(changed.empty());
  int text = 0, edge = 0;
  for (const auto& p : changed) {
    const uint32_t v = screen.At(p.first, p.second);
    const bool isText = std::abs(Red(v) - Blend(0, 255, 128)) <= 1 && Green(v) == 0;
    const bool isEdge = std::abs(Green(v) - Blend(0, 255, 128)) <= 1 && Red(v) == 0;
    EXPECT_TRUE(isText || isEdge) << p.first << "," << p.second << " " << std::hex << v;
    EXPECT_LE(std::abs(Blue(v) - Blend(255, 0, 128)), 1);
    text += isText;
    edge += isEdge;
  }
  EXPECT_GT(text, 0);
  EXPECT_GT(edge, 0);
  // The draw area and the tint are back as they were.
  const MemImageDrawState& state = GetMemImageDrawState();
  EXPECT_EQ(0, state.drawArea[0]);
  EXPECT_EQ(120, state.drawArea[2]);
  EXPECT_EQ(40, state.drawArea[3]);
  EXPECT_EQ(0xFFFFFFu, state.tint & 0xFFFFFF);
}

TEST_F(SoftwareTextTest, AntialiasedTextBlendsByItsLevels) {
  Screen screen(60, 40, 32, 0x000000);
  const int h = Font(2);
  ASSERT_EQ(0, DrawTextWithFont(3, 2, "a", 0xFFFFFFFFu, h, 0, 0));
  const auto ink = text_test::ExpectedInk(h, 'a', 3, 2);
  EXPECT_EQ(ink, Changed(screen, 0));
  int lowest = 255, highest = 0;
  for (const auto& p : ink) {
    const int v = Red(screen.At(p.first, p.second));
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  // Inside 15 x 16 = 240 of 255, on the border 7 x 16 = 112.
  EXPECT_NEAR(240, highest, 2);
  EXPECT_NEAR(112, lowest, 2);
}

TEST_F(SoftwareTextTest, TextInTheWorkImagesKeyColourIsStillDrawn) {
  Screen screen(60, 40, 32, 0xFFFFFF);
  const int h = Font(1, 2);
  GetTextWorkImage(0)->storage->transparentColor = 0;
  SetMemImageBlendMode(kBlendAlpha, 200);
  // Black text with an edge of the next value: the key must step past both.
  ASSERT_EQ(0, DrawTextWithFont(3, 2, "a", 0xFF000000u, h, 0xFF000001u, 0));
  const auto body = text_test::ExpectedInk(h, 'a', 5, 4);
  for (const auto& p : body) EXPECT_NEAR(Blend(255, 0, 200), Red(screen.At(p.first, p.second)), 1);
  EXPECT_EQ(2u, GetTextWorkImage(0)->storage->transparentColor & 0xFFFFFF);
}

TEST_F(SoftwareTextTest, TheDrawAreaClipsBothPaths) {
  for (int blend : {kBlendCopy, kBlendAlpha}) {
    SCOPED_TRACE(blend);
    Screen screen(100, 40, 32, 0);
    const int h = Font(0);
    const int area[4] = {20, 5, 40, 30};
    SetMemImageDrawArea(area);
    SetMemImageBlendMode(blend, 128);
    ASSERT_EQ(0, DrawTextWithFont(0, 0, "abcdefgh", 0xFFFFFFFFu, h, 0, 0));
    const auto changed = Changed(screen, 0);
    EXPECT_FALSE(changed.empty());
    for (const auto& p : changed) EXPECT_TRUE(p.first >= 20 && p.first < 40 && p.second >= 5 && p.second < 30);
    const MemImageDrawState& state = GetMemImageDrawState();
    EXPECT_EQ(20, state.drawArea[0]);
    EXPECT_EQ(30, state.drawArea[3]);
    DeleteFontHandle(h);
  }
}

TEST_F(SoftwareTextTest, VerticalBlendedTextKeepsItsWholeColumn) {
  Screen across(80, 80, 32, 0), down(80, 80, 32, 0);
  const int h = Font(0);
  SetMemImageBlendMode(kBlendAlpha, 128);
  DrawTargetMemImage = across.image();
  ASSERT_EQ(0, DrawTextWithFont(10, 10, "aあb", 0xFFFFFFFFu, h, 0, 0));
  DrawTargetMemImage = down.image();
  ASSERT_EQ(0, DrawTextWithFont(10, 10, "aあb", 0xFFFFFFFFu, h, 0, 1));
  EXPECT_EQ(Changed(across, 0).size(), Changed(down, 0).size());
}

// The walker raises the text by half the height correction; a glyph filling the line from
// its top must keep its top rows (and, turned, its last columns) in the work image too.
TEST_F(SoftwareTextTest, TheWorkImageHoldsEveryPixelTheDirectPathDraws) {
  fake_font::S().tallCodes = {'T'};
  for (int vertical : {0, 1}) {
    SCOPED_TRACE(vertical);
    Screen direct(60, 60, 32, 0), composed(60, 60, 32, 0);
    const int h = Font(0);
    ASSERT_GT(GetFontRecord(h)->heightCorrection / 2, 0);
    DrawTargetMemImage = direct.image();
    ASSERT_EQ(0, DrawTextWithFont(10, 10, "Ta", 0xFFFFFFFFu, h, 0, vertical));
    DrawTargetMemImage = composed.image();
    SetMemImageBlendMode(kBlendAlpha, 254);
    ASSERT_EQ(0, DrawTextWithFont(10, 10, "Ta", 0xFFFFFFFFu, h, 0, vertical));
    EXPECT_EQ(Changed(direct, 0), Changed(composed, 0));
    DeleteFontHandle(h);
  }
}

// A composed line that begins left of the draw area, or runs on past the screen, keeps
// the part that lands inside it: the same pixels as the direct path draws.
TEST_F(SoftwareTextTest, AComposedLineKeepsItsVisiblePartWhereverItBegins) {
  const char kLine[] = "abcdefghijklmnopqrstuvwxyzあいうえお";
  for (int x : {-37, -160, 3, 25}) {
    for (int vertical : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "x " << x << " vertical " << vertical);
      Screen direct(60, 60, 32, 0), composed(60, 60, 32, 0);
      const int h = Font(0);
      const int area[4] = {5, 4, 55, 58};
      DrawTargetMemImage = direct.image();
      SetMemImageDrawArea(area);
      ASSERT_EQ(0, DrawTextWithFont(vertical ? 10 : x, vertical ? x : 10, kLine, 0xFFFFFFFFu, h, 0, vertical));
      DrawTargetMemImage = composed.image();
      SetMemImageBlendMode(kBlendAlpha, 254);
      ASSERT_EQ(0, DrawTextWithFont(vertical ? 10 : x, vertical ? x : 10, kLine, 0xFFFFFFFFu, h, 0, vertical));
      const auto drawn = Changed(direct, 0);
      EXPECT_GT(drawn.size(), 40u);
      EXPECT_EQ(drawn, Changed(composed, 0));
      DeleteFontHandle(h);
    }
  }
}

TEST_F(SoftwareTextTest, SixteenBitScreensTakeTheirOwnColours) {
  Screen screen(60, 40, 16, 0x001F);
  const int h = Font(0);
  ASSERT_EQ(0, DrawTextWithFont(3, 2, "a", 0xF800, h, 0, 0));
  const auto ink = text_test::ExpectedInk(h, 'a', 3, 2);
  EXPECT_EQ(ink, Changed(screen, 0x001F));
  for (const auto& p : ink) EXPECT_EQ(0xF800u, screen.At(p.first, p.second));
  SetMemImageBlendMode(kBlendAlpha, 128);
  screen.Clear(0);
  ASSERT_EQ(0, DrawTextWithFont(3, 2, "a", 0xF800, h, 0, 0));
  for (const auto& p : ink) EXPECT_NEAR(15, screen.At(p.first, p.second) >> 11, 1);
}

}  // namespace
