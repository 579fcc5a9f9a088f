// Text drawing from a warm glyph cache: 200 short strings a frame on the software path
// (plain text straight into the screen, antialiased text through the work image and a
// blit), the texture path's own work per character (its draws land in a no-op), and
// glyphs rasterised per second from a cold cache over the synthetic rasteriser (GDI's own
// time is not in it). The reference writes the same pixels with plain loops.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/system/screen_settings.h"
#include "engine/graphics/draw2d/text_software_draw.h"
#include "engine/media/font/font.h"
#include "engine/media/font/font_record.h"
#include "engine/softrender/softrender.h"
#include "tests/bench_ratios.h"
#include "tests/media/fake_font_platform.h"

namespace {

const int kStrings = 200;
const char* const kLines[4] = {"所持金 12345", "Week 12 day 3", "木材 x 40", "人口 2048"};

int Started() { return 1; }
int NoDraw(int, int, int, int, int, int, int, uint32_t) { return 0; }
int NoQuad(int, const float*, const int*, uint32_t) { return 0; }

int CountCharacters() {
  int n = 0;
  for (int i = 0; i < kStrings; ++i) {
    const std::string s = kLines[i % 4];
    for (size_t j = 0; j < s.size(); ++j) {
      if (static_cast<unsigned char>(s[j]) >= 0x81) ++j;
      ++n;
    }
  }
  return n;
}

struct SoftwareScreen {
  MEMIMG screen;
  explicit SoftwareScreen(int type) {
    fake_font::Reset();
    StoreScreenMode(640, 480, 32, 60);
    BuildMemImageBlendTables();
    std::memset(&screen, 0, sizeof screen);
    CreateMemImage(&screen, 640, 480, -1, 0, kMemImageXrgb8, 0, 0, nullptr);
    FillMemImageRaw(&screen, nullptr, 0x203040);
    CreateTextWorkImages(640, 480, kMemImageXrgb8);
    DrawTargetMemImage = &screen;
    const int area[4] = {0, 0, 640, 480};
    SetMemImageDrawArea(area);
    SetMemImageBlendMode(kBlendCopy, 255);
    SetMemImageTint(0xFFFFFF);
    FontGraphicsHooks hooks = fake_font::SoftwareHooks();
    hooks.isStarted = Started;
    FillSoftwareTextHooks(&hooks);
    SetFontGraphicsHooks(&hooks);
    InitFontManager();
    font = CreateFontToHandle(nullptr, 16, 6, type, -1, -1, 0, -1);
  }
  ~SoftwareScreen() {
    TerminateFontManager();
    ReleaseTextWorkImages();
    DrawTargetMemImage = nullptr;
    ReleaseMemImage(&screen);
    SetFontGraphicsHooks(nullptr);
    SetFontPlatform(nullptr);
  }
  int font = -1;
};

void DrawFrame(int font) {
  for (int i = 0; i < kStrings; ++i)
    DrawTextWithFont(8 + (i % 5) * 120, (i / 5) * 12, kLines[i % 4], 0xFFF0F0F0u, font, 0, 0);
}

void BM_SoftwarePlainFrameOf200Strings(benchmark::State& state) {
  SoftwareScreen s(0);
  DrawFrame(s.font);
  for (auto _ : state) DrawFrame(s.font);
  state.SetItemsProcessed(state.iterations() * CountCharacters());
}
BENCHMARK(BM_SoftwarePlainFrameOf200Strings)->Unit(benchmark::kMicrosecond);

void BM_SoftwareAntialiasedFrameOf200Strings(benchmark::State& state) {
  SoftwareScreen s(2);
  DrawFrame(s.font);
  for (auto _ : state) DrawFrame(s.font);
  state.SetItemsProcessed(state.iterations() * CountCharacters());
}
BENCHMARK(BM_SoftwareAntialiasedFrameOf200Strings)->Unit(benchmark::kMicrosecond);

// The same glyphs written by a plain loop: per character a one-bit mask of the synthetic
// font's box (6 x 12 for a single-byte character, 14 x 12 for a double-byte one, a 2 x 2
// notch clear) tested bit by bit into the same screen, strings laid out the same way.
void BM_PlainGlyphBoxesReference(benchmark::State& state) {
  // Rows to spare below the screen: the last strings' glyphs reach past it, where the
  // library clips them.
  std::vector<uint32_t> screen(640 * (480 + 32), 0x203040);
  uint8_t mask[12][2];
  for (int y = 0; y < 12; ++y) {
    mask[y][0] = y < 2 ? 0x3F : 0xFF;
    mask[y][1] = 0xFC;
  }
  const int characters = CountCharacters();
  for (auto _ : state) {
    for (int i = 0; i < kStrings; ++i) {
      const unsigned char* text = reinterpret_cast<const unsigned char*>(kLines[i % 4]);
      int pen = 8 + (i % 5) * 120;
      uint32_t* row = screen.data() + ((i / 5) * 12 + 5) * 640;
      for (int j = 0; text[j] != 0; ++j) {
        const bool wide = text[j] >= 0x81;
        j += wide ? 1 : 0;
        const int w = wide ? 14 : 6;
        for (int y = 0; y < 12; ++y) {
          for (int x = 0; x < w; ++x) {
            if ((mask[y][x >> 3] & (0x80 >> (x & 7))) != 0) row[y * 640 + pen + 1 + x] = 0xF0F0F0;
          }
        }
        pen += wide ? 16 : 8;
      }
    }
    benchmark::DoNotOptimize(screen.data());
  }
  state.SetItemsProcessed(state.iterations() * characters);
}
BENCHMARK(BM_PlainGlyphBoxesReference)->Unit(benchmark::kMicrosecond);

void BM_TextureCacheFrameOf200Strings(benchmark::State& state) {
  fake_font::Reset();
  FontGraphicsHooks hooks = fake_font::HardwareHooks();
  hooks.drawCellTinted = NoDraw;
  hooks.drawImageQuadTinted = NoQuad;
  SetFontGraphicsHooks(&hooks);
  InitFontManager();
  const int font = CreateFontToHandle(nullptr, 16, 6, 2, -1, -1, 0, -1);
  DrawFrame(font);
  for (auto _ : state) DrawFrame(font);
  state.SetItemsProcessed(state.iterations() * CountCharacters());
  TerminateFontManager();
  SetFontGraphicsHooks(nullptr);
  SetFontPlatform(nullptr);
}
BENCHMARK(BM_TextureCacheFrameOf200Strings)->Unit(benchmark::kMicrosecond);

// 64 distinct characters rasterised into an emptied cache, per type.
void BM_ColdRasterise(benchmark::State& state) {
  SoftwareScreen s(static_cast<int>(state.range(0)));
  std::string text;
  for (int i = 0; i < 64; ++i) text += static_cast<char>('!' + i);
  for (auto _ : state) {
    ClearFontGlyphCache(s.font, 0);
    benchmark::DoNotOptimize(GetTextWidthWithFont(text.c_str(), -1, s.font, 0));
  }
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_ColdRasterise)->Arg(0)->Arg(3)->Arg(18)->Arg(35)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRatios(argc, argv, [](const std::string& name) -> std::vector<std::string> {
    if (name.rfind("BM_Software", 0) == 0 || name.rfind("BM_TextureCache", 0) == 0) {
      return {"BM_PlainGlyphBoxesReference"};
    }
    return {};
  });
}
