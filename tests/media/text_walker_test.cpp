// The string walker over the synthetic rasteriser: decoding, advances and spacing, the
// cache's batches, cyclic reuse and eviction, the glyphs GDI gives no ink or refuses, and
// the software path's pixel writes for every font type and colour depth, horizontal and
// vertical.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/font/text_pixel_writes.h"
#include "tests/media/text_test_support.h"

namespace {

using text_test::Canvas;
using text_test::Draw;
using text_test::ExpectedInk;

class TextWalkerTest : public text_test::FontFixture {
 protected:
  int Font(int size, int type, int edge = -1, int charSet = -1) {
    const int h = CreateFontToHandle(nullptr, size, 6, type, charSet, edge, 0, -1);
    EXPECT_GE(h, 0);
    return h;
  }
};

TEST_F(TextWalkerTest, AdvancesAddUpWithTheCharacterSpacing) {
  const int h = Font(16, 0);  // em 16: 8 a single-byte character, 16 a double-byte one
  EXPECT_EQ(8, GetTextWidthWithFont("a", -1, h, 0));
  EXPECT_EQ(16, GetTextWidthWithFont("あ", -1, h, 0));
  EXPECT_EQ(GetTextWidthWithFont("a", -1, h, 0) + GetTextWidthWithFont("b", -1, h, 0),
            GetTextWidthWithFont("ab", -1, h, 0));
  EXPECT_EQ(8, GetTextWidthWithFont("ab", 1, h, 0));
  EXPECT_EQ(32, GetTextWidthWithFont("aあb", -1, h, 1));  // the same along a vertical line
  ASSERT_EQ(0, SetFontCharSpacing(3, h));
  EXPECT_EQ(8 * 3 + 3 * 3, GetTextWidthWithFont("a b", -1, h, 0));  // the space counts, spacing on all three
  EXPECT_EQ(GetTextWidthWithFont("a", -1, h, 0) + GetTextWidthWithFont("b", -1, h, 0),
            GetTextWidthWithFont("ab", -1, h, 0));
  ASSERT_EQ(0, SetFontCharSpacing(0, h));

  // A line feed is a glyph like any other: rasterised and advanced over.
  fake_font::S().queriedCodes.clear();
  EXPECT_EQ(24, GetTextWidthWithFont("a\nb", -1, h, 0));
  EXPECT_NE(fake_font::S().queriedCodes.end(),
            std::find(fake_font::S().queriedCodes.begin(), fake_font::S().queriedCodes.end(), 0x0Au));

  // A long string goes through a list of its own.
  const std::string many(300, 'a');
  EXPECT_EQ(2400, GetTextWidthWithFont(many.c_str(), -1, h, 0));
  EXPECT_EQ(0, GetTextWidthWithFont("", -1, h, 0));
  EXPECT_EQ(-1, GetTextWidthWithFont("a", -1, h + 1, 0));
}

TEST_F(TextWalkerTest, ALeadByteInTheLastCountedPlaceStandsAlone) {
  const int h = Font(16, 0);
  const std::string aa = "aあ";  // 'a', 0x82 0xA0
  ASSERT_EQ(3u, aa.size());
  fake_font::S().queriedCodes.clear();
  // Two bytes counted: the lead byte of "あ" is a character of its own.
  EXPECT_EQ(16, GetTextWidthWithFont(aa.c_str(), 2, h, 0));
  const auto& codes = fake_font::S().queriedCodes;
  EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), 0x82u));
  EXPECT_EQ(codes.end(), std::find(codes.begin(), codes.end(), 0x82A0u));
  // So is a lead byte right before the terminator.
  EXPECT_EQ(16, GetTextWidthWithFont("a\x82", -1, h, 0));
  // The whole string decodes the pair.
  EXPECT_EQ(24, GetTextWidthWithFont(aa.c_str(), -1, h, 0));
  EXPECT_NE(codes.end(), std::find(codes.begin(), codes.end(), 0x82A0u));

  // Under the Hangul set every byte with the high bit leads; in Shift-JIS these two bytes
  // are half-width katakana.
  const int hangul = Font(16, 0, -1, 2);
  fake_font::S().queriedCodes.clear();
  GetTextWidthWithFont("\xB0\xA1", -1, hangul, 0);
  EXPECT_EQ((std::vector<unsigned>{0xB0A1}), codes);
  fake_font::S().queriedCodes.clear();
  GetTextWidthWithFont("\xB0\xA1", -1, h, 0);
  EXPECT_EQ((std::vector<unsigned>{0xB0, 0xA1}), codes);
}

