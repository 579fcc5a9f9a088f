// Fonts over the real GDI (Wine maps "ＭＳ ゴシック" to IPAGothic) drawn on the software
// path into a MEMIMG screen: every font type creates and draws the sample line, the
// screens are kept as PNGs under the build tree, and the pictures are held to the
// measures: the ink within the measured width, additive widths with the spacing rule,
// vertical text as horizontal text turned, an edge ring round the body, gray levels that
// rise with GDI's levels, and a string longer than the cache drawing as its characters
// drawn one by one.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/string_functions.h"
#include "engine/media/font/font.h"
#include "engine/media/font/font_platform.h"
#include "engine/media/font/font_record.h"
#include "tests/core/core_test_support.h"
#include "tests/graphics/draw2d/text_screen_support.h"
#include "tests/graphics/draw2d/win32/gray_levels.h"

namespace {

using text_screen::Screen;

const char kGdiSample[] = "あいうアイウ漢字ABC";
const int kGdiTypes[] = {0, 1, 2, 3, 18, 19, 34, 35};
const uint32_t kBackground = 0x203040;
const uint32_t kText = 0xFFF0F0F0u;
const uint32_t kEdge = 0xFFC02020u;

class GdiTextTest : public core_test::LogFixture {
 protected:
  void SetUp() override {
    LogFixture::SetUp();
    SetFontPlatform(nullptr);
    SetCharSet(kCharSetShiftJis);
  }
  void TearDown() override {
    TerminateFontManager();
    LogFixture::TearDown();
  }
  void Start() { ASSERT_EQ(0, InitFontManager()); }
  bool Logged(const char* text) const { return LogText().find(text) != std::string::npos; }
  static std::string Artefact(const char* name) { return std::string(ZV_TEST_ARTEFACT_DIR) + "/" + name; }
};

std::set<std::pair<int, int>> Changed(const Screen& s, uint32_t background, int left, int top, int right, int bottom) {
  std::set<std::pair<int, int>> changed;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (s.At(x, y) != background) changed.insert({x, y});
    }
  }
  return changed;
}

TEST_F(GdiTextTest, EveryFontTypeOfTheDefaultFaceIsCreated) {
  Screen screen(320, 80, 32, kBackground);
  Start();
  EXPECT_GT(QueryDefaultFont(), 0);
  for (int type : kGdiTypes) {
    SCOPED_TRACE(type);
    const int h = CreateFontToHandle(nullptr, 16, 6, type, -1, -1, 0, -1);
    ASSERT_GE(h, 0);
    const FontRecord* f = GetFontRecord(h);
    EXPECT_EQ(type, f->type);
    EXPECT_STREQ("", f->face);
    EXPECT_GE(f->cellHeight, 16);
    // IPAGothic is fixed pitch: a double-byte character is twice a single-byte one (the
    // edge aside, which widens every advance by twice its size).
    const int edge = type & 1 ? 2 * f->edgeSize : 0;
    const int full = GetTextWidthWithFont("あ", -1, h, 0) - edge;
    const int half = GetTextWidthWithFont("A", -1, h, 0) - edge;
    EXPECT_GE(full, 14);
    EXPECT_LE(full, 18);
    EXPECT_NEAR(full, 2 * half, 1);
  }
  EXPECT_FALSE(Logged("失敗"));
}

TEST_F(GdiTextTest, TheFortyFirstFontFails) {
  Screen screen(64, 64, 32, kBackground);
  Start();
  std::vector<int> fonts;
  while (GetHandleTypeRecord(kHandleTypeFont)->liveCount < kMaxFontCount) {
    const int h = CreateFontToHandle(nullptr, 12, 4, kGdiTypes[fonts.size() % 8], -1, -1, 0, -1);
    ASSERT_GE(h, 0);
    fonts.push_back(h);
  }
  EXPECT_EQ(-1, CreateFontToHandle(nullptr, 12, 4, 0, -1, -1, 0, -1));
  EXPECT_TRUE(Logged("フォントハンドルの数が限界数( 40 )に達していて新たなハンドルを作成できません"));
}

TEST_F(GdiTextTest, HandleValuesSurviveRecreateAllFonts) {
  Screen screen(64, 64, 32, kBackground);
  Start();
  const int def = QueryDefaultFont();
  std::vector<int> fonts;
  for (int type : kGdiTypes) fonts.push_back(CreateFontToHandle(nullptr, 14 + type % 5, 6, type, -1, -1, 0, -1));
  std::vector<int> widths;
  for (int h : fonts) widths.push_back(GetTextWidthWithFont(kGdiSample, -1, h, 0));
  ASSERT_EQ(0, RecreateAllFonts());
  for (size_t i = 0; i < fonts.size(); ++i) {
    EXPECT_EQ(1, IsFontHandleValid(fonts[i]));
    EXPECT_EQ(kGdiTypes[i], GetFontRecord(fonts[i])->type);
    EXPECT_EQ(widths[i], GetTextWidthWithFont(kGdiSample, -1, fonts[i], 0));
  }
  EXPECT_EQ(def, QueryDefaultFont());
  EXPECT_EQ(1, IsFontHandleValid(def));
}

