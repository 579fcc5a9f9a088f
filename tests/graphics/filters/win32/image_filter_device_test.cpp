// The image filters on Wine's Direct3D through the library's own device: every filter
// type and blend type with two parameter sets or more drawn through its pixel shaders and
// held against the software path's pixels (the same calls with the shaders forbidden);
// in place and through work images (the filters-usable flag off, a tiled source, a part
// of a picture, the two-pass blur landing back in its image); the blur of a part of a
// picture, a gradient whose neighbouring entries differ, and gradient and blend images
// over several tiles, the level filter's gamma curve and a work image made while the
// settings limit textures to 64; the start-up self-test; a
// damaged shader archive; a screen-mode change followed by a filter. The pictures are
// kept side by side (source, shader path, software path) in the artefacts folder, and the
// shader path's time per filter is printed.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/handle_manager.h"
#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/filters/filter_self_test.h"
#include "engine/graphics/filters/filter_work_images.h"
#include "engine/graphics/filters/image_filter.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/images/image_sub.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/shaders/shader_archives.h"
#include "engine/graphics/shaders/shader_builtin.h"
#include "tests/graphics/image_test_support.h"
#include "tests/graphics/shaders/shader_blob_set.h"
#include "tests/library/win32/engine_test_support.h"
#include "tools/gla_writer/gla_writer.h"
#include "tools/shader_asm/builtin_programs.h"
#include "tools/shader_asm/shader_assembler.h"

namespace {

using graphics_test::Hex;
using graphics_test::ImageFromPicture;
using graphics_test::MakePicture;
using graphics_test::Pixels;
using graphics_test::ReadImage;

const std::string kShaderDir = std::string(ZV_TEST_SOURCE_DIR) + "/../engine/graphics/shaders";
constexpr int kWidth = 96;
constexpr int kHeight = 64;

// Gradients across and down, hard edges (a bright bar, a dark square), an alpha ramp and
// no pure black (the colour key).
uint32_t Scene(int x, int y) {
  int r = x * 255 / (kWidth - 1);
  int g = y * 255 / (kHeight - 1);
  int b = ((x / 8 + y / 8) % 2) ? 200 : 40;
  if (x >= 40 && x < 48) r = g = b = 250;
  if (x >= 60 && x < 76 && y >= 20 && y < 36) r = g = b = 12;
  const int a = 64 + (x + y) * 191 / (kWidth + kHeight - 2);
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r < 1 ? 1 : r) << 16 | g << 8 | b;
}
// A second picture for the blend filters: rings of colour and their own alpha.
uint32_t Rings(int x, int y) {
  const int d = ((x - 48) * (x - 48) + (y - 32) * (y - 32)) / 24;
  const int a = (x * 7 + y * 3) % 256;
  return static_cast<uint32_t>(a) << 24 | ((d * 37) % 256) << 16 | ((d * 91 + 40) % 256) << 8 | ((d * 13 + 90) % 256);
}

struct FilterCase {
  const char* name;
  int blend;
  int type;
  std::vector<int> parameters;
  int tolerance;      // per channel
  double looseShare;  // the share of pixels allowed beyond it (at a threshold or a pole)
  int ratio = 192;
};

// Tolerances: the shader path computes in floats from 8-bit texels and the render target
// rounds to nearest, while the software path truncates at each integer step; a direct
// formula lands within 2. Bilinear reads (the blur's pair means, the level table, the
// down-scale blocks) add the sampler's own rounding of its weights: 4. Thresholds (bright
// clip, two colour, gradient map) flip pixels whose luminance lies within a rounding of
// the threshold, and dodge, burn and soft light have poles where one step of the input
// moves the output far: there a small share of pixels may differ more. The blend types
// add a rounding of the ratio times the blend alpha, and overlay and hard light double
// their product: 3.
std::vector<FilterCase> Cases() {
  const int red = 0xFF0000;
  const int teal = 0x00C0A0;
  return {
      {"mono plain", 0, kFilterMono, {0, 0}, 2, 0},
      {"mono sepia", 0, kFilterMono, {-60, 90}, 2, 0},
      {"gauss 8", 0, kFilterGauss, {8, 200}, 4, 0},
      {"gauss 16", 0, kFilterGauss, {16, 1600}, 4, 0},
      {"gauss 32", 0, kFilterGauss, {32, 6000}, 4, 0},
      {"gauss none", 0, kFilterGauss, {8, 0}, 0, 0},
      {"down-scale 2", 0, kFilterDownScale, {2}, 2, 0},
      {"down-scale 4", 0, kFilterDownScale, {4}, 2, 0},
      {"down-scale 8", 0, kFilterDownScale, {8}, 2, 0},
      {"bright clip less", 0, kFilterBrightClip, {2, 100, 0}, 1, 0.02},
      {"bright clip fill greater", 0, kFilterBrightClip, {5, 160, 1, teal, 200}, 1, 0.02},
      {"hsb shift", 0, kFilterHsb, {0, 90, 60, 20}, 0, 0},
      {"hsb hue lock", 0, kFilterHsb, {1, 200, -80, -30}, 0, 0},
      {"hsb beyond the brightest", 0, kFilterHsb, {0, 40, 30, 258}, 0, 0},
      {"invert", 0, kFilterInvert, {}, 0, 0},
      {"level", 0, kFilterLevel, {30, 220, 100, 0, 255}, 4, 0},
      {"level gamma", 0, kFilterLevel, {0, 255, 250, 40, 200}, 4, 0},
      {"level step", 0, kFilterLevel, {128, 128, 100, 0, 255}, 1, 0.02},
      {"two colour", 0, kFilterTwoColor, {128, red, 255, teal, 128}, 1, 0.02},
      {"two colour dark", 0, kFilterTwoColor, {60, 0x202020, 255, 0xFFFFFF, 255}, 1, 0.02},
      {"gradient map", 0, kFilterGradientMap, {-1, 0}, 3, 0.02},
      {"gradient map reversed", 0, kFilterGradientMap, {-1, 1}, 3, 0.02},
      {"premultiplied", 0, kFilterPremultipliedAlpha, {}, 2, 0},
  };
}