TEST_F(TextWalkerTest, ACharacterIsRasterisedOncePerCacheLife) {
  const int h = Font(16, 0);
  fake_font::S().outlineQueries = 0;
  EXPECT_EQ(32, GetTextWidthWithFont("aaaa", -1, h, 0));
  EXPECT_EQ(1, fake_font::S().outlineQueries);
  EXPECT_EQ(16, GetTextWidthWithFont("aa", -1, h, 0));
  EXPECT_EQ(1, fake_font::S().outlineQueries);
}

TEST_F(TextWalkerTest, AGlyphWithoutInkOnlyAdvances) {
  // Wine gives size 0 for the full-width space and for characters the face lacks.
  fake_font::S().emptyCodes = {0x889F};  // 亜
  for (int type : {0, 1, 2, 19}) {
    SCOPED_TRACE(type);
    const int h = Font(16, type, type & 1 ? 2 : -1);
    const int grow = type & 1 ? 4 : 0;
    EXPECT_EQ(16 + grow, GetTextWidthWithFont("亜", -1, h, 0));
    EXPECT_EQ(16 + grow, GetTextWidthWithFont("　", -1, h, 0));
    Canvas canvas(64, 40, (type & 2) ? 4 : 2);
    EXPECT_EQ(32 + 2 * grow, Draw(&canvas, h, 2, 2, "亜　", 0xFFFF, 0x1234));
    EXPECT_TRUE(canvas.TouchedSet().empty());
    DeleteFontHandle(h);
  }
  EXPECT_EQ(0, fake_font::S().fatalCount);
}

TEST_F(TextWalkerTest, ARefusedGlyphIsLoggedAndTriedAgain) {
  const int h = Font(16, 0);
  fake_font::S().refusedCodes = {'b'};
  fake_font::S().queriedCodes.clear();
  EXPECT_EQ(16, GetTextWidthWithFont("abc", -1, h, 0));
  EXPECT_TRUE(Logged("GetGlyphOutline 関数が失敗しました"));
  Canvas canvas(64, 40, 2);
  EXPECT_EQ(16, Draw(&canvas, h, 0, 0, "abc", 0xFFFF, 0));
  EXPECT_EQ(ExpectedInk(h, 'a', 0, 0).size() + ExpectedInk(h, 'c', 8, 0).size(), canvas.TouchedSet().size());
  const auto& codes = fake_font::S().queriedCodes;
  EXPECT_GE(std::count(codes.begin(), codes.end(), unsigned{'b'}), 3);
  EXPECT_EQ(1, std::count(codes.begin(), codes.end(), unsigned{'a'}));
}

TEST_F(TextWalkerTest, SlotsAreReusedInTurnAndEvictionDrawsTheSamePixels) {
  fake_font::S().leadingPercent = 0;
  const int h = Font(120, 0);  // cells of 128: 20 slots
  const FontRecord* f = GetFontRecord(h);
  ASSERT_EQ(20, f->slotCount);
  std::string text;
  for (int i = 0; i < 30; ++i) text += static_cast<char>('0' + i);  // 30 distinct characters
  fake_font::S().outlineQueries = 0;
  Canvas whole(30 * 60 + 8, 140, 2), single(30 * 60 + 8, 140, 2);
  ASSERT_EQ(30 * 60, Draw(&whole, h, 0, 0, text.c_str(), 0xF800, 0));
  EXPECT_EQ(30, fake_font::S().outlineQueries);  // 20 in the batch, 10 one by one
  EXPECT_EQ(30 % 20, f->nextSlot);
  EXPECT_EQ(0, f->codes['0'].cached);  // evicted by the 21st
  EXPECT_EQ(1, f->codes['0' + 29].cached);
  for (int i = 0; i < 30; ++i) {
    const char one[2] = {text[i], 0};
    Draw(&single, h, i * 60, 0, one, 0xF800, 0);
  }
  EXPECT_EQ(whole.pixels, single.pixels);
  EXPECT_FALSE(whole.TouchedSet().empty());
}

