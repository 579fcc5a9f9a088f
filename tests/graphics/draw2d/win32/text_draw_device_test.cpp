// Text drawn by the whole library under Wine, on the Direct3D path (the glyph cache is a
// texture drawn tinted) and on the software path (a bitmap cache written into the screen
// MEMIMG), with the real GDI fonts (Wine maps "ＭＳ ゴシック" to IPAGothic). The library is
// started once per path; on each, every font type draws the sample line across and down
// (the screens are kept as PNGs under the build tree) and the pictures read back are held
// to the measures: the ink within the measured width, additive widths with the spacing
// rule, vertical text as horizontal text turned, an edge ring round the body, drawn
// intensities rising with GDI's gray levels, and a string with more characters than the
// cache has slots drawing as its characters drawn one by one. The two paths' pictures
// are then compared (lines of new glyphs drawn in one go among them), and the speed of
// both is printed beside GDI's own TextOutA, with the first frame of a window full of new
// kanji on both paths and, on the Direct3D path, also with one upload a glyph.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/present.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "engine/media/font/font.h"
#include "engine/media/font/font_record.h"
#include "tests/core/core_test_support.h"
#include "tests/graphics/draw2d/win32/gray_levels.h"
#include "tests/graphics/image_test_support.h"
#include "tests/library/win32/engine_test_support.h"

namespace {

using graphics_test::Pixels;

const int kWidth = 640;
const int kHeight = 480;
const char kSample[] = "あいうアイウ漢字ABC";
const int kTypes[] = {0, 1, 2, 3, 18, 19, 34, 35};
const int kTypeCount = 8;
const char* const kLines[4] = {"所持金 12345", "Week 12 day 3", "木材 x 40", "人口 2048"};
const int kStrings = 200;

int EdgeSizeOf(int type) { return type & 1 ? 2 : -1; }

// What one path leaves for the comparison of the two.
struct PathPictures {
  Pixels types[kTypeCount];  // the sample across, at (20, 20), one picture a type
  Pixels all;                // every type across and down on one screen
  Pixels fresh;              // lines of new glyphs drawn in one go
};

struct Speed {
  double warmCharsPerSecond = 0;
  double msPerFrame = 0;
  double coldGlyphsPerSecond = 0;
  double coldFrameMs[3] = {};  // a frame whose strings are all new glyphs, by ColdFrame
};

int CountCharacters(const char* text) {
  int n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p, ++n) {
    if ((*p >= 0x81 && *p <= 0x9F) || (*p >= 0xE0 && *p <= 0xFC)) ++p;
  }
  return n;
}

// Distinct kanji in Shift-JIS, from the first of the first level on through the second
// (about 6,300): `count` of them after skipping `first`.
std::string DistinctKanji(int first, int count) {
  std::string text;
  int code = 0x889F;
  for (int k = 0; k < first + count; ++k) {
    if (k >= first) {
      text += static_cast<char>(code >> 8);
      text += static_cast<char>(code & 0xFF);
    }
    ++code;
    if ((code & 0xFF) == 0x7F) ++code;
    if ((code & 0xFF) > 0xFC) code = (code & 0xFF00) + 0x140;
    if ((code >> 8) == 0xA0) code = 0xE040;  // 0xA0-0xDF are single-byte katakana
  }
  return text;
}

int FrameCharacters() {
  int n = 0;
  for (int i = 0; i < kStrings; ++i) n += CountCharacters(kLines[i % 4]);
  return n;
}

// The pixels that differ from black in the rectangle, as (x, y) of the picture.
std::set<std::pair<int, int>> Inked(const Pixels& p) {
  std::set<std::pair<int, int>> inked;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.rgb(x, y) != 0) inked.insert({x, y});
    }
  }
  return inked;
}

class TextDrawDeviceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!HasFailure()) return;
    for (const std::string& line : engine_test::LogLinesOf(folder_.file("Log.txt"))) {
      std::printf("log: %s\n", line.c_str());
    }
  }

  static std::string Artefact(const std::string& name) { return std::string(ZV_TEST_ARTEFACT_DIR) + "/" + name; }

  // Starts the library on the path, runs every check there, and ends it.
  void RunOn(bool hardware, PathPictures* pictures, Speed* speed) {
    const std::string previous = engine_test::CurrentFolder();
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.path().c_str()));
    SetLogFolder("");
    engine_test::MakeSettings(engine_test::ProcessTitle("zv文字描画"), kWidth, kHeight, 32);
    EnableHardwareRendering(hardware ? 1 : 0);
    const auto begun = std::chrono::steady_clock::now();
    const int started = EngineStartup();
    std::printf("start-up: %.2f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
    if (started == 0 && IsHardwarePath() == (hardware ? 1 : 0)) {
      path_ = hardware ? "Direct3D" : "software";
      text_ = static_cast<uint32_t>(MakeScreenColor(240, 240, 240));
      edge_ = static_cast<uint32_t>(MakeScreenColor(192, 32, 32));
      ASSERT_EQ(0, SetRenderScreen(kScreenBack));
      CheckOnPath(hardware, pictures, speed);
    } else {
      ADD_FAILURE() << "the library did not start on the " << (hardware ? "Direct3D" : "software") << " path";
    }
    const auto ending = std::chrono::steady_clock::now();
    EngineShutdown();
    std::printf("shut-down: %.2f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - ending).count());
    engine_test::DrainMessagesButQuit();
    EnableHardwareRendering(1);
    SetLogFolder("");
    SetCurrentDirectoryA(previous.c_str());
  }

  void CheckOnPath(bool hardware, PathPictures* pictures, Speed* speed) {
    SCOPED_TRACE(path_);
    auto last = std::chrono::steady_clock::now();
    const auto lap = [&](const char* what) {
      const auto now = std::chrono::steady_clock::now();
      std::printf("%s path, %s: %.2f s\n", path_, what, std::chrono::duration<double>(now - last).count());
      last = now;
    };
    DrawEveryType(hardware, pictures);
    lap("every type drawn");
    CheckExtentsAndWidths();
    lap("extents and widths");
    CheckVertical();
    lap("vertical");
    CheckEdgeRing();
    lap("edge ring");
    CheckGrayLevels(hardware);
    lap("gray levels");
    CheckEviction();
    lap("eviction");
    DrawFreshGlyphs(pictures);
    lap("fresh glyphs");
    Measure(speed);
    lap("speed");
  }

  static void Clear() { ClearRenderScreen(nullptr); }
  static Pixels Shot(int left, int top, int right, int bottom) {
    FlushVertexBatch(0);
    return graphics_test::ReadScreen(left, top, right, bottom);
  }
  int Font(int type, int size = 16) { return CreateFontToHandle(nullptr, size, 6, type, -1, EdgeSizeOf(type), 0, -1); }

  void DrawEveryType(bool hardware, PathPictures* pictures) {
    Clear();
    for (int i = 0; i < kTypeCount; ++i) {
      SCOPED_TRACE(kTypes[i]);
      const int h = Font(kTypes[i]);
      ASSERT_GE(h, 0);
      EXPECT_EQ(hardware ? 1 : 0, GetFontRecord(h)->textureCache);
      ASSERT_EQ(0, DrawTextWithFont(8, 8 + 40 * i, kSample, text_, h, edge_, 0));
      ASSERT_EQ(0, DrawTextWithFont(250 + 44 * i, 8, kSample, text_, h, edge_, 1));
      DeleteFontHandle(h);
    }
    pictures->all = Shot(0, 0, kWidth, kHeight);
    ASSERT_EQ(kWidth, pictures->all.width);
    EXPECT_TRUE(graphics_test::SavePng(
        pictures->all, Artefact(std::string("text_device_types_") + (hardware ? "d3d" : "software") + ".png")));
    for (int i = 0; i < kTypeCount; ++i) {
      const Pixels row = Shot(8, 8 + 40 * i, 240, 40 + 40 * i);
      EXPECT_GT(Inked(row).size(), 300u) << "type " << kTypes[i] << " drew nothing across";
      const Pixels column = Shot(250 + 44 * i, 8, 290 + 44 * i, 240);
      EXPECT_GT(Inked(column).size(), 300u) << "type " << kTypes[i] << " drew nothing down";
    }
    for (int i = 0; i < kTypeCount; ++i) {
      const int h = Font(kTypes[i]);
      Clear();
      ASSERT_EQ(0, DrawTextWithFont(20, 20, kSample, text_, h, edge_, 0));
      pictures->types[i] = Shot(0, 0, 320, 64);
      DeleteFontHandle(h);
    }
  }

  // The ink lies within the measured width and reaches near its end; widths add up, with
  // the character spacing after every character, spaces included.
  void CheckExtentsAndWidths() {
    for (int type : kTypes) {
      SCOPED_TRACE(type);
      const int h = Font(type);
      Clear();
      const int width = GetTextWidthWithFont(kSample, -1, h, 0);
      ASSERT_GT(width, 100);
      ASSERT_EQ(0, DrawTextWithFont(20, 20, kSample, text_, h, edge_, 0));
      // The extent counts pixels of at least a sixteenth of full coverage: the 8 x 8
      // supersampled cache of the Direct3D path keeps the faintest 64th levels that
      // spill a pixel past the rounded glyph box, and the bitmap cache's 17 levels drop.
      int left = kWidth, right = -1;
      const Pixels p = Shot(0, 0, 400, 80);
      for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
          if (graphics_test::ChannelDistance(p.rgb(x, y), 0) < 16) continue;
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
      EXPECT_GE(left, 20);
      EXPECT_LT(right, 20 + width);
      EXPECT_GE(right, 20 + width - 4);  // 'C' ends within its right bearing

      const int a = GetTextWidthWithFont("a", -1, h, 0), b = GetTextWidthWithFont("b", -1, h, 0),
                space = GetTextWidthWithFont(" ", -1, h, 0);
      EXPECT_EQ(a + b, GetTextWidthWithFont("ab", -1, h, 0));
      ASSERT_EQ(0, SetFontCharSpacing(3, h));
      EXPECT_EQ(a + space + b + 3 * 3, GetTextWidthWithFont("a b", -1, h, 0));
      EXPECT_EQ(a + b + 2 * 3, GetTextWidthWithFont("ab", -1, h, 1));
      DeleteFontHandle(h);
    }
  }

  // Down the screen the picture is the one across turned 90 degrees clockwise: pixel
  // (u, v) of the line across lands at column (cell height - v), row u.
  void CheckVertical() {
    for (int type : kTypes) {
      SCOPED_TRACE(type);
      const int h = Font(type);
      const FontRecord* f = GetFontRecord(h);
      const int c = f->heightCorrection / 2;
      Clear();
      ASSERT_EQ(0, DrawTextWithFont(20, 30, kSample, text_, h, edge_, 0));
      const Pixels across = Shot(0, 0, 300, 300);
      Clear();
      ASSERT_EQ(0, DrawTextWithFont(20, 30, kSample, text_, h, edge_, 1));
      const Pixels down = Shot(0, 0, 300, 300);
      const auto drawn = Inked(across);
      ASSERT_GT(drawn.size(), 300u);
      EXPECT_EQ(drawn.size(), Inked(down).size());
      int mismatches = 0;
      for (const auto& p : drawn) {
        const int u = p.first - 20, v = p.second - (30 - c);
        mismatches += across.rgb(p.first, p.second) != down.rgb(20 - c + f->cellHeight - v, 30 + u);
      }
      EXPECT_EQ(0, mismatches);
      if (type == 3) {
        EXPECT_TRUE(graphics_test::SavePng(down, Artefact(std::string("text_device_vertical_") + path_ + ".png")));
      }
      DeleteFontHandle(h);
    }
  }

  // No pixel of the text colour touches the background: the edge surrounds the body.
  void CheckEdgeRing() {
    const uint32_t text = TextRgb();
    for (int type : {1, 3, 19, 35}) {
      SCOPED_TRACE(type);
      const int h = Font(type);
      Clear();
      ASSERT_EQ(0, DrawTextWithFont(10, 10, kSample, text_, h, edge_, 0));
      const Pixels p = Shot(0, 0, 300, 60);
      int body = 0, exposed = 0;
      for (int y = 1; y < 59; ++y) {
        for (int x = 1; x < 299; ++x) {
          if (p.rgb(x, y) != text) continue;
          ++body;
          exposed += p.rgb(x + 1, y) == 0;
          exposed += p.rgb(x - 1, y) == 0;
          exposed += p.rgb(x, y + 1) == 0;
          exposed += p.rgb(x, y - 1) == 0;
        }
      }
      EXPECT_GT(body, 100);
      EXPECT_EQ(0, exposed);
      DeleteFontHandle(h);
    }
  }
  uint32_t TextRgb() const {
    int r, g, b;
    SplitScreenColor(text_, &r, &g, &b);
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
  }

  // GDI's own gray levels of a character (GRAY8 for the 32-bit texture cache, GRAY4 for
  // the bitmap) against the intensities drawn for them in white on black: one intensity
  // a level, rising with it, level 1 and below drawing nothing.
  void CheckGrayLevels(bool hardware) {
    const int h = CreateFontToHandle(nullptr, 24, 6, 2, -1, -1, 0, -1);
    const FontRecord* f = GetFontRecord(h);
    Clear();
    ASSERT_EQ(0, DrawTextWithFont(10, 10, "漢", static_cast<uint32_t>(MakeScreenColor(255, 255, 255)), h, 0, 0));
    const Pixels p = Shot(0, 0, 100, 60);
    EXPECT_TRUE(graphics_test::SavePng(p, Artefact(std::string("text_device_gray_") + path_ + ".png")));

    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, static_cast<HFONT>(f->gdiFont));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm;
    const UINT code = 0x8ABF;  // 漢
    const UINT format = hardware ? GGO_GRAY8_BITMAP : GGO_GRAY4_BITMAP;
    const DWORD size = GetGlyphOutlineA(dc, code, format, &gm, 0, nullptr, &identity);
    ASSERT_NE(GDI_ERROR, size);
    std::vector<uint8_t> levels(size);
    ASSERT_NE(GDI_ERROR, GetGlyphOutlineA(dc, code, format, &gm, size, levels.data(), &identity));
    DeleteDC(dc);
    const int pitch = static_cast<int>(size / gm.gmBlackBoxY) & ~3;
    const int left = 10 + gm.gmptGlyphOrigin.x;
    const int top = 10 - f->heightCorrection / 2 + tm.tmAscent - gm.gmptGlyphOrigin.y;
    std::map<int, std::set<int>> byLevel;
    for (UINT gy = 0; gy < gm.gmBlackBoxY; ++gy) {
      for (UINT gx = 0; gx < gm.gmBlackBoxX; ++gx) {
        byLevel[levels[gy * pitch + gx]].insert(static_cast<int>(p.rgb(left + gx, top + gy) >> 16));
      }
    }
    graphics_test::ExpectOneRisingIntensityPerGrayLevel(byLevel);
    DeleteFontHandle(h);
  }

  // 24 distinct characters at 120 pixels, more than the cache has slots: the whole line
  // evicts glyphs it needs again, and must still draw what its characters drawn one at a
  // time at their pens draw. The line is longer than the screen, so it is drawn shifted
  // left a screen at a time.
  void CheckEviction() {
    const char kMany[] = "あいうえおかきくけこさしすせそたちつてとなにぬね";
    for (int type : {0, 3}) {
      SCOPED_TRACE(type);
      const int h = CreateFontToHandle(nullptr, 120, 6, type, -1, -1, 0, -1);
      ASSERT_GE(h, 0);
      ASSERT_LT(GetFontRecord(h)->slotCount, 24);
      const int total = GetTextWidthWithFont(kMany, -1, h, 0);
      int inked = 0;
      ASSERT_GT(total, kWidth + 200);
      // Two screens' worth: every draw of the whole line rasterises all of it again.
      for (int shift = 0; shift <= kWidth - 20; shift += kWidth - 20) {
        Clear();
        ASSERT_EQ(0, DrawTextWithFont(4 - shift, 4, kMany, text_, h, edge_, 0));
        const Pixels whole = Shot(0, 0, kWidth, 170);
        Clear();
        for (int i = 0; i < 24; ++i) {
          const int pen = GetTextWidthWithFont(kMany, 2 * i, h, 0);
          if (pen - shift < -200 || pen - shift > kWidth) continue;  // wholly off the screen
          const char one[3] = {kMany[2 * i], kMany[2 * i + 1], 0};
          ASSERT_EQ(0, DrawTextWithFont(4 - shift + pen, 4, one, text_, h, edge_, 0));
        }
        const Pixels single = Shot(0, 0, kWidth, 170);
        int differ = 0;
        for (int y = 0; y < 170; ++y) {
          for (int x = 0; x < kWidth; ++x) differ += whole.rgb(x, y) != single.rgb(x, y);
        }
        EXPECT_EQ(0, differ) << "shifted by " << shift;
        inked += static_cast<int>(Inked(whole).size());
      }
      EXPECT_GT(inked, 5000);
      DeleteFontHandle(h);
    }
  }

  // Lines of new glyphs drawn one after another with nothing between that would make the
  // device finish: more glyphs than the texture cache has slots, so the later lines take
  // back the cells the first lines' glyphs are still to be drawn from. The picture read
  // back at the end is held to the software path's (plain glyphs are the same pixels on
  // both): a glyph drawn from a cell not yet uploaded, or already rewritten, differs.
  void DrawFreshGlyphs(PathPictures* pictures) {
    const int h = CreateFontToHandle(nullptr, 32, 6, 0, -1, -1, 0, -1);
    ASSERT_GE(h, 0);
    const int perLine = 18;
    const int lines = 13;
    ASSERT_LT(GetFontRecord(h)->slotCount, perLine * lines);
    Clear();
    // The first lines are measured a character at a time first, as a layout does: their
    // glyphs are made long before they are drawn, and many are made again.
    for (int line = 0; line < lines / 2; ++line) {
      const std::string text = DistinctKanji(2000 + line * perLine, perLine);
      for (size_t c = 0; c < text.size(); c += 2) ASSERT_GT(GetTextWidthWithFont(text.c_str() + c, 2, h, 0), 0);
    }
    for (int line = 0; line < lines; ++line) {
      const std::string text = DistinctKanji(2000 + line * perLine, perLine);
      ASSERT_EQ(0, DrawTextWithFont(4, 4 + 36 * line, text.c_str(), text_, h, edge_, 0));
    }
    pictures->fresh = Shot(0, 0, kWidth, kHeight);
    EXPECT_TRUE(graphics_test::SavePng(pictures->fresh, Artefact(std::string("text_device_fresh_") + path_ + ".png")));
    for (int line = 0; line < lines; ++line) {
      const Pixels strip = Shot(4, 4 + 36 * line, kWidth, 40 + 36 * line);
      EXPECT_GT(Inked(strip).size(), 1000u) << "line " << line << " drew little";
    }
    DeleteFontHandle(h);
  }

  void DrawFrame(int font) {
    for (int i = 0; i < kStrings; ++i) {
      DrawTextWithFont(8 + (i % 5) * 120, (i / 5) * 12, kLines[i % 4], text_, font, edge_, 0);
    }
  }

  // Characters a second from a warm cache (200 short strings a frame; the device made to
  // finish each frame by a pixel read) and glyphs rasterised a second into an emptied
  // cache (GDI's outlines, the cell written and, on the Direct3D path, uploaded).
  void Measure(Speed* speed) {
    const int h = Font(0);
    Clear();
    DrawFrame(h);
    const int frames = 20;
    double seconds = 0;
    double best = 1e9;
    for (int frame = 0; frame < frames; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      DrawFrame(h);
      ASSERT_EQ(1, Shot(0, 0, 1, 1).width);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      seconds += s;
      best = std::min(best, s);
    }
    // The best frame: a frame the machine's other work did not interrupt.
    speed->msPerFrame = best * 1000;
    speed->warmCharsPerSecond = FrameCharacters() * frames / seconds;

    std::string distinct;
    for (int i = 0; i < 64; ++i) distinct += static_cast<char>('!' + i);
    const int rounds = 10;
    const auto cold = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
      ASSERT_EQ(0, ClearFontGlyphCache(h, 0));
      ASSERT_GT(GetTextWidthWithFont(distinct.c_str(), -1, h, 0), 0);
    }
    const double coldSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - cold).count();
    speed->coldGlyphsPerSecond = 64.0 * rounds / coldSeconds;
    for (int kind = kMetWhileDrawing; kind <= kOneUploadAGlyph; ++kind) {
      if (kind != kOneUploadAGlyph || IsHardwarePath()) speed->coldFrameMs[kind] = ColdFrameMs(h, ColdFrame(kind));
    }
    DeleteFontHandle(h);
  }

  // A window's first frame: a screen of pictures, then 40 strings of 5 new kanji, each
  // over a picture of its own, the device made to finish by a pixel read; the best of a
  // few rounds, each with kanji of its own, each after a present.
  enum ColdFrame {
    kMetWhileDrawing,  // the glyphs are first met when their strings are drawn
    kLaidOutFirst,     // every string measured a character at a time first, as a window's
                       // layout does when it opens
    kOneUploadAGlyph,  // as kMetWhileDrawing, each new glyph made and uploaded alone before
                       // its string is drawn: how every glyph went up before batching
  };
  double ColdFrameMs(int font, ColdFrame kind) {
    PixelImage picture =
        graphics_test::MakePicture(64, 16, [](int x, int y) { return 0xFF203040u + static_cast<uint32_t>(x + y); });
    const int background = graphics_test::ImageFromPicture(picture);
    ReleasePixelImage(&picture);
    EXPECT_GE(background, 0);
    double best = 1e9;
    for (int round = 0; round < 4; ++round) {
      std::vector<std::string> texts;
      for (int i = 0; i < 40; ++i) texts.push_back(DistinctKanji(3000 + kind * 900 + round * 200 + i * 5, 5));
      Clear();
      Shot(0, 0, 1, 1);
      EXPECT_EQ(0, PresentScreen());
      const auto start = std::chrono::steady_clock::now();
      if (kind == kLaidOutFirst) {
        for (const std::string& text : texts) {
          for (size_t c = 0; c < text.size(); c += 2) GetTextWidthWithFont(text.c_str() + c, 2, font, 0);
        }
      }
      for (int y = 0; y < kHeight; y += 16) {
        for (int x = 0; x < kWidth; x += 64) DrawImage(x, y, background, 0);
      }
      for (int i = 0; i < 40; ++i) {
        const std::string& text = texts[i];
        DrawImage(4 + (i % 4) * 150, (i / 4) * 40, background, 0);
        if (kind == kOneUploadAGlyph) {
          for (size_t c = 0; c + 1 < text.size(); c += 2) {
            const uint16_t code = static_cast<uint16_t>(static_cast<unsigned char>(text[c]) |
                                                        static_cast<unsigned char>(text[c + 1]) << 8);
            RasterizeGlyphs(font, 1, &code);
            UploadPendingGlyphs(GetFontRecord(font));
          }
        }
        DrawTextWithFont(4 + (i % 4) * 150, 20 + (i / 4) * 40, text.c_str(), text_, font, edge_, 0);
      }
      Shot(0, 0, 1, 1);
      best =
          std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    DeleteHandle(background);
    return best;
  }

  core_test::TempDir folder_;
  const char* path_ = "";
  uint32_t text_ = 0;
  uint32_t edge_ = 0;
};