std::vector<FilterCase> BlendCases() {
  std::vector<FilterCase> cases;
  static const char* const kNames[17] = {"normal",    "rgba mix",      "multiply",   "difference", "add",
                                         "screen",    "overlay",       "dodge",      "burn",       "darken",
                                         "lighten",   "soft light",    "hard light", "exclusion",  "normal alpha",
                                         "add alpha", "multiply alpha"};
  for (int type = 0; type < 17; ++type) {
    if (type == 1) continue;
    const bool pole = type == 7 || type == 8 || type == 11;
    for (int ratio : {255, 100}) {
      FilterCase c = {kNames[type], 1, type, {}, 3, pole ? 0.05 : 0.0, ratio};
      cases.push_back(c);
    }
  }
  // Every family of the channel-mix choice: a ready-made shader, the same with the images
  // swapped, a grey and the plain colour with the blend's alpha, and the general one.
  const std::vector<std::vector<int>> mixes = {{2, 1, 0, 3}, {4, 4, 5, 7}, {1, 1, 1, 7}, {6, 6, 6, 1},
                                               {0, 1, 2, 4}, {4, 5, 6, 3}, {3, 6, 0, 5}};
  for (const std::vector<int>& m : mixes) cases.push_back({"rgba mix", 1, 1, m, 0, 0, 128});
  return cases;
}

class ImageFilterDevice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new core_test::TempDir();
    previousFolder_ = engine_test::CurrentFolder();
    ASSERT_TRUE(SetCurrentDirectoryA(folder_->path().c_str()));
    SetLogFolder("");
    engine_test::MakeSettings(engine_test::ProcessTitle("zvフィルターテスト"), 320, 240, 32);
    ASSERT_EQ(0, EngineStartup());
    ASSERT_EQ(1, IsHardwarePath());
    ASSERT_EQ(1, AreShadersUsable());
    // The start leaves the self-test for the first frame; the tests below set the flag
    // themselves and need it run first.
    ASSERT_EQ(1, AreImageFiltersUsable());
  }
  static void TearDownTestSuite() {
    EngineShutdown();
    engine_test::DrainMessagesButQuit();
    SetLogFolder("");
    SetCurrentDirectoryA(previousFolder_.c_str());
    delete folder_;
    folder_ = nullptr;
  }
  void TearDown() override {
    if (HasFailure()) {
      for (const std::string& line : Log()) std::printf("log: %s\n", line.c_str());
    }
    UseShaders(true);
  }
  static std::vector<std::string> Log() { return engine_test::LogLinesOf(folder_->file("Log.txt")); }
  static void UseShaders(bool use) {
    if ((AreShadersUsable() != 0) == use) return;
    ForbidProgrammableShaders(use ? 0 : 1);
    CreateBuiltinShaders();
    ReapplyDeviceState();
  }
  static ImageCreateParams Drawable() {
    ImageCreateParams params = DefaultImageCreateParams();
    params.drawable = 1;
    params.drawableAlpha = 1;
    params.alpha = 1;
    return params;
  }
  template <typename F>
  static int Image(int width, int height, F color, const ImageCreateParams& params) {
    PixelImage picture = MakePicture(width, height, color, true);
    const int image = ImageFromPicture(picture, params);
    ReleasePixelImage(&picture);
    return image;
  }
  static int Gradient() {
    return Image(
        256, 1, [](int x, int) { return 0xFF000000u | (255 - x) << 16 | (x * 3 % 256) << 8 | x; }, Drawable());
  }

  // The case run once: in place on a drawable copy of the scene (a blend filter writes
  // into a drawable image of its own), the result read back.
  static Pixels Run(const FilterCase& c, int* result) {
    const int source = Image(kWidth, kHeight, Scene, Drawable());
    std::vector<int> p = c.parameters;
    int extra = 0;
    if (!c.blend && c.type == kFilterGradientMap) p[0] = extra = Gradient();
    if (c.blend) {
      extra = Image(kWidth, kHeight, Rings, Drawable());
      const int out = Image(
          kWidth, kHeight, [](int, int) { return 0xFF808080u; }, Drawable());
      *result = RunImageFilterWith(1, source, extra, out, c.ratio, c.type, Rect(), 0, 0, 1, 0, 0, p.data(),
                                   static_cast<int>(p.size()));
      Pixels read = ReadImage(out);
      DeleteHandle(out);
      DeleteHandle(extra);
      DeleteHandle(source);
      return read;
    }
    *result = RunImageFilterWith(0, source, -1, source, 0, c.type, Rect(), 0, 0, 0, 0, 0, p.data(),
                                 static_cast<int>(p.size()));
    Pixels read = ReadImage(source);
    DeleteHandle(source);
    if (extra > 0) DeleteHandle(extra);
    return read;
  }
  static const int* Rect() {
    static const int rect[4] = {0, 0, kWidth, kHeight};
    return rect;
  }

  static inline core_test::TempDir* folder_ = nullptr;
  static inline std::string previousFolder_;
};

