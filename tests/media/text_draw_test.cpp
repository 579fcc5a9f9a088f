// Text through the texture cache, checked by replaying the recorded tinted draws against
// the recorded cache texture, and DrawTextWithFont's choice of path, mask and subtract
// emulation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/media/text_test_support.h"

namespace {

using text_test::Canvas;
using text_test::Draw;

struct BitmapCall {
  int handle, x, y;
  std::string text;
  uint32_t color, edge;
  int vertical;
};
std::vector<BitmapCall> g_bitmapCalls;

int RecordBitmapString(int handle, int x, int y, const char* text, uint32_t color, uint32_t edge, int vertical) {
  g_bitmapCalls.push_back(BitmapCall{handle, x, y, text, color, edge, vertical});
  fake_font::G().events.push_back("draw");
  fake_font::G().rects.push_back({});
  return 0;
}

class TextDrawTest : public text_test::FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    g_bitmapCalls.clear();
    SetDepth(32);
  }
  void Bind(bool hardware) {
    FontGraphicsHooks hooks = hardware ? fake_font::HardwareHooks() : fake_font::SoftwareHooks();
    hooks.drawStringBitmapCache = RecordBitmapString;
    SetFontGraphicsHooks(&hooks);
  }
  int Font(int type, int edge = -1) {
    const int h = CreateFontToHandle(nullptr, 16, 6, type, -1, edge, 0, -1);
    EXPECT_GE(h, 0);
    return h;
  }
};

// Replays the recorded part draws: every texel with alpha takes the draw's tint.
void ReplayCells(Canvas* canvas) {
  for (const fake_font::CellDraw& d : fake_font::T().cells) {
    for (int j = 0; j < d.height; ++j) {
      for (int i = 0; i < d.width; ++i) {
        if ((fake_font::Texel(d.image, d.sourceX + i, d.sourceY + j) >> 24) == 0) continue;
        const int x = d.x + i, y = d.y + j;
        if (x < 0 || y < 0 || x >= canvas->width || y >= canvas->height) continue;
        const uint32_t v = d.tint & 0xFFFFFF;
        std::memcpy(&canvas->pixels[(static_cast<size_t>(y) * canvas->width + x) * 4], &v, 4);
      }
    }
  }
}

// Replays the recorded quads: pixel (sx, sy) inside the clip samples the texel under its
// centre, the image's top-left corner being at corners[0..1], its x axis running down the
// screen and its y axis to the left.
void ReplayQuads(Canvas* canvas) {
  for (const fake_font::QuadDraw& q : fake_font::T().quads) {
    fake_font::Texture* t = fake_font::ImageOf(q.image);
    for (int sy = q.clip[1]; sy < q.clip[3]; ++sy) {
      for (int sx = q.clip[0]; sx < q.clip[2]; ++sx) {
        const int u = static_cast<int>(std::floor(sy - q.corners[1]));
        const int v = static_cast<int>(std::floor(q.corners[0] - sx));
        if (u < 0 || v < 0 || u >= t->width || v >= t->height) continue;
        if ((fake_font::Texel(q.image, u, v) >> 24) == 0) continue;
        const uint32_t value = q.tint & 0xFFFFFF;
        std::memcpy(&canvas->pixels[(static_cast<size_t>(sy) * canvas->width + sx) * 4], &value, 4);
      }
    }
  }
}

TEST_F(TextDrawTest, TheTextureCacheDrawsWhatTheSoftwarePathWrites) {
  // Type 1 with an edge of 2: both caches use the same edge mask (size 1 differs by design).
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    const int edge = type == 1 ? 2 : -1;
    Bind(false);
    const int soft = Font(type, edge);
    Canvas software(120, 50, 4);
    ASSERT_EQ(48 + (type == 1 ? 16 : 0), Draw(&software, soft, 7, 9, "aあbい", 0xFF0000FFu, 0xFFFF0000u));

    Bind(true);
    fake_font::T() = fake_font::Textures();
    const int hard = Font(type, edge);
    ASSERT_EQ(1, GetFontRecord(hard)->textureCache);
    ASSERT_EQ(0, DrawStringTextureCache(hard, "aあbい", 7, 9, 0xFF0000FFu, 0xFFFF0000u, 0));
    Canvas hardware(120, 50, 4);
    ReplayCells(&hardware);
    EXPECT_FALSE(hardware.TouchedSet().empty());
    EXPECT_EQ(software.pixels, hardware.pixels);

    // An edge font draws each glyph twice: the edge half in the edge colour, then the body.
    const auto& cells = fake_font::T().cells;
    ASSERT_EQ(type == 1 ? 8u : 4u, cells.size());
    if (type == 1) {
      EXPECT_EQ(GetFontRecord(hard)->edgeImage, cells[0].image);
      EXPECT_EQ(0xFFFF0000u, cells[0].tint);
      EXPECT_EQ(GetFontRecord(hard)->cacheImage, cells[1].image);
      EXPECT_EQ(0xFF0000FFu, cells[1].tint);
    }
    DeleteFontHandle(soft);
    DeleteFontHandle(hard);
  }
}