TEST_F(TextWalkerTest, PlainTextWritesTheGlyphShapeInTheTextColour) {
  struct Case {
    int depth, bytes;
    uint32_t color;
  };
  const Case cases[] = {{16, 2, 0xF800}, {32, 4, 0xFF00FF00u}, {8, 1, 0x17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    SetDepth(c.depth);
    const int h = Font(16, 0);
    Canvas canvas(80, 40, c.bytes);
    ASSERT_EQ(16, Draw(&canvas, h, 5, 9, "ab", c.color, 0));
    std::set<std::pair<int, int>> want = ExpectedInk(h, 'a', 5, 9);
    const auto b = ExpectedInk(h, 'b', 13, 9);
    want.insert(b.begin(), b.end());
    EXPECT_EQ(want, canvas.TouchedSet());
    const uint32_t pixel = c.depth == 32 ? 0x0000FF00u : (c.depth == 16 ? 0xF800u : 0x17u);
    for (const auto& p : want) EXPECT_EQ(pixel, canvas.At(p.first, p.second));
    DeleteFontHandle(h);
  }
  // A target whose pixels are not of the size the font writes is left alone.
  SetDepth(16);
  const int gray = Font(16, 2);
  Canvas narrow(40, 40, 2);
  Draw(&narrow, gray, 0, 0, "a", 0xFFFF, 0);
  EXPECT_TRUE(narrow.TouchedSet().empty());
}

TEST_F(TextWalkerTest, TheTintScalesTheTextColour) {
  SetDepth(32);
  const int h = Font(16, 0);
  fake_font::G().tint = 0x80FF40;
  Canvas canvas(40, 40, 4);
  Draw(&canvas, h, 0, 0, "a", 0xFFC8C8C8u, 0);
  const auto ink = ExpectedInk(h, 'a', 0, 0);
  // 200 x 128 / 255, 200 x 255 / 255, 200 x 64 / 255; no alpha bits
  EXPECT_EQ(0x0064C832u, canvas.At(ink.rbegin()->first, ink.rbegin()->second));
}

// The pixels that are 4-neighbours of the set but not in it.
std::set<std::pair<int, int>> Ring(const std::set<std::pair<int, int>>& body) {
  std::set<std::pair<int, int>> ring;
  for (const auto& p : body) {
    for (const auto& d : {std::make_pair(1, 0), std::make_pair(-1, 0), std::make_pair(0, 1), std::make_pair(0, -1)}) {
      const std::pair<int, int> q{p.first + d.first, p.second + d.second};
      if (body.count(q) == 0) ring.insert(q);
    }
  }
  return ring;
}

TEST_F(TextWalkerTest, AnEdgeRingSurroundsTheBody) {
  const int h = Font(16, 1, 1);
  Canvas canvas(40, 40, 2);
  // The edge grows the box by the edge size on each side: the body sits one pixel in.
  ASSERT_EQ(10, Draw(&canvas, h, 4, 4, "a", 0x001F, 0xF800));
  const auto body = ExpectedInk(h, 'a', 5, 5);
  const auto ring = Ring(body);
  std::set<std::pair<int, int>> all = body;
  all.insert(ring.begin(), ring.end());
  EXPECT_EQ(all, canvas.TouchedSet());
  for (const auto& p : body) EXPECT_EQ(0x001Fu, canvas.At(p.first, p.second));
  for (const auto& p : ring) EXPECT_EQ(0xF800u, canvas.At(p.first, p.second));
}

TEST_F(TextWalkerTest, AntialiasedLevelsAreMonotoneAndEdgesBlend) {
  SetDepth(32);
  // Type 2: GDI's 16 levels; the fake's box border is half the inside.
  const int gray = Font(16, 2);
  Canvas canvas(40, 40, 4);
  Draw(&canvas, gray, 0, 0, "a", 0xFF0000FFu, 0);
  const auto ink = ExpectedInk(gray, 'a', 0, 0);
  const fake_font::Geometry g = text_test::GeometryOfFont(gray);
  const int left = ink.begin()->first, right = ink.rbegin()->first;
  int top = 1000, bottom = -1;
  for (const auto& p : ink) {
    top = std::min(top, p.second);
    bottom = std::max(bottom, p.second);
  }
  ASSERT_EQ(g.em / 2 - 3, right - left);
  for (const auto& p : ink) {
    EXPECT_EQ(0x0000FFu, canvas.At(p.first, p.second) & 0xFFFFFF);
    const bool onBorder = p.first == left || p.first == right || p.second == top || p.second == bottom;
    // Levels 16 inside and 8 on the border, stored as level - 1, drawn as 16 x that.
    EXPECT_EQ(onBorder ? 7 * 16u : 15 * 16u, canvas.At(p.first, p.second) >> 24);
  }
  EXPECT_EQ(ink.size(), canvas.TouchedSet().size());

  // An antialiased edge font: opaque text inside, the edge colour outside, blends between.
  const int edged = Font(16, 3, 2);
  Canvas e(40, 40, 4);
  Draw(&e, edged, 0, 0, "a", 0xFF0000FFu, 0xFFFF0000u);
  const auto body = ExpectedInk(edged, 'a', 2, 2);
  int opaqueText = 0, edgeOnly = 0;
  for (const auto& p : e.TouchedSet()) {
    const uint32_t v = e.At(p.first, p.second);
    if (v == 0xFF0000FFu) ++opaqueText;
    if ((v & 0xFFFFFF) == 0xFF0000u) {
      ++edgeOnly;
      EXPECT_EQ(0u, body.count(p));
    }
  }
  EXPECT_GT(opaqueText, 0);
  EXPECT_GT(edgeOnly, 0);
}

TEST_F(TextWalkerTest, TheEdgeBlendFollowsTheNibbles) {
  int alpha = 0;
  EXPECT_EQ(0x1234u, BlendEdgePixel(0xF0, 0xFFFF, 0x1234, 0, &alpha));
  EXPECT_EQ(240, alpha);
  EXPECT_EQ(0xFFFFu, BlendEdgePixel(0x3F, 0xFFFF, 0x1234, 0, &alpha));
  EXPECT_EQ(255, alpha);
  // b = 8, e = 15: a = 15 x 7 + 128 = 233, t = 8 x 4096 / 233 = 140; each channel
  // edge + (text - edge) x 140 / 256, floored.
  const uint32_t v = BlendEdgePixel(0xF8, 0x00FF0000u, 0x000000FFu, 1, &alpha);
  EXPECT_EQ(233, alpha);
  EXPECT_EQ(0x008B0073u, v);  // red 255 x 140 / 256 = 139.45 -> 139; blue 255 - 139.45 -> 115
  // No edge: t = 256 and the text colour comes through.
  EXPECT_EQ(0x00FF0000u, BlendEdgePixel(0x08, 0x00FF0000u, 0x000000FFu, 1, &alpha));
  EXPECT_EQ(128, alpha);
}

// Every pixel of a horizontal drawing at (x, y) must appear turned 90 degrees clockwise in
// the vertical drawing at the same point.
TEST_F(TextWalkerTest, VerticalTextIsHorizontalTextTurnedClockwise) {
  SetDepth(32);
  for (int type : {0, 1, 2, 3, 18, 35}) {
    SCOPED_TRACE(type);
    const int h = Font(16, type, type & 1 ? 2 : -1);
    const FontRecord* f = GetFontRecord(h);
    const int c = f->heightCorrection / 2;
    const int x = 30, y = 20;
    Canvas across(120, 120, 4), down(120, 120, 4);
    const int width = Draw(&across, h, x, y, "aあb", 0xFFFFFFFFu, 0xFF00FF00u, 0);
    EXPECT_EQ(width, Draw(&down, h, x, y, "aあb", 0xFFFFFFFFu, 0xFF00FF00u, 1));
    const auto drawn = across.TouchedSet();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.size(), down.TouchedSet().size());
    for (const auto& p : drawn) {
      const int u = p.first - x;
      const int v = p.second - (y - c);
      const int dx = x - c + f->cellHeight - v;
      const int dy = y + u;
      ASSERT_TRUE(dx >= 0 && dx < 120 && dy >= 0 && dy < 120);
      EXPECT_EQ(across.At(p.first, p.second), down.At(dx, dy)) << u << "," << v;
    }
    DeleteFontHandle(h);
  }
}