// The largest per-channel difference (alpha included) and the share of pixels beyond the
// tolerance.
void Compare(const Pixels& a, const Pixels& b, int tolerance, int* worst, double* share) {
  *worst = 0;
  int beyond = 0;
  for (size_t i = 0; i < a.argb.size() && i < b.argb.size(); ++i) {
    int d = graphics_test::ChannelDistance(a.argb[i], b.argb[i]);
    const int da = static_cast<int>(a.argb[i] >> 24) - static_cast<int>(b.argb[i] >> 24);
    if (da > d) d = da;
    if (-da > d) d = -da;
    if (d > *worst) *worst = d;
    if (d > tolerance) ++beyond;
  }
  *share = a.argb.empty() ? 1.0 : static_cast<double>(beyond) / a.argb.size();
}

// Rows of source | shader | software, each picture over a grey and white check so that
// alpha shows.
void SaveSheet(const std::vector<std::vector<Pixels>>& rows, const std::string& name) {
  Pixels sheet;
  sheet.width = 3 * (kWidth + 4);
  sheet.height = static_cast<int>(rows.size()) * (kHeight + 4);
  sheet.argb.assign(static_cast<size_t>(sheet.width) * sheet.height, 0xFF303030u);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t col = 0; col < rows[r].size() && col < 3; ++col) {
      const Pixels& p = rows[r][col];
      for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
          const uint32_t v = p.at(x, y);
          const int a = static_cast<int>(v >> 24);
          const int back = ((x / 6 + y / 6) % 2) ? 0xC0 : 0xFF;
          uint32_t out = 0xFF000000u;
          for (int s = 0; s < 24; s += 8) {
            const int c = static_cast<int>((v >> s) & 0xFF);
            out |= static_cast<uint32_t>((c * a + back * (255 - a)) / 255) << s;
          }
          sheet.argb[static_cast<size_t>(r * (kHeight + 4) + 2 + y) * sheet.width + col * (kWidth + 4) + 2 + x] = out;
        }
      }
    }
  }
  graphics_test::SavePng(sheet, std::string(ZV_TEST_ARTEFACT_DIR) + "/" + name);
}

TEST_F(ImageFilterDevice, AShaderMissingFromTheArchiveIsLoggedAndTheFilterFails) {
  // Blob B with its filter archive made again without one shader.
  graphics_test::BlobSet set;
  std::vector<uint8_t> b = graphics_test::Unpacked(set.blobs[kShaderBlobB]);
  size_t archiveStart = kBlendTableBytes;
  for (size_t i = 0; i < kBlendTableBytes; i += 2) archiveStart += b[i] | b[i + 1] << 8;
  std::vector<GlaSourceEntry> files;
  for (const BuiltinShaderProgram& program : BuiltinShaderPrograms()) {
    if (program.place != ShaderPlace::kArchiveB || program.name == "PremultipliedAlpha.pso") continue;
    std::vector<uint32_t> tokens;
    std::string error;
    ASSERT_TRUE(AssembleBuiltinProgram(program, kShaderDir, &tokens, &error)) << error;
    GlaSourceEntry entry;
    entry.path = program.name;
    entry.data = ShaderTokenBytes(tokens);
    files.push_back(entry);
  }
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(BuildGlaArchive(files, GlaWriteOptions{}, &archive, &error)) << error;
  b.resize(archiveStart);
  b.insert(b.end(), archive.begin(), archive.end());
  set.Repack(kShaderBlobB, b);
  CloseShaderArchives();
  ASSERT_EQ(1, OpenShaderArchivesFrom(set.blobs));
  const int image = Image(16, 16, Scene, Drawable());
  EXPECT_EQ(-1, ApplyImageFilter(image, kFilterPremultipliedAlpha));
  EXPECT_TRUE(engine_test::Contains(Log(), "フィルター用シェーダーの作成に失敗しました PremultipliedAlpha.pso"));
  CloseShaderArchives();
  ASSERT_EQ(1, OpenShaderArchives());
  EXPECT_EQ(0, ApplyImageFilter(image, kFilterPremultipliedAlpha));
  DeleteHandle(image);
}

TEST_F(ImageFilterDevice, TheStartUpSelfTestFindsTheFiltersUsable) {
  EXPECT_EQ(1, AreImageFiltersUsable());
  EXPECT_TRUE(engine_test::Contains(Log(), "画像フィルターのセルフテスト: フィルター使用可能 1"));
}