// GDI's own TextOutA of the same frame into a 32-bit DIB section with the same face: the
// plain reference the library's figures stand beside.
double GdiFrameCharsPerSecond(double* msPerFrame) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HFONT font = CreateFontA(16, 0, 0, 0, 600, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, NONANTIALIASED_QUALITY, FIXED_PITCH,
                           "ＭＳ ゴシック");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(240, 240, 240));
  const auto frame = [&] {
    for (int i = 0; i < kStrings; ++i) {
      TextOutA(dc, 8 + (i % 5) * 120, (i / 5) * 12, kLines[i % 4], static_cast<int>(std::string(kLines[i % 4]).size()));
    }
    GdiFlush();
  };
  frame();
  const int frames = 20;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) frame();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  *msPerFrame = seconds * 1000 / frames;
  return FrameCharacters() * frames / seconds;
}

// How far the two paths' pictures of one type are apart. The tolerance: the plain types
// (1-bit glyphs on both paths) are identical. The Direct3D cache of an anti-aliased font
// keeps 65 levels (alpha (level - 1) x 4) where the bitmap keeps 17 (alpha (level - 1) x
// 16), so the software picture runs up to a level and a half darker: every pixel within
// 24 of 255, 16 on average. The edge types' bodies are laid over their edges by the
// device's blending on one path and by the walker's edge blend on the other, which part
// where body and edge share a pixel: 24 on average, at most 5% of the inked pixels more
// than 48 apart.
struct Agreement {
  int inkedOnlyOnOne = 0;
  int worst = 0;
  double mean = 0;
  double farShare = 0;  // of the inked pixels, those more than 48 apart
};