// New glyphs reach the texture when something is drawn from it, in one write (one a half
// for an edge font) that covers every glyph made since, also when they run on into the
// next column of cells: the picture is the software path's.
TEST_F(TextDrawTest, NewGlyphsAreUploadedInOneWriteBeforeTheDraw) {
  std::string text;
  for (char c = '!'; c < '!' + 40; ++c) text += c;
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    const int edge = type == 1 ? 2 : -1;
    Bind(false);
    const int soft = Font(type, edge);
    Canvas software(420, 30, 4);
    Draw(&software, soft, 2, 4, text.c_str(), 0xFF0000FFu, 0xFFFF0000u);

    Bind(true);
    fake_font::T() = fake_font::Textures();
    const int hard = Font(type, edge);
    ASSERT_LT(GetFontRecord(hard)->cellsPerColumn, 40);
    ASSERT_EQ(0, DrawStringTextureCache(hard, "a", 0, 0, 0xFF0000FFu, 0xFFFF0000u, 0));
    fake_font::T().cells.clear();
    const int writes = fake_font::T().writes;
    // Measured a character at a time, as a layout does: nothing needs the texture yet.
    for (size_t i = 0; i < text.size(); ++i) EXPECT_GT(GetTextWidthWithFont(text.c_str() + i, 1, hard, 0), 0);
    EXPECT_EQ(writes, fake_font::T().writes);
    ASSERT_EQ(0, DrawStringTextureCache(hard, text.c_str(), 2, 4, 0xFF0000FFu, 0xFFFF0000u, 0));
    EXPECT_EQ(type == 1 ? 2 : 1, fake_font::T().writes - writes);
    Canvas hardware(420, 30, 4);
    ReplayCells(&hardware);
    EXPECT_EQ(software.pixels, hardware.pixels);
    // Drawn again: nothing new, nothing written.
    ASSERT_EQ(0, DrawStringTextureCache(hard, text.c_str(), 2, 4, 0xFF0000FFu, 0xFFFF0000u, 0));
    EXPECT_EQ(type == 1 ? 2 : 1, fake_font::T().writes - writes);
    DeleteFontHandle(soft);
    DeleteFontHandle(hard);
  }
}

TEST_F(TextDrawTest, VerticalTextThroughTheTextureSamplesTheTurnedCacheAtTexelCentres) {
  Bind(false);
  const int soft = Font(1, 2);
  Canvas software(60, 120, 4);
  Draw(&software, soft, 12, 5, "aあb", 0xFF0000FFu, 0xFFFF0000u, 1);

  Bind(true);
  const int hard = Font(1, 2);
  ASSERT_EQ(0, DrawStringTextureCache(hard, "aあb", 12, 5, 0xFF0000FFu, 0xFFFF0000u, 1));
  EXPECT_EQ(6u, fake_font::T().quads.size());
  Canvas hardware(60, 120, 4);
  ReplayQuads(&hardware);
  EXPECT_FALSE(hardware.TouchedSet().empty());
  EXPECT_EQ(software.pixels, hardware.pixels);
  // Every quad is clipped to its glyph's column span.
  for (const auto& q : fake_font::T().quads) EXPECT_LE(q.clip[2] - q.clip[0], GetFontRecord(hard)->cellHeight + 2);
}

TEST_F(TextDrawTest, ALostCacheTextureIsMadeAgainEmpty) {
  Bind(true);
  const int h = Font(2);
  ASSERT_EQ(0, DrawStringTextureCache(h, "a", 0, 0, 0xFFFFFFFFu, 0, 0));
  const int first = fake_font::T().cells.back().image;
  fake_font::S().outlineQueries = 0;
  fake_font::LoseTextures();
  EXPECT_EQ(1, GetFontRecord(h)->cacheImagesLost);
  const int writes = fake_font::T().writes;
  ASSERT_EQ(0, DrawStringTextureCache(h, "a", 0, 0, 0xFFFFFFFFu, 0, 0));
  EXPECT_NE(first, fake_font::T().cells.back().image);
  EXPECT_EQ(1, fake_font::S().outlineQueries);  // the cache started empty
  EXPECT_GT(fake_font::T().writes, writes);
  EXPECT_EQ(0, GetFontRecord(h)->cacheImagesLost);
}