TEST_F(ImageFilterDevice, EveryFilterAndBlendTypeDrawsTheSoftwarePathsPixels) {
  std::vector<FilterCase> cases = Cases();
  for (const FilterCase& c : BlendCases()) cases.push_back(c);
  // The software path first (shaders forbidden), then the shader path.
  std::vector<Pixels> software;
  UseShaders(false);
  ASSERT_EQ(0, AreShadersUsable());
  for (const FilterCase& c : cases) {
    int result = -1;
    software.push_back(Run(c, &result));
    EXPECT_EQ(0, result) << c.name << " (software)";
  }
  UseShaders(true);
  ASSERT_EQ(1, AreShadersUsable());
  PixelImage scenePicture = MakePicture(kWidth, kHeight, Scene, true);
  const Pixels scene = graphics_test::PixelsOf(scenePicture);
  ReleasePixelImage(&scenePicture);
  std::vector<std::vector<Pixels>> sheet;
  std::vector<std::vector<Pixels>> blendSheet;
  for (size_t i = 0; i < cases.size(); ++i) {
    const FilterCase& c = cases[i];
    int result = -1;
    const Pixels shader = Run(c, &result);
    EXPECT_EQ(0, result) << c.name;
    ASSERT_EQ(software[i].argb.size(), shader.argb.size()) << c.name;
    int worst = 0;
    double share = 0;
    Compare(shader, software[i], c.tolerance, &worst, &share);
    std::printf("%-26s ratio %3d: largest difference %3d, beyond %d: %.2f%%\n", c.name, c.blend ? c.ratio : 0, worst,
                c.tolerance, share * 100.0);
    EXPECT_LE(share, c.looseShare) << c.name << " (largest difference " << worst << ")";
    (c.blend ? blendSheet : sheet).push_back({scene, shader, software[i]});
  }
  SaveSheet(sheet, "filters_side_by_side.png");
  SaveSheet(blendSheet, "blend_filters_side_by_side.png");
}

TEST_F(ImageFilterDevice, WithoutTheUsableFlagAnInPlaceFilterGoesThroughAWorkImage) {
  // 200 x 150: a work image of 256, a size no other test makes.
  auto color = [](int x, int y) { return 0xFF000000u | x << 16 | y << 8 | 0x55; };
  const int image = Image(200, 150, color, Drawable());
  auto liveImages = [] { return GetHandleTypeRecord(kHandleTypeImage)->liveCount; };
  const int before = liveImages();
  // With the flag the pass draws straight into the image: no work image is made.
  EXPECT_EQ(0, ApplyImageFilter(image, kFilterInvert));
  EXPECT_EQ(before, liveImages());
  Graphics().filtersUsable = 0;
  EXPECT_EQ(0, ApplyImageFilter(image, kFilterInvert));
  EXPECT_EQ(before + 1, liveImages()) << "one work image, kept for the next filter";
  EXPECT_EQ(0, ApplyImageFilter(image, kFilterInvert));
  EXPECT_EQ(before + 1, liveImages());
  Graphics().filtersUsable = 1;
  // Three inversions: the picture inverted once.
  const Pixels read = ReadImage(image);
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) ASSERT_EQ(Hex(color(x, y) ^ 0xFFFFFF), Hex(read.at(x, y))) << x << "," << y;
  }
  DeleteHandle(image);
}

TEST_F(ImageFilterDevice, ATiledSourceAndAPartOfAPictureAreCopiedIntoAWorkImageFirst) {
  // 100 x 70 over 64-pixel tiles: not one texture, and not drawable.
  ImageCreateParams tiled = DefaultImageCreateParams();
  tiled.maxTextureSize = 64;
  tiled.alpha = 1;
  auto color = [](int x, int y) { return 0xFF000000u | (x * 2 + 10) << 16 | (y * 3 + 5) << 8 | 0x33; };
  const int big = Image(100, 70, color, tiled);
  ASSERT_GE(big, 0);
  ASSERT_GT(GetImageRecord(big, 0)->origin->tileCount, 1);
  ASSERT_EQ(0, ApplyImageFilter(big, kFilterInvert));
  const Pixels read = ReadImage(big);
  for (int y = 0; y < 70; ++y) {
    for (int x = 0; x < 100; ++x) ASSERT_EQ(Hex(color(x, y) ^ 0xFFFFFF), Hex(read.at(x, y))) << x << "," << y;
  }
  // A part of a drawable picture, filtered into another image at (5, 7).
  const int sheet = Image(kWidth, kHeight, Scene, Drawable());
  const int part = CreateSubImage(30, 10, 40, 30, sheet);
  const int out = Image(
      64, 64, [](int, int) { return 0xFF808080u; }, Drawable());
  ASSERT_EQ(0, RunImageFilter(0, part, -1, out, 0, kFilterInvert, 0, 0, 40, 30, 0, 0, 0, 5, 7));
  const Pixels into = ReadImage(out);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool inside = x >= 5 && x < 45 && y >= 7 && y < 37;
      const uint32_t want = inside ? Scene(30 + x - 5, 10 + y - 7) ^ 0xFFFFFF : 0xFF808080u;
      ASSERT_EQ(Hex(want), Hex(into.at(x, y))) << x << "," << y;
    }
  }
  for (int h : {big, part, sheet, out}) DeleteHandle(h);
}

TEST_F(ImageFilterDevice, TheTwoPassBlurLandsBackInItsImage) {
  const int image = Image(kWidth, kHeight, Scene, Drawable());
  const Pixels before = ReadImage(image);
  ASSERT_EQ(0, ApplyImageFilter(image, kFilterGauss, 16, 800));
  const Pixels after = ReadImage(image);
  // Blurred: the bright bar (red 250 at x = 40..47, over a red ramp of about 2.7 a
  // pixel) loses red inside and gives it to its neighbours on both sides.
  const auto red = [](uint32_t v) { return static_cast<int>((v >> 16) & 0xFF); };
  EXPECT_LT(red(after.at(44, 30)), red(before.at(44, 30)) - 20);
  EXPECT_GT(red(after.at(38, 30)), red(before.at(38, 30)) + 20);
  EXPECT_GT(red(after.at(49, 30)), red(before.at(49, 30)) + 20);
  EXPECT_NE(before.argb, after.argb);
  DeleteHandle(image);
}