TEST_F(TextWalkerTest, DrawingStaysInsideTheClipAndTheTarget) {
  const int h = Font(16, 1, 2);
  Canvas canvas(30, 20, 2);
  const TextPixelTarget t = canvas.Target();
  const int clip[4] = {5, 3, 25, 17};
  for (int vertical : {0, 1}) {
    for (int x : {-20, 0, 12, 28}) {
      for (int y : {-15, 2, 18}) {
        DrawStringWithGlyphCache(1, x, y, "aあbい", 0x1111, &t, clip, h, 0x2222, -1, vertical, nullptr);
      }
    }
  }
  for (const auto& p : canvas.TouchedSet()) {
    EXPECT_TRUE(p.first >= 5 && p.first < 25 && p.second >= 3 && p.second < 17) << p.first << "," << p.second;
  }
  EXPECT_FALSE(canvas.TouchedSet().empty());
  // A clip wider than the target is held to the target.
  const int wide[4] = {-100, -100, 1000, 1000};
  DrawStringWithGlyphCache(1, 20, 10, "ああ", 0x1111, &t, wide, h, 0x2222, -1, 1, nullptr);
}

TEST_F(TextWalkerTest, TheInkLiesWithinTheMeasuredWidth) {
  const int h = Font(16, 0);
  const char* text = "aあbい";
  const int width = GetTextWidthWithFont(text, -1, h, 0);
  Canvas canvas(100, 40, 2);
  ASSERT_EQ(width, Draw(&canvas, h, 10, 5, text, 0xFFFF, 0));
  int left = 1000, right = -1;
  for (const auto& p : canvas.TouchedSet()) {
    left = std::min(left, p.first);
    right = std::max(right, p.first);
  }
  EXPECT_GE(left, 10);
  EXPECT_LT(right, 10 + width);
  EXPECT_GE(right, 10 + width - 3);
}