// The sample in every type, across and down, on one screen kept as a PNG.
TEST_F(GdiTextTest, EveryTypeDrawsTheSampleLine) {
  Screen screen(560, 8 * 40 + 8, 32, kBackground);
  Start();
  for (int i = 0; i < 8; ++i) {
    const int h = CreateFontToHandle(nullptr, 16, 6, kGdiTypes[i], -1, kGdiTypes[i] & 1 ? 2 : -1, 0, -1);
    ASSERT_GE(h, 0);
    ASSERT_EQ(0, DrawTextWithFont(8, 8 + 40 * i, kGdiSample, kText, h, kEdge, 0));
    ASSERT_EQ(0, DrawTextWithFont(240 + 36 * i, 8, kGdiSample, kText, h, kEdge, 1));
    EXPECT_FALSE(Changed(screen, kBackground, 8, 8 + 40 * i, 230, 40 + 40 * i).empty()) << kGdiTypes[i];
  }
  EXPECT_TRUE(screen.SavePng(Artefact("text_software_types.png")));
}

TEST_F(GdiTextTest, TheInkLiesWithinTheMeasuredWidthAndWidthsAdd) {
  Screen screen(400, 60, 32, kBackground);
  Start();
  for (int type : kGdiTypes) {
    SCOPED_TRACE(type);
    const int h = CreateFontToHandle(nullptr, 16, 6, type, -1, type & 1 ? 2 : -1, 0, -1);
    screen.Clear(kBackground);
    const int width = GetTextWidthWithFont(kGdiSample, -1, h, 0);
    ASSERT_EQ(0, DrawTextWithFont(20, 10, kGdiSample, kText, h, kEdge, 0));
    int left = 1000, right = -1;
    for (const auto& p : Changed(screen, kBackground, 0, 0, 400, 60)) {
      left = std::min(left, p.first);
      right = std::max(right, p.first);
    }
    EXPECT_GE(left, 20);
    EXPECT_LT(right, 20 + width);
    EXPECT_GE(right, 20 + width - 4);  // 'C' ends within its right bearing

    EXPECT_EQ(GetTextWidthWithFont("a", -1, h, 0) + GetTextWidthWithFont("b", -1, h, 0),
              GetTextWidthWithFont("ab", -1, h, 0));
    const int a = GetTextWidthWithFont("a", -1, h, 0), space = GetTextWidthWithFont(" ", -1, h, 0),
              b = GetTextWidthWithFont("b", -1, h, 0);
    ASSERT_EQ(0, SetFontCharSpacing(2, h));
    EXPECT_EQ(a + space + b + 3 * 2, GetTextWidthWithFont("a b", -1, h, 0));
    DeleteFontHandle(h);
  }
}

TEST_F(GdiTextTest, VerticalTextIsHorizontalTextTurnedClockwise) {
  Screen across(300, 300, 32, kBackground), down(300, 300, 32, kBackground);
  Start();
  for (int type : kGdiTypes) {
    SCOPED_TRACE(type);
    const int h = CreateFontToHandle(nullptr, 16, 6, type, -1, type & 1 ? 2 : -1, 0, -1);
    const FontRecord* f = GetFontRecord(h);
    const int c = f->heightCorrection / 2;
    across.Clear(kBackground);
    down.Clear(kBackground);
    DrawTargetMemImage = across.image();
    ASSERT_EQ(0, DrawTextWithFont(20, 30, kGdiSample, kText, h, kEdge, 0));
    DrawTargetMemImage = down.image();
    ASSERT_EQ(0, DrawTextWithFont(20, 30, kGdiSample, kText, h, kEdge, 1));
    const auto drawn = Changed(across, kBackground, 0, 0, 300, 300);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.size(), Changed(down, kBackground, 0, 0, 300, 300).size());
    int mismatches = 0;
    for (const auto& p : drawn) {
      const int u = p.first - 20, v = p.second - (30 - c);
      mismatches += across.At(p.first, p.second) != down.At(20 - c + f->cellHeight - v, 30 + u);
    }
    EXPECT_EQ(0, mismatches);
    if (type == 3) {
      EXPECT_TRUE(down.SavePng(Artefact("text_software_vertical.png")));
    }
    DeleteFontHandle(h);
  }
}