TEST_F(ImageFilterDevice, AFilterAfterAScreenModeChangeDrawsIntoItsOwnImage) {
  // A work image of 128 made before the change; its handle noted.
  const int first = Image(kWidth, kHeight, Scene, Drawable());
  Graphics().filtersUsable = 0;
  ASSERT_EQ(0, ApplyImageFilter(first, kFilterInvert));
  Graphics().filtersUsable = 1;
  const int stale = GetFilterWorkImage(128, 1);
  ASSERT_GT(stale, 0);
  ASSERT_EQ(0, SetScreenMode(400, 300, 32, 60));
  ASSERT_EQ(1, IsGraphicsInitialised());
  EXPECT_EQ(1, AreImageFiltersUsable());
  ASSERT_FALSE(IsValidImage(stale)) << "every image went with the change";
  // Images are made until one takes the old work image's handle (its slot and, once the
  // check values have come round, its check value): a game image that the filters must
  // not take for their own.
  auto plain = [](int, int) { return 0xFF4080C0u; };
  std::vector<int> kept;
  int victim = -1;
  for (int i = 0; i < 8192 && victim < 0; ++i) {
    const int h = Image(8, 8, plain, DefaultImageCreateParams());
    ASSERT_GE(h, 0);
    if (h == stale) {
      victim = Image(kWidth, kHeight, plain, Drawable());
      DeleteHandle(h);
      // The same slot again, now at the size the filter would draw over.
      for (int j = 0; j < 2048 && victim != stale; ++j) {
        DeleteHandle(victim);
        victim = Image(kWidth, kHeight, plain, Drawable());
      }
    } else if ((h & 0xFFFF) < (stale & 0xFFFF)) {
      kept.push_back(h);
    } else {
      DeleteHandle(h);
    }
  }
  ASSERT_EQ(stale, victim) << "the handle came back";
  const int image = Image(kWidth, kHeight, Scene, Drawable());
  Graphics().filtersUsable = 0;
  EXPECT_EQ(0, ApplyImageFilter(image, kFilterInvert));
  Graphics().filtersUsable = 1;
  EXPECT_EQ(0xFF4080C0u, ReadImage(victim).at(10, 10)) << "the game's image was not drawn into";
  EXPECT_EQ(Hex(Scene(3, 3) ^ 0xFFFFFF), Hex(ReadImage(image).at(3, 3)));
  for (int h : kept) DeleteHandle(h);
  DeleteHandle(victim);
  DeleteHandle(image);
  ASSERT_EQ(0, SetScreenMode(320, 240, 32, 60));
  EXPECT_EQ(1, AreImageFiltersUsable());
}

// A picture behind the results: what a filter leaves alone shows it.
uint32_t Backdrop(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(40 + x) << 16 | (200 - y * 2) << 8 | ((x * 2 + y) % 200 + 20);
}

// A filter call whose result reaches its destination some other way than a pass drawing
// straight into it, or that reads a picture not at the corner of its texture: the
// destination read back whole.
struct RoutedCase {
  const char* name;
  int tolerance;
  double looseShare;
  std::function<Pixels(int* result)> run;
};

// Runs each case on the software path, then on the shader path over cleared work
// images, and holds the two within the case's tolerance.
void ExpectBothPathsAgree(const std::vector<RoutedCase>& cases, const std::string& sheetName,
                          const std::function<void(bool)>& useShaders) {
  std::vector<Pixels> software;
  useShaders(false);
  ASSERT_EQ(0, AreShadersUsable());
  for (const RoutedCase& c : cases) {
    int result = -1;
    software.push_back(c.run(&result));
    EXPECT_EQ(0, result) << c.name << " (software)";
  }
  useShaders(true);
  ASSERT_EQ(1, AreShadersUsable());
  std::vector<std::vector<Pixels>> sheet;
  for (size_t i = 0; i < cases.size(); ++i) {
    const RoutedCase& c = cases[i];
    // What an earlier filter left in the work images must not show through.
    for (int which = 0; which < 2; ++which) {
      ASSERT_EQ(0, SetRenderScreen(GetFilterWorkImage(128, which)));
      ClearRenderScreen(nullptr);
    }
    SetRenderScreen(kScreenBack);
    int result = -1;
    const Pixels shader = c.run(&result);
    EXPECT_EQ(0, result) << c.name;
    ASSERT_EQ(software[i].argb.size(), shader.argb.size()) << c.name;
    int worst = 0;
    double share = 0;
    Compare(shader, software[i], c.tolerance, &worst, &share);
    std::printf("%-44s largest difference %3d, beyond %d: %.2f%%\n", c.name, worst, c.tolerance, share * 100.0);
    EXPECT_LE(share, c.looseShare) << c.name << " (largest difference " << worst << ")";
    sheet.push_back({shader, software[i]});
  }
  SaveSheet(sheet, sheetName);
}