TEST_F(TextWalkerTest, TheSizeIsTheAdvanceByTheCellHeight) {
  const int h = Font(16, 0);
  const int ch = GetFontRecord(h)->cellHeight;
  int size[2] = {0, 0};
  Canvas canvas(100, 100, 2);
  const TextPixelTarget t = canvas.Target();
  EXPECT_EQ(24, DrawStringWithGlyphCache(0, 0, 0, "aあ", 0, &t, nullptr, h, 0, -1, 0, size));
  EXPECT_EQ(24, size[0]);
  EXPECT_EQ(ch, size[1]);
  EXPECT_EQ(24, DrawStringWithGlyphCache(0, 0, 0, "aあ", 0, &t, nullptr, h, 0, -1, 1, size));
  EXPECT_EQ(ch, size[0]);
  EXPECT_EQ(24, size[1]);
  EXPECT_TRUE(canvas.TouchedSet().empty());  // measuring draws nothing

  fake_font::G().suspended = 1;
  EXPECT_EQ(-1, GetTextWidthWithFont("a", -1, h, 0));
  fake_font::G().suspended = 0;
  fake_font::G().started = 0;
  EXPECT_EQ(-1, GetTextWidthWithFont("a", -1, h, 0));
}

// A glyph reaching above the ascent line: its supersampling bands still start on the grid
// of the ascent line, one band higher, and no row is lost.
TEST_F(TextWalkerTest, AGlyphAboveTheAscentLineKeepsEveryRow) {
  fake_font::S().leadingPercent = 0;
  fake_font::S().raise = 11;  // boxes start at E / 8 = 8 below the line top: now 3 above it
  const int h = Font(16, 18);
  const FontRecord* f = GetFontRecord(h);
  GetTextWidthWithFont("a", -1, h, 0);
  const GlyphSlot& a = f->slots[f->codes['a'].slot];
  // The box starts 3 rows above the ascent line at 4 x 4: in the band above it.
  EXPECT_EQ(-1, a.yOffset);
  // Every ink bit of the 4 x 4 glyph is counted once in the stored levels (0..16, stored
  // as level - 1): the sum of levels is the number of set bits.
  const fake_font::Geometry g = text_test::GeometryOfFont(h);
  const int w = g.em / 2 - 2, bh = g.em * 3 / 4, n = fake_font::NotchOf('a', g.height);
  int sum = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const int stored = f->bitmap[(static_cast<size_t>(a.slotIndex) * f->cellWidth + y) * f->bitmapRowBytes + x];
      sum += stored == 0 ? 0 : stored + 1;
    }
  }
  // Levels of 1 are stored as 0, like no ink: allow one bit for each edge pixel of the box.
  EXPECT_LE(sum, w * bh - n * n);
  EXPECT_GE(sum, w * bh - n * n - 2 * (a.width + a.height));
}

TEST_F(TextWalkerTest, AGlyphNeverLeavesItsCell) {
  fake_font::S().leadingPercent = 0;
  fake_font::S().forcedBlackBoxX = 100;  // far wider than the 24-pixel cell
  const int h = Font(16, 1, 2);
  const FontRecord* f = GetFontRecord(h);
  const size_t cell = static_cast<size_t>(f->cellWidth) * f->bitmapRowBytes;
  std::fill(f->bitmap, f->bitmap + cell * f->slotCount, uint8_t{0xAB});
  Canvas canvas(200, 40, 2);
  Draw(&canvas, h, 0, 0, "a", 0x1111, 0x2222);
  const GlyphSlot& a = f->slots[f->codes['a'].slot];
  EXPECT_EQ(0, a.slotIndex);
  EXPECT_LE(a.width, f->cellWidth);
  EXPECT_LE(a.height, f->cellWidth);
  // The next cell is as it was.
  EXPECT_TRUE(std::all_of(f->bitmap + cell, f->bitmap + 2 * cell, [](uint8_t v) { return v == 0xAB; }));
  for (const auto& p : canvas.TouchedSet()) EXPECT_LT(p.first, 1 + f->cellWidth);
}

}  // namespace