TEST_F(TextDrawTest, DrawTextWithFontRefusesBadHandlesAndSkipsEmptyDraws) {
  Bind(false);
  const int h = Font(0);
  EXPECT_EQ(-1, DrawTextWithFont(0, 0, "a", 0xFFFFFFFFu, h + 1, 0, 0));
  EXPECT_TRUE(Logged("フォントハンドル値が異常です"));
  EXPECT_EQ(0, DrawTextWithFont(0, 0, "", 0xFFFFFFFFu, h, 0, 0));
  EXPECT_EQ(0, DrawTextWithFont(0, 0, nullptr, 0xFFFFFFFFu, h, 0, 0));
  fake_font::G().suspended = 1;
  EXPECT_EQ(0, DrawTextWithFont(0, 0, "a", 0xFFFFFFFFu, h, 0, 0));
  fake_font::G().suspended = 0;
  fake_font::G().areaEmpty = 1;
  EXPECT_EQ(0, DrawTextWithFont(0, 0, "a", 0xFFFFFFFFu, h, 0, 0));
  EXPECT_TRUE(g_bitmapCalls.empty());
  fake_font::G().areaEmpty = 0;
  EXPECT_EQ(0, DrawTextWithFont(3, 4, "ab", 0x1234, h, 0x5678, 1));
  ASSERT_EQ(1u, g_bitmapCalls.size());
  EXPECT_EQ(3, g_bitmapCalls[0].x);
  EXPECT_EQ("ab", g_bitmapCalls[0].text);
  EXPECT_EQ(0x5678u, g_bitmapCalls[0].edge);
  EXPECT_EQ(1, g_bitmapCalls[0].vertical);
}

TEST_F(TextDrawTest, AMaskOrSubtractEmulationSurroundsTheStringWithItsRectangle) {
  struct Case {
    bool hardware;
    int blend, native, masked, vertical;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {false, 0, 1, 1, 0, {"begin mask", "draw", "end mask"}},
      {false, 0, 1, 1, 1, {"begin mask", "draw", "end mask"}},
      {false, 3, 0, 0, 0, {"draw"}},  // the software path subtracts by itself
      {true, 3, 0, 0, 0, {"begin subtract", "end subtract"}},
      {true, 3, 1, 0, 0, {}},
      {true, 3, 0, 1, 1, {"begin mask", "begin subtract", "end subtract", "end mask"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hardware << " blend " << c.blend << " mask " << c.masked << " v "
                                    << c.vertical);
    Bind(c.hardware);
    const int h = Font(0);
    const FontRecord* f = GetFontRecord(h);
    fake_font::G().events.clear();
    fake_font::G().rects.clear();
    fake_font::G().blendMode = c.blend;
    fake_font::G().nativeSubtract = c.native;
    fake_font::G().masked = c.masked;
    fake_font::T().cells.clear();
    ASSERT_EQ(0, DrawTextWithFont(50, 60, "ab", 0xFFFFFFFFu, h, 0, c.vertical));
    EXPECT_EQ(c.events, fake_font::G().events);
    if (c.hardware) {
      EXPECT_FALSE(fake_font::T().cells.empty() && fake_font::T().quads.empty());
    }
    const int half = f->heightCorrection / 2;
    const std::vector<int> want = c.vertical ? std::vector<int>{50 + half, 60, 50 + half + 16 + 3, 480}
                                             : std::vector<int>{50, 60 - half, 640, 60 - half + 16 + 3};
    for (size_t i = 0; i < c.events.size(); ++i) {
      if (c.events[i] != "draw") {
        EXPECT_EQ(want, fake_font::G().rects[i]) << c.events[i];
      }
    }
    DeleteFontHandle(h);
    fake_font::G() = fake_font::Graphics();
    fake_font::G().wide = 1;
  }
  // Text starting at or right of the draw area's right edge is not drawn at all.
  Bind(false);
  const int h = Font(0);
  fake_font::G().masked = 1;
  fake_font::G().events.clear();
  EXPECT_EQ(0, DrawTextWithFont(640, 60, "ab", 0xFFFFFFFFu, h, 0, 0));
  EXPECT_TRUE(fake_font::G().events.empty());
}

}  // namespace