TEST_F(ImageFilterDevice, ResultsThroughWorkImagesAndPartsOfTexturesMatchTheSoftwarePath) {
  ImageCreateParams loaded = DefaultImageCreateParams();
  loaded.alpha = 1;
  ImageCreateParams twoTiles = Drawable();
  twoTiles.maxTextureSize = 64;
  auto finish = [](int destination, std::vector<int> handles) {
    Pixels read = ReadImage(destination);
    handles.push_back(destination);
    for (int h : handles) DeleteHandle(h);
    return read;
  };
  auto clipInPlace = [&](const ImageCreateParams& params, int* result) {
    const int image = Image(kWidth, kHeight, Scene, params);
    *result = ApplyImageFilter(image, kFilterBrightClip, 2, 100, 0);
    return finish(image, {});
  };
  auto clipInto = [&](const ImageCreateParams& params, int* result) {
    const int source = Image(kWidth, kHeight, Scene, Drawable());
    const int destination = Image(kWidth, kHeight, Backdrop, params);
    *result = RunImageFilter(0, source, -1, destination, 0, kFilterBrightClip, 0, 0, kWidth, kHeight, 0, 0, 0, 0, 0, 2,
                             100, 0);
    return finish(destination, {source});
  };
  // The alpha-channel blends write nothing where the source and the blend image are both
  // clear: both pictures have clear squares, which overlap in places.
  auto blendInto = [&](int type, const ImageCreateParams& params, int* result) {
    const int source = Image(
        kWidth, kHeight, [](int x, int y) { return (x / 8 + y / 8) % 3 == 0 ? Scene(x, y) & 0xFFFFFF : Scene(x, y); },
        Drawable());
    const int blend = Image(
        kWidth, kHeight, [](int x, int y) { return (x / 12 + y / 6) % 2 == 0 ? Rings(x, y) & 0xFFFFFF : Rings(x, y); },
        Drawable());
    const int destination = Image(kWidth, kHeight, Backdrop, params);
    *result = RunImageFilter(1, source, blend, destination, 200, type, 0, 0, kWidth, kHeight, 0, 0, 1, 0, 0);
    return finish(destination, {source, blend});
  };
  // The blend image asked for stretched over the rectangle and of the rectangle's size:
  // both paths read it whole, and the blend place (5, 3) is not used.
  auto mixStretched = [&](int r, int g, int b, int a, int* result) {
    const int source = Image(kWidth, kHeight, Scene, Drawable());
    const int blend = Image(kWidth, kHeight, Rings, Drawable());
    const int destination = Image(kWidth, kHeight, Backdrop, Drawable());
    *result = RunImageFilter(1, source, blend, destination, 128, 1, 0, 0, kWidth, kHeight, 5, 3, 0, 0, 0, r, g, b, a);
    return finish(destination, {source, blend});
  };
  // A gradient of 100 columns, loaded into a texture of 128 (a picture that is not drawn
  // into takes a power-of-two texture) or cut from (20, 3) of a picture.
  auto gradientMap = [&](bool part, int reverse, int* result) {
    auto ramp = [](int x) {
      const int c = x < 0 ? 0 : x > 99 ? 99 : x;
      return 0xFF000000u | static_cast<uint32_t>(250 - 2 * c) << 16 | (50 + c) << 8 | (2 * c + 10);
    };
    const int image = Image(kWidth, kHeight, Scene, Drawable());
    std::vector<int> handles;
    int gradient = -1;
    if (part) {
      const int sheet = Image(
          160, 8, [&](int x, int y) { return y == 3 ? ramp(x - 20) : 0xFF203040u; }, Drawable());
      gradient = CreateSubImage(20, 3, 100, 1, sheet);
      handles = {gradient, sheet};
    } else {
      gradient = Image(
          100, 1, [&](int x, int) { return ramp(x); }, loaded);
      handles = {gradient};
      int textureWidth = 0;
      GetImageBackingSize(gradient, &textureWidth, nullptr);
      EXPECT_EQ(128, textureWidth) << "the gradient is narrower than its texture";
    }
    *result = ApplyImageFilter(image, kFilterGradientMap, gradient, reverse);
    return finish(image, handles);
  };
  const std::vector<RoutedCase> cases = {
      {"bright clip in place, loaded image", 1, 0.02, [&](int* r) { return clipInPlace(loaded, r); }},
      {"bright clip in place, two tiles", 1, 0.02, [&](int* r) { return clipInPlace(twoTiles, r); }},
      {"bright clip in place, no usable flag", 1, 0.02,
       [&](int* r) {
         Graphics().filtersUsable = 0;
         Pixels read = clipInPlace(Drawable(), r);
         Graphics().filtersUsable = 1;
         return read;
       }},
      {"bright clip into a loaded image", 1, 0.02, [&](int* r) { return clipInto(loaded, r); }},
      {"bright clip into two tiles", 1, 0.02, [&](int* r) { return clipInto(twoTiles, r); }},
      {"normal alpha into a loaded image", 3, 0, [&](int* r) { return blendInto(14, loaded, r); }},
      {"normal alpha into two tiles", 3, 0, [&](int* r) { return blendInto(14, twoTiles, r); }},
      {"add alpha into a loaded image", 3, 0, [&](int* r) { return blendInto(15, loaded, r); }},
      {"add alpha into two tiles", 3, 0, [&](int* r) { return blendInto(15, twoTiles, r); }},
      {"gauss none, a part to another place", 0, 0,
       [&](int* r) {
         const int source = Image(kWidth, kHeight, Scene, Drawable());
         const int destination = Image(kWidth, kHeight, Backdrop, Drawable());
         *r = RunImageFilter(0, source, -1, destination, 0, kFilterGauss, 10, 6, 70, 50, 0, 0, 0, 13, 9, 8, 0);
         return finish(destination, {source});
       }},
      {"gradient map, 100 wide", 3, 0.02, [&](int* r) { return gradientMap(false, 0, r); }},
      {"gradient map, 100 wide reversed", 3, 0.02, [&](int* r) { return gradientMap(false, 1, r); }},
      {"gradient map, a part of a picture", 3, 0.02, [&](int* r) { return gradientMap(true, 0, r); }},
      {"blend image cut from a picture", 3, 0,
       [&](int* r) {
         const int source = Image(kWidth, kHeight, Scene, Drawable());
         const int sheet = Image(
             128, 96, [](int x, int y) { return Rings(x - 16, y - 8); }, Drawable());
         const int blend = CreateSubImage(16, 8, kWidth, kHeight, sheet);
         const int destination = Image(kWidth, kHeight, Backdrop, Drawable());
         *r = RunImageFilter(1, source, blend, destination, 200, 0, 0, 0, kWidth, kHeight, 0, 0, 1, 0, 0);
         return finish(destination, {source, blend, sheet});
       }},
      {"rgba mix from the blend, stretched", 0, 0, [&](int* r) { return mixStretched(4, 5, 6, 7, r); }},
      {"rgba mix grey from the blend, stretched", 0, 0, [&](int* r) { return mixStretched(6, 6, 6, 1, r); }},
  };

  ExpectBothPathsAgree(cases, "filters_routed_side_by_side.png", [](bool use) { UseShaders(use); });
}