TEST_F(GdiTextTest, AnEdgeRingSurroundsTheBody) {
  Screen screen(300, 60, 32, kBackground);
  Start();
  for (int type : {1, 3, 19, 35}) {
    SCOPED_TRACE(type);
    const int h = CreateFontToHandle(nullptr, 16, 6, type, -1, 2, 0, -1);
    screen.Clear(kBackground);
    ASSERT_EQ(0, DrawTextWithFont(10, 10, kGdiSample, kText, h, kEdge, 0));
    int body = 0, exposed = 0;
    for (int y = 1; y < 59; ++y) {
      for (int x = 1; x < 299; ++x) {
        if (screen.At(x, y) != (kText & 0xFFFFFF)) continue;
        ++body;
        for (const auto& d :
             {std::make_pair(1, 0), std::make_pair(-1, 0), std::make_pair(0, 1), std::make_pair(0, -1)}) {
          exposed += screen.At(x + d.first, y + d.second) == kBackground;
        }
      }
    }
    EXPECT_GT(body, 100);
    EXPECT_EQ(0, exposed);
    DeleteFontHandle(h);
  }
}

// GDI's own GRAY4 levels of a character against the intensities drawn for them: one
// intensity a level, rising with it.
TEST_F(GdiTextTest, GrayLevelsRiseWithGdisLevels) {
  Screen screen(100, 60, 32, 0);
  Start();
  const int h = CreateFontToHandle(nullptr, 24, 6, 2, -1, -1, 0, -1);
  const FontRecord* f = GetFontRecord(h);
  ASSERT_EQ(0, DrawTextWithFont(10, 10, "漢", 0xFFFFFFFFu, h, 0, 0));
  EXPECT_TRUE(screen.SavePng(Artefact("text_software_gray.png")));

  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, static_cast<HFONT>(f->gdiFont));
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm;
  const UINT code = 0x8ABF;  // 漢
  const DWORD size = GetGlyphOutlineA(dc, code, GGO_GRAY4_BITMAP, &gm, 0, nullptr, &identity);
  ASSERT_NE(GDI_ERROR, size);
  std::vector<uint8_t> levels(size);
  ASSERT_NE(GDI_ERROR, GetGlyphOutlineA(dc, code, GGO_GRAY4_BITMAP, &gm, size, levels.data(), &identity));
  DeleteDC(dc);
  const int pitch = static_cast<int>(size / gm.gmBlackBoxY) & ~3;
  const int left = 10 + gm.gmptGlyphOrigin.x;
  const int top = 10 - f->heightCorrection / 2 + tm.tmAscent - gm.gmptGlyphOrigin.y;
  std::map<int, std::set<int>> byLevel;
  for (UINT gy = 0; gy < gm.gmBlackBoxY; ++gy) {
    for (UINT gx = 0; gx < gm.gmBlackBoxX; ++gx) {
      byLevel[levels[gy * pitch + gx]].insert(text_screen::Red(screen.At(left + gx, top + gy)));
    }
  }
  graphics_test::ExpectOneRisingIntensityPerGrayLevel(byLevel);
}

TEST_F(GdiTextTest, AStringLongerThanTheCacheDrawsAsItsCharacters) {
  const char kMany[] = "あいうえおかきくけこさしすせそたちつてとなにぬね";  // 24 characters
  Screen whole(24 * 125 + 20, 170, 32, kBackground), single(24 * 125 + 20, 170, 32, kBackground);
  Start();
  for (int type : {0, 3}) {
    SCOPED_TRACE(type);
    const int h = CreateFontToHandle(nullptr, 120, 6, type, -1, -1, 0, -1);
    ASSERT_LT(GetFontRecord(h)->slotCount, 24);
    whole.Clear(kBackground);
    single.Clear(kBackground);
    DrawTargetMemImage = whole.image();
    ASSERT_EQ(0, DrawTextWithFont(4, 4, kMany, kText, h, kEdge, 0));
    DrawTargetMemImage = single.image();
    for (int i = 0; i < 24; ++i) {
      const int pen = GetTextWidthWithFont(kMany, 2 * i, h, 0);
      const char one[3] = {kMany[2 * i], kMany[2 * i + 1], 0};
      ASSERT_EQ(0, DrawTextWithFont(4 + pen, 4, one, kText, h, kEdge, 0));
    }
    int differ = 0;
    for (int y = 0; y < 170; ++y) {
      for (int x = 0; x < whole.width(); ++x) differ += whole.At(x, y) != single.At(x, y);
    }
    EXPECT_EQ(0, differ);
    EXPECT_GT(Changed(whole, kBackground, 0, 0, whole.width(), 170).size(), 1000u);
    DeleteFontHandle(h);
  }
}

TEST_F(GdiTextTest, TheFullWidthSpaceOnlyAdvances) {
  Screen screen(100, 40, 32, kBackground);
  Start();
  const int h = CreateFontToHandle(nullptr, 16, 6, 1, -1, 2, 0, -1);
  EXPECT_EQ(GetTextWidthWithFont("あ", -1, h, 0), GetTextWidthWithFont("　", -1, h, 0));
  ASSERT_EQ(0, DrawTextWithFont(4, 4, "　　", kText, h, kEdge, 0));
  EXPECT_TRUE(Changed(screen, kBackground, 0, 0, 100, 40).empty());
  EXPECT_FALSE(Logged("GetGlyphOutline"));
}

}  // namespace