Agreement Compare(const Pixels& a, const Pixels& b) {
  Agreement result;
  long long sum = 0;
  int counted = 0;
  int distant = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint32_t p = a.rgb(x, y), q = b.rgb(x, y);
      if (p == 0 && q == 0) continue;
      if ((p == 0) != (q == 0)) ++result.inkedOnlyOnOne;
      const int d = graphics_test::ChannelDistance(p, q);
      result.worst = std::max(result.worst, d);
      distant += d > 48;
      sum += d;
      ++counted;
    }
  }
  result.mean = counted > 0 ? static_cast<double>(sum) / counted : 0;
  result.farShare = counted > 0 ? static_cast<double>(distant) / counted : 0;
  return result;
}

TEST_F(TextDrawDeviceTest, EveryTypeOnBothPathsHeldToTheMeasuresAndToEachOther) {
  PathPictures d3d, software;
  Speed d3dSpeed, softwareSpeed;
  RunOn(true, &d3d, &d3dSpeed);
  RunOn(false, &software, &softwareSpeed);

  for (int i = 0; i < kTypeCount; ++i) {
    SCOPED_TRACE(kTypes[i]);
    const Agreement agree = Compare(d3d.types[i], software.types[i]);
    std::printf(
        "type %2d: Direct3D and software differ at most %d, on average %.2f, %.1f%% more than 48; %d pixels inked on "
        "one only\n",
        kTypes[i], agree.worst, agree.mean, agree.farShare * 100, agree.inkedOnlyOnOne);
    if (kTypes[i] == 0 || kTypes[i] == 1) {
      EXPECT_EQ(0, agree.inkedOnlyOnOne);
      EXPECT_EQ(0, agree.worst);
    } else if ((kTypes[i] & 1) == 0) {
      EXPECT_LE(agree.worst, 24);
      EXPECT_LE(agree.mean, 16.0);
    } else {
      EXPECT_LE(agree.mean, 24.0);
      EXPECT_LE(agree.farShare, 0.05);
    }
  }

  // Lines of new glyphs drawn at once: the same pixels on both paths.
  {
    const Agreement agree = Compare(d3d.fresh, software.fresh);
    EXPECT_EQ(0, agree.inkedOnlyOnOne) << "lines of new glyphs";
    EXPECT_EQ(0, agree.worst) << "lines of new glyphs";
  }

  double gdiMs = 0;
  const double gdi = GdiFrameCharsPerSecond(&gdiMs);
  std::printf("%d short strings (%d characters) a frame from a warm cache:\n", kStrings, FrameCharacters());
  std::printf("  Direct3D path: %.3f ms a frame, %.0f characters a second\n", d3dSpeed.msPerFrame,
              d3dSpeed.warmCharsPerSecond);
  std::printf("  software path: %.3f ms a frame, %.0f characters a second\n", softwareSpeed.msPerFrame,
              softwareSpeed.warmCharsPerSecond);
  std::printf("  GDI TextOutA (reference): %.3f ms a frame, %.0f characters a second\n", gdiMs, gdi);
  std::printf("glyphs rasterised a second from a cold cache: Direct3D path %.0f, software path %.0f\n",
              d3dSpeed.coldGlyphsPerSecond, softwareSpeed.coldGlyphsPerSecond);
  std::printf("a window's first frame, 40 strings of 5 new kanji (200 glyphs) over pictures, in ms:\n");
  std::printf(
      "  glyphs met while drawing:      Direct3D path %.2f (one upload a glyph, as before: %.2f), software path %.2f\n",
      d3dSpeed.coldFrameMs[0], d3dSpeed.coldFrameMs[2], softwareSpeed.coldFrameMs[0]);
  std::printf("  laid out a character at a time: Direct3D path %.2f, software path %.2f\n", d3dSpeed.coldFrameMs[1],
              softwareSpeed.coldFrameMs[1]);
  RecordProperty("d3d_warm_chars_per_second", std::to_string(d3dSpeed.warmCharsPerSecond));
  RecordProperty("software_warm_chars_per_second", std::to_string(softwareSpeed.warmCharsPerSecond));
  RecordProperty("software_ms_per_200_strings", std::to_string(softwareSpeed.msPerFrame));
  RecordProperty("d3d_cold_glyphs_per_second", std::to_string(d3dSpeed.coldGlyphsPerSecond));
  RecordProperty("software_cold_glyphs_per_second", std::to_string(softwareSpeed.coldGlyphsPerSecond));
  RecordProperty("d3d_cold_frame_ms", std::to_string(d3dSpeed.coldFrameMs[0]));
  RecordProperty("d3d_cold_frame_laid_out_ms", std::to_string(d3dSpeed.coldFrameMs[1]));
  RecordProperty("d3d_cold_frame_one_upload_a_glyph_ms", std::to_string(d3dSpeed.coldFrameMs[2]));
  RecordProperty("software_cold_frame_ms", std::to_string(softwareSpeed.coldFrameMs[0]));
  RecordProperty("software_cold_frame_laid_out_ms", std::to_string(softwareSpeed.coldFrameMs[1]));
  // The software path's frame of 200 short strings must stay well under a millisecond.
  EXPECT_LT(softwareSpeed.msPerFrame, 1.0);
}

}  // namespace