// A gradient whose neighbouring entries differ widely: an entry taken one off shows.
uint32_t Banded(int x) {
  const uint32_t h = (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(x) * 40503u << 7);
  return 0xFF000000u | (h & 0xFEFEFE) | 0x010000;
}

TEST_F(ImageFilterDevice, BlurEdgesGradientEntriesAndTiledPicturesAgreeWithTheSoftwarePath) {
  ImageCreateParams tiled = DefaultImageCreateParams();
  tiled.alpha = 1;
  tiled.maxTextureSize = 64;
  ImageCreateParams loaded = DefaultImageCreateParams();
  loaded.alpha = 1;
  auto finish = [](int destination, std::vector<int> handles) {
    Pixels read = ReadImage(destination);
    handles.push_back(destination);
    for (int h : handles) DeleteHandle(h);
    return read;
  };
  // The blur of the rows from 20 down in place: the rows above must not be read.
  auto blurLowerPart = [&](int size, int strength, int* result) {
    const int image = Image(kWidth, kHeight, Scene, Drawable());
    *result =
        RunImageFilter(0, image, -1, image, 0, kFilterGauss, 0, 20, kWidth, kHeight, 0, 0, 0, 0, 20, size, strength);
    return finish(image, {});
  };
  // A part of the picture, whose neighbours on every side must not be read, blurred into
  // another image below and right of its place.
  auto blurPartInto = [&](int size, int strength, int* result) {
    const int source = Image(kWidth, kHeight, Scene, Drawable());
    const int destination = Image(kWidth, kHeight, Backdrop, Drawable());
    *result =
        RunImageFilter(0, source, -1, destination, 0, kFilterGauss, 30, 10, 70, 40, 0, 0, 0, 20, 21, size, strength);
    return finish(destination, {source});
  };
  auto gradientMap = [&](int width, const ImageCreateParams& params, int reverse, int* result) {
    const int image = Image(kWidth, kHeight, Scene, Drawable());
    const int gradient = Image(
        width, 1, [](int x, int) { return Banded(x); }, params);
    *result = ApplyImageFilter(image, kFilterGradientMap, gradient, reverse);
    return finish(image, {gradient});
  };
  auto blendTiled = [&](int type, int positionUsed, std::vector<int> mix, int* result) {
    const int source = Image(kWidth, kHeight, Scene, Drawable());
    const int blend = Image(kWidth, kHeight, Rings, tiled);
    EXPECT_GT(GetImageRecord(blend, 0)->origin->tileCount, 1);
    const int destination = Image(kWidth, kHeight, Backdrop, Drawable());
    const int rect[4] = {0, 0, kWidth, kHeight};
    *result = RunImageFilterWith(1, source, blend, destination, 200, type, rect, 0, 0, positionUsed, 0, 0, mix.data(),
                                 static_cast<int>(mix.size()));
    return finish(destination, {source, blend});
  };
  const std::vector<RoutedCase> cases = {
      {"gauss 8, rows 20 and below in place", 4, 0, [&](int* r) { return blurLowerPart(8, 200, r); }},
      {"gauss 16, rows 20 and below in place", 4, 0, [&](int* r) { return blurLowerPart(16, 1600, r); }},
      {"gauss 32, rows 20 and below in place", 4, 0, [&](int* r) { return blurLowerPart(32, 6000, r); }},
      {"gauss 8, a part into another image", 4, 0, [&](int* r) { return blurPartInto(8, 200, r); }},
      {"gauss 32, a part into another image", 4, 0, [&](int* r) { return blurPartInto(32, 6000, r); }},
      {"gradient map, 256 banded entries", 0, 0, [&](int* r) { return gradientMap(256, Drawable(), 0, r); }},
      {"gradient map, 256 banded reversed", 0, 0, [&](int* r) { return gradientMap(256, loaded, 1, r); }},
      {"gradient map, 100 wide over 64-pixel tiles", 0, 0, [&](int* r) { return gradientMap(100, tiled, 0, r); }},
      {"gradient map, 256 wide over 64-pixel tiles", 0, 0, [&](int* r) { return gradientMap(256, tiled, 1, r); }},
      {"normal blend, blend image over two tiles", 3, 0, [&](int* r) { return blendTiled(0, 1, {}, r); }},
      {"rgba mix, blend image over two tiles stretched", 0, 0,
       [&](int* r) {
         return blendTiled(1, 0, {4, 5, 2, 7}, r);
       }},
  };
  ExpectBothPathsAgree(cases, "filters_edges_and_tiles_side_by_side.png", [](bool use) { UseShaders(use); });
}

TEST_F(ImageFilterDevice, TheLevelCurveAndWorkImagesMadeWhileTheSettingsLimitTexturesTo64AgreeWithTheSoftwarePath) {
  // A screen-mode change deletes every image, the level filter's gamma curve and the work
  // images among them; the first filter after it that needs one makes it again, here
  // while the settings of the moment split pictures into textures of 64.
  ASSERT_EQ(0, SetScreenMode(400, 300, 32, 60));
  ASSERT_EQ(1, IsGraphicsInitialised());
  auto limited = [&](int width, int height, auto color, auto filter, int* result) {
    const int image = Image(width, height, color, Drawable());
    CurrentImageCreateSettings().maxTextureSize = 64;
    *result = filter(image);
    ResetImageCreateSettings();
    Pixels read = ReadImage(image);
    DeleteHandle(image);
    return read;
  };
  auto level = [&](const std::vector<int>& p, int* result) {
    return limited(
        kWidth, kHeight, Scene,
        [&](int image) { return ApplyImageFilter(image, kFilterLevel, p[0], p[1], p[2], p[3], p[4]); }, result);
  };
  // 200 x 150: the blur's first pass goes into a work image of 256, which the cases'
  // clearing of the work images of 128 does not make first. Kept: the part from (60, 40)
  // of the sheet's size, over the first tile's edges at 64.
  auto blur = [&](int* result) {
    const Pixels whole = limited(
        200, 150, [](int x, int y) { return 0xFF000000u | x << 16 | y << 8 | ((x * 3 + y) % 256); },
        [](int image) { return ApplyImageFilter(image, kFilterGauss, 8, 400); }, result);
    Pixels part;
    part.width = kWidth;
    part.height = kHeight;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) part.argb.push_back(whole.at(60 + x, 40 + y));
    }
    return part;
  };
  const std::vector<int> plain = {30, 220, 100, 0, 255};
  const std::vector<int> gamma = {0, 255, 250, 40, 200};
  const std::vector<RoutedCase> cases = {
      {"level, curve made under a limit of 64", 4, 0, [&](int* r) { return level(plain, r); }},
      {"level gamma, curve made under a limit of 64", 4, 0, [&](int* r) { return level(gamma, r); }},
      {"gauss 8, work image made under a limit of 64", 4, 0, [&](int* r) { return blur(r); }},
  };
  ExpectBothPathsAgree(cases, "filters_limited_textures_side_by_side.png", [](bool use) { UseShaders(use); });
  ASSERT_EQ(0, SetScreenMode(320, 240, 32, 60));
  EXPECT_EQ(1, AreImageFiltersUsable());
}

TEST_F(ImageFilterDevice, ShaderPathTimePerFilter) {
  // 512 x 512, each filter run a few times and finished by reading one pixel back; the
  // plain reference is a device copy of the same picture into another image.
  const int side = 512;
  const int image = Image(
      side, side, [](int x, int y) { return 0xFF000000u | x << 16 | y << 8 | (x ^ y); }, Drawable());
  const int other = Image(
      side, side, [](int, int) { return 0xFF808080u; }, Drawable());
  const int gradient = Gradient();
  // A pixel of each picture read back waits for every draw into them to end.
  auto finish = [&]() {
    const int rect[4] = {0, 0, 1, 1};
    for (int h : {image, other}) {
      PixelImage one = {};
      ReadImageToPixelImage(h, &one, rect);
      ReleasePixelImage(&one);
    }
  };
  auto time = [&](const char* what, auto run) {
    run();
    finish();
    const int rounds = 10;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) run();
    finish();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("shader path %-22s %7.2f ms per filter of %d x %d\n", what, ms / rounds, side, side);
  };
  // The reference: the device's own copy of the same picture.
  void* from = ImageRenderSurface(GetImageRecord(other, 0));
  void* to = ImageRenderSurface(GetImageRecord(image, 0));
  time("device copy (reference)", [&] { DeviceStretchRect(from, nullptr, to, nullptr, 0); });
  time("mono", [&] { ApplyImageFilter(image, kFilterMono, 20, 40); });
  time("gauss 32", [&] { ApplyImageFilter(image, kFilterGauss, 32, 2000); });
  time("down-scale 8",
       [&] { RunImageFilter(0, image, -1, other, 0, kFilterDownScale, 0, 0, side, side, 0, 0, 0, 0, 0, 8); });
  time("bright clip", [&] { ApplyImageFilter(image, kFilterBrightClip, 2, 100, 0); });
  time("invert", [&] { ApplyImageFilter(image, kFilterInvert); });
  time("level", [&] { ApplyImageFilter(image, kFilterLevel, 20, 230, 150, 0, 255); });
  time("two colour", [&] { ApplyImageFilter(image, kFilterTwoColor, 128, 0xFF0000, 255, 0x00FF00, 255); });
  time("gradient map", [&] { ApplyImageFilter(image, kFilterGradientMap, gradient, 0); });
  time("premultiplied", [&] { ApplyImageFilter(image, kFilterPremultipliedAlpha); });
  time("blend overlay", [&] { RunImageFilter(1, image, other, image, 200, 6, 0, 0, side, side, 0, 0, 1, 0, 0); });
  time("rgba mix (general)",
       [&] { RunImageFilter(1, image, other, image, 0, 1, 0, 0, side, side, 0, 0, 1, 0, 0, 3, 6, 0, 5); });
  for (int h : {image, other, gradient}) DeleteHandle(h);
}

}  // namespace
