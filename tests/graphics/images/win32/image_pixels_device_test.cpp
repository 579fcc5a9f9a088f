// Images on Wine's Direct3D through the library's own device: pictures written into
// images and read back through the library's own read-back (exact at 32 bits, the top
// bits of each channel at 16), an image over many 512-pixel tiles read back without a
// seam, pieces written into part of an image leaving the rest alone, a render-target
// image drawn into, and the screen cleared; every kind of draw, the colour key, the draw
// area, the tint and every blend mode in one scene drawn on the shader path, the forced
// fixed-function path and the software path; the forced subtract emulation. BMP, PNG and
// TGA files, plain and inside a GLA archive, load with black transparent.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/core/base/handle_manager.h"
#include "engine/core/base/log.h"
#include "engine/core/files/async_load.h"
#include "engine/core/files/full_path.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/device/direct3d_objects.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_sub.h"
#include "engine/graphics/render_state/device_state_cache.h"
#include "engine/graphics/shaders/shader_builtin.h"
#include "engine/media/image/image_loader.h"
#include "tests/graphics/image_test_support.h"
#include "tests/library/win32/engine_test_support.h"
#include "tests/media/image_fixtures.h"
#include "tools/gla_writer/gla_writer.h"

namespace {

using graphics_test::Hex;
using graphics_test::ImageFromPicture;
using graphics_test::MakePicture;
using graphics_test::Pixels;
using graphics_test::ReadImage;

// Never black (black is the colour key) and different in every pixel of a 1024 square.
uint32_t Opaque(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(0x10 + (x & 0xEF)) << 16 | static_cast<uint32_t>(0x10 + (y & 0xEF)) << 8 |
         static_cast<uint32_t>((x >> 4) ^ (y >> 2)) | 0x01;
}
uint32_t Translucent(int x, int y) {
  return (Opaque(x, y) & 0xFFFFFF) | static_cast<uint32_t>((x * 5 + y * 3) & 0xFF) << 24;
}

// The library is started once for the whole program (a start costs seconds of Wine
// time) and again only to change between the hardware and the software path; each test
// leaves the draw settings, the render screen and the shader choice as it found them.
class ImagePixelsTest : public ::testing::Test {
 protected:
  static void StartOn(bool hardware) {
    if (started_ && hardware_ == hardware) return;
    Stop();
    folder_ = new core_test::TempDir();
    previousFolder_ = engine_test::CurrentFolder();
    ASSERT_TRUE(SetCurrentDirectoryA(folder_->path().c_str()));
    SetLogFolder("");
    engine_test::MakeSettings(engine_test::ProcessTitle("zv画像テスト"), 320, 240, 32);
    EnableHardwareRendering(hardware ? 1 : 0);
    started_ = true;
    hardware_ = hardware;
    ASSERT_EQ(0, EngineStartup());
    ASSERT_EQ(hardware ? 1 : 0, IsHardwarePath());
  }
  static void Stop() {
    if (!started_) return;
    EngineShutdown();
    engine_test::DrainMessagesButQuit();
    EnableHardwareRendering(1);
    SetLogFolder("");
    SetCurrentDirectoryA(previousFolder_.c_str());
    delete folder_;
    folder_ = nullptr;
    started_ = false;
  }
  static void TearDownTestSuite() { Stop(); }

  void SetUp() override {
    StartOn(true);
    ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  }
  void TearDown() override {
    if (HasFailure() && folder_ != nullptr) {
      for (const std::string& line : engine_test::LogLinesOf(folder_->file("Log.txt"))) {
        std::printf("log: %s\n", line.c_str());
      }
    }
    if (!started_) return;
    ResetDraw2DSettings();
    SetRenderScreen(kScreenBack);
    if (hardware_) UseShaders(true);
  }
  static void UseShaders(bool use) {
    if ((AreShadersUsable() != 0) == use) return;
    ForbidProgrammableShaders(use ? 0 : 1);
    CreateBuiltinShaders();
    ReapplyDeviceState();
  }
  template <typename F>
  int Image(int width, int height, F color, bool alpha, const ImageCreateParams& params) {
    PixelImage picture = MakePicture(width, height, color, alpha);
    const int image = ImageFromPicture(picture, params);
    ReleasePixelImage(&picture);
    return image;
  }
  // Every pixel of the image read back equals expected(x, y) after the mask.
  template <typename F>
  void ExpectImage(int image, F expected, uint32_t mask, const char* what) {
    int w = 0;
    int h = 0;
    ASSERT_EQ(0, GetImageSize(image, &w, &h));
    const Pixels read = ReadImage(image);
    ASSERT_EQ(w, read.width) << what;
    int wrong = 0;
    for (int y = 0; y < h && wrong < 5; ++y) {
      for (int x = 0; x < w && wrong < 5; ++x) {
        const uint32_t want = expected(x, y) & mask;
        const uint32_t got = read.at(x, y) & mask;
        if (want != got) {
          ADD_FAILURE() << what << " at " << x << "," << y << ": " << Hex(want) << " read " << Hex(got);
          ++wrong;
        }
      }
    }
  }

  static inline core_test::TempDir* folder_ = nullptr;
  static inline std::string previousFolder_;
  static inline bool started_ = false;
  static inline bool hardware_ = false;
};

TEST_F(ImagePixelsTest, ThirtyTwoBitImagesGiveBackWhatWasWritten) {
  const ImageCreateParams params = DefaultImageCreateParams();
  // Opaque: the colour-key format, every pixel at full alpha.
  const int opaque = Image(37, 23, Opaque, false, params);
  ASSERT_GE(opaque, 0);
  EXPECT_EQ(5, GetImageRecord(opaque, 0)->origin->format);
  ExpectImage(opaque, Opaque, 0xFFFFFFFFu, "opaque");
  // With alpha: alpha and colour exact.
  const int translucent = Image(37, 23, Translucent, true, params);
  ASSERT_GE(translucent, 0);
  EXPECT_EQ(3, GetImageRecord(translucent, 0)->origin->format);
  ExpectImage(translucent, Translucent, 0xFFFFFFFFu, "translucent");
  // A render target, written through a system-memory surface and read through a copy.
  ImageCreateParams drawable = params;
  drawable.drawable = 1;
  const int target = Image(37, 23, Opaque, false, drawable);
  ASSERT_GE(target, 0);
  ExpectImage(target, Opaque, 0xFFFFFFu, "render target");
  // Black pixels of an opaque picture are transparent.
  const int keyed = Image(
      8, 8, [](int x, int y) { return x == y ? 0xFF000000u : 0xFF808080u; }, false, params);
  const Pixels read = ReadImage(keyed);
  EXPECT_EQ(0x00000000u, read.at(3, 3));
  EXPECT_EQ(0xFF808080u, read.at(4, 3));
}

TEST_F(ImagePixelsTest, SixteenBitImagesKeepTheTopBitsOfEachChannel) {
  ImageCreateParams params = DefaultImageCreateParams();
  params.colorBits = 16;
  // Opaque: A1R5G5B5.
  const int opaque = Image(64, 32, Opaque, false, params);
  ASSERT_GE(opaque, 0);
  ExpectImage(opaque, Opaque, 0x80F8F8F8u, "five bits a channel");
  // With alpha: A4R4G4B4.
  const int translucent = Image(64, 32, Translucent, true, params);
  ASSERT_GE(translucent, 0);
  ExpectImage(translucent, Translucent, 0xF0F0F0F0u, "four bits a channel");
}

TEST_F(ImagePixelsTest, AnImageOverManyTilesReadsBackWithoutASeam) {
  ImageCreateParams params = DefaultImageCreateParams();
  params.maxTextureSize = 512;
  const int image = Image(700, 600, Opaque, false, params);
  ASSERT_GE(image, 0);
  // 700 = 512 + 128 + 64 (the last 28 pixels take a doubled 32), 600 = 512 + 64 + 16 + 8.
  ASSERT_EQ(12, GetImageRecord(image, 0)->tileEntryCount);
  ExpectImage(image, Opaque, 0xFFFFFFFFu, "tiled");
  // A part across the corner where four tiles meet.
  const int cross = CreateSubImage(500, 490, 30, 40, image);
  ASSERT_GE(cross, 0);
  ExpectImage(
      cross, [](int x, int y) { return Opaque(500 + x, 490 + y); }, 0xFFFFFFFFu, "across the tiles");
}

TEST_F(ImagePixelsTest, PiecesWrittenIntoAnImageLeaveTheRestAsItWas) {
  const ImageCreateParams params = DefaultImageCreateParams();
  const int image = Image(100, 60, Opaque, false, params);
  ASSERT_GE(image, 0);
  // Glyph-cache style: cells written one at a time through the pooled staging texture.
  PixelImage red = graphics_test::SolidPicture(8, 8, 0xFFFF0000u);
  PixelImage blue = graphics_test::SolidPicture(8, 8, 0xFF0000FFu);
  const int cell[4] = {0, 0, 4, 3};
  ASSERT_EQ(0, TransferPixelImageToImage(image, nullptr, nullptr, nullptr, cell, 10, 20, 0, &red, nullptr, 0, 1, 0, 0));
  ASSERT_EQ(0,
            TransferPixelImageToImage(image, nullptr, nullptr, nullptr, cell, 96, 57, 0, &blue, nullptr, 0, 1, 0, 0));
  ExpectImage(
      image,
      [](int x, int y) -> uint32_t {
        if (x >= 10 && x < 14 && y >= 20 && y < 23) return 0xFFFF0000u;
        if (x >= 96 && y >= 57) return 0xFF0000FFu;
        return Opaque(x, y);
      },
      0xFFFFFFFFu, "two cells");
  ReleasePixelImage(&red);
  ReleasePixelImage(&blue);
}

TEST_F(ImagePixelsTest, ARenderTargetImageIsDrawnIntoAndTheScreenCleared) {
  ImageCreateParams drawable = DefaultImageCreateParams();
  drawable.drawable = 1;
  const int target = graphics_test::BlankImage(64, 48, drawable);
  const int picture = Image(16, 16, Opaque, false, DefaultImageCreateParams());
  ASSERT_GE(target, 0);
  ASSERT_GE(picture, 0);
  ASSERT_EQ(0, SetRenderScreen(target));
  int area[4];
  GetDrawArea(area);
  EXPECT_EQ(64, area[2]);
  EXPECT_EQ(0, ClearRenderScreen(nullptr));
  EXPECT_EQ(0, DrawImage(5, 7, picture, 0));
  ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  GetDrawArea(area);
  EXPECT_EQ(320, area[2]);
  ExpectImage(
      target, [](int x, int y) -> uint32_t { return x >= 5 && x < 21 && y >= 7 && y < 23 ? Opaque(x - 5, y - 7) : 0; },
      0xFFFFFFu, "drawn into");

  // The back screen: drawn, then cleared in part and whole.
  EXPECT_EQ(0, DrawImageStretched(0, 0, 320, 240, picture, 0));
  const int rect[4] = {10, 10, 20, 30};
  EXPECT_EQ(0, ClearRenderScreen(rect));
  Pixels screen = graphics_test::ReadScreen(0, 0, 320, 240);
  ASSERT_EQ(320, screen.width);
  EXPECT_EQ(0u, screen.rgb(10, 10));
  EXPECT_EQ(0u, screen.rgb(19, 29));
  EXPECT_NE(0u, screen.rgb(20, 29));
  EXPECT_NE(0u, screen.rgb(9, 10));
  EXPECT_EQ(0, ClearRenderScreen(nullptr));
  screen = graphics_test::ReadScreen(0, 0, 320, 240);
  for (uint32_t pixel : screen.argb) ASSERT_EQ(0u, pixel & 0xFFFFFF);

  // Deleting the render screen sends drawing to the front screen.
  ASSERT_EQ(0, SetRenderScreen(target));
  ASSERT_EQ(0, DeleteHandle(target));
  EXPECT_EQ(kScreenFront, GetRenderScreen());
  EXPECT_EQ(0, DrawImage(0, 0, picture, 0));
}

// The scene every path draws: each kind of draw in a place of its own over a grey ground,
// the colour key, the draw area, an image with alpha, the tint and a row of every blend
// mode at strength 128. Expected() says what each pixel must read and how far it may be.
const uint32_t kGround = 0x404040;
const int kW = 16;
const int kH = 12;

// The picture of the scene: black (the colour key) on a diagonal pattern.
uint32_t Keyed(int x, int y) { return (x + 2 * y) % 9 == 0 ? 0xFF000000u : Opaque(x, y); }
const uint32_t kBlendSource = 0xC86432;  // (200, 100, 50)

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
uint32_t Rgb(int r, int g, int b) {
  auto clamp = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}
uint32_t PerChannel(uint32_t s, uint32_t d, double (*f)(double, double, double)) {
  const double a = 128.0 / 255.0;
  int out[3];
  for (int i = 0; i < 3; ++i) {
    const int shift = 16 - 8 * i;
    out[i] = static_cast<int>(f(Channel(s, shift) / 255.0, Channel(d, shift) / 255.0, a) * 255.0 + 0.5);
  }
  return Rgb(out[0], out[1], out[2]);
}

// What each blend mode makes of the source over the ground (d the ground, s the source,
// a the strength); the software path draws only the modes it knows.
struct BlendRule {
  int mode;
  bool software;
  double (*rule)(double s, double d, double a);
};
double Clamp1(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
const BlendRule kBlendRules[] = {
    {0, true, [](double s, double, double) { return s; }},
    {1, true, [](double s, double d, double a) { return s * a + d * (1 - a); }},
    {2, true, [](double s, double d, double a) { return Clamp1(d + s * a); }},
    {3, true, [](double s, double d, double a) { return Clamp1(d - s * a); }},
    {4, true, [](double s, double d, double) { return d * s; }},
    {5, false, [](double s, double d, double a) { return Clamp1(d + s * a); }},
    // 6 and 7 set no blend factors of their own, but every mode other than 0 and 8 uses
    // the texture's alpha, which carries the strength: the device fades them as mode 1.
    {6, false, [](double s, double d, double a) { return s * a + d * (1 - a); }},
    {7, false, [](double s, double d, double a) { return s * a + d * (1 - a); }},
    {8, false, [](double, double d, double) { return d; }},
    {9, false, [](double s, double d, double) { return s * (1 - d); }},
    {10, true, [](double s, double d, double a) { return (1 - s) * a + d * (1 - a); }},
    {11, true, [](double s, double d, double a) { return d * (s * a + 1 - a); }},
    {12, false, [](double s, double d, double a) { return Clamp1(4 * s) * a + d * (1 - a); }},
    {13, false, [](double s, double d, double a) { return Clamp1(d + Clamp1(4 * s) * a); }},
    {14, false, [](double s, double, double) { return s; }},
    {15, false, [](double s, double d, double a) { return Clamp1(s + d * (1 - a)); }},
    {16, false, [](double s, double d, double a) { return Clamp1(d - s * a); }},
};
const int kBlendRowY = 60;
int BlendCellX(int mode) { return 8 + mode * 12; }

struct Scene {
  int ground = -1;
  int keyed = -1;
  int translucent = -1;
  int solid = -1;
};

Scene MakeScene(const ImageCreateParams& params) {
  Scene scene;
  PixelImage picture = graphics_test::SolidPicture(320, 240, 0xFF000000u | kGround);
  scene.ground = ImageFromPicture(picture, params);
  ReleasePixelImage(&picture);
  picture = MakePicture(kW, kH, Keyed, false);
  scene.keyed = ImageFromPicture(picture, params);
  ReleasePixelImage(&picture);
  picture = MakePicture(kW, kH, Translucent, true);
  scene.translucent = ImageFromPicture(picture, params);
  ReleasePixelImage(&picture);
  picture = graphics_test::SolidPicture(8, 8, 0xFF000000u | kBlendSource);
  scene.solid = ImageFromPicture(picture, params);
  ReleasePixelImage(&picture);
  return scene;
}

void DrawScene(const Scene& s) {
  EXPECT_EQ(0, DrawImage(0, 0, s.ground, 0));
  EXPECT_EQ(0, DrawImage(8, 8, s.keyed, 1));
  EXPECT_EQ(0, DrawImage(32, 8, s.keyed, 0));
  EXPECT_EQ(0, DrawImagePart(56, 8, 4, 2, 8, 6, s.keyed, 1, 0));
  EXPECT_EQ(0, DrawImagePart(72, 8, 4, 2, 8, 6, s.keyed, 1, 1));
  EXPECT_EQ(0, DrawImageMirrored(88, 8, s.keyed, 1));
  EXPECT_EQ(0, DrawImageStretched(112, 8, 144, 32, s.keyed, 1));
  EXPECT_EQ(0, DrawImageStretched(168, 20, 152, 8, s.keyed, 1));
  EXPECT_EQ(0, DrawImagePartStretched(176, 8, 200, 26, 2, 3, 8, 6, s.keyed, 1));
  EXPECT_EQ(0, DrawImageQuadF(208 + kH, 8, 208 + kH, 8 + kW, 208, 8 + kW, 208, 8, s.keyed, 1));
  EXPECT_EQ(0, SetDrawTint(128, 255, 64));
  EXPECT_EQ(0, DrawImage(232, 8, s.keyed, 1));
  EXPECT_EQ(0, SetDrawTint(255, 255, 255));
  EXPECT_EQ(0, SetClipRect(260, 10, 268, 16));
  EXPECT_EQ(0, DrawImage(256, 8, s.keyed, 1));
  EXPECT_EQ(0, SetClipRect(0, 0, 320, 240));
  EXPECT_EQ(0, DrawImage(8, 40, s.translucent, 1));
  for (const BlendRule& rule : kBlendRules) {
    EXPECT_EQ(0, SelectBlendMode(rule.mode, 128));
    EXPECT_EQ(0, DrawImage(BlendCellX(rule.mode), kBlendRowY, s.solid, 1));
  }
  EXPECT_EQ(0, SelectBlendMode(0, 0));
}

void DeleteScene(const Scene& s) {
  for (int image : {s.ground, s.keyed, s.translucent, s.solid}) DeleteHandle(image);
}

// Each pixel's colour and how far a path may be from it.
struct Expectation {
  std::vector<uint32_t> rgb = std::vector<uint32_t>(320 * 240, kGround);
  std::vector<int> tolerance = std::vector<int>(320 * 240, 0);
  std::vector<int64_t> other = std::vector<int64_t>(320 * 240, -1);  // a second colour allowed
  void Put(int x, int y, uint32_t colour, int within = 0, int64_t otherwise = -1) {
    rgb[y * 320 + x] = colour & 0xFFFFFF;
    tolerance[y * 320 + x] = within;
    other[y * 320 + x] = otherwise;
  }
  // Where every path must give exactly this colour.
  bool Exact(size_t i) const { return tolerance[i] == 0 && other[i] < 0; }
  // The keyed picture mapped into a box: picture pixel of each box pixel; black keyed out.
  template <typename F>
  void Keyed(int left, int top, int width, int height, F source, bool key = true) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        int sx = 0;
        int sy = 0;
        source(x, y, &sx, &sy);
        const uint32_t c = ::Keyed(sx, sy);
        if (key && (c & 0xFFFFFF) == 0) continue;
        Put(left + x, top + y, c);
      }
    }
  }
};

Expectation Expected(bool software) {
  Expectation e;
  e.Keyed(8, 8, kW, kH, [](int x, int y, int* sx, int* sy) { *sx = x, *sy = y; });
  e.Keyed(
      32, 8, kW, kH, [](int x, int y, int* sx, int* sy) { *sx = x, *sy = y; }, false);
  e.Keyed(56, 8, 8, 6, [](int x, int y, int* sx, int* sy) { *sx = 4 + x, *sy = 2 + y; });
  e.Keyed(72, 8, 8, 6, [](int x, int y, int* sx, int* sy) { *sx = 4 + 7 - x, *sy = 2 + y; });
  e.Keyed(88, 8, kW, kH, [](int x, int y, int* sx, int* sy) { *sx = kW - 1 - x, *sy = y; });
  e.Keyed(112, 8, 2 * kW, 2 * kH, [](int x, int y, int* sx, int* sy) { *sx = x / 2, *sy = y / 2; });
  e.Keyed(152, 8, kW, kH, [](int x, int y, int* sx, int* sy) { *sx = kW - 1 - x, *sy = kH - 1 - y; });
  e.Keyed(176, 8, 24, 18, [](int x, int y, int* sx, int* sy) { *sx = 2 + x / 3, *sy = 3 + y / 3; });
  // Turned a quarter clockwise: the picture's top-left corner at the box's top right. The
  // four-point draw places its corners on pixel edges without the half-pixel shift of the
  // other draws, so along the turned axis every pixel centre falls on a texel edge: a pixel
  // may show either texel beside it (and the column right of the box the last one).
  auto texel = [](int sx, int sy) {
    if (sy < 0 || sy >= kH) return kGround;
    const uint32_t c = Keyed(sx, sy) & 0xFFFFFF;
    return c == 0 ? kGround : c;
  };
  for (int y = 0; y < kW; ++y) {
    for (int x = 0; x <= kH; ++x) e.Put(208 + x, 8 + y, texel(y, kH - 1 - x), 0, texel(y, kH - x));
  }
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // The picture's alpha over the ground.
      const uint32_t t = Translucent(x, y);
      const double a = (t >> 24) / 255.0;
      auto mix = [&](int shift) { return static_cast<int>(Channel(t, shift) * a + 0x40 * (1 - a) + 0.5); };
      e.Put(8 + x, 40 + y, Rgb(mix(16), mix(8), mix(0)), 2);
      const uint32_t c = Keyed(x, y);
      if ((c & 0xFFFFFF) == 0) continue;
      e.Put(232 + x, 8 + y, Rgb(Channel(c, 16) * 128 / 255, Channel(c, 8), Channel(c, 0) * 64 / 255), 2);
      if (256 + x >= 260 && 256 + x < 268 && 8 + y >= 10 && 8 + y < 16) e.Put(256 + x, 8 + y, c);
    }
  }
  for (const BlendRule& rule : kBlendRules) {
    const uint32_t c = software && !rule.software ? kGround : PerChannel(kBlendSource, kGround, rule.rule);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) e.Put(BlendCellX(rule.mode) + x, kBlendRowY + y, c, 3);
    }
  }
  return e;
}

// The count of pixels further from the expectation than allowed (the first few reported).
int CountWrong(const Pixels& screen, const Expectation& e, const char* path) {
  int wrong = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      const uint32_t want = e.rgb[y * 320 + x];
      const uint32_t got = screen.rgb(x, y);
      const int64_t other = e.other[y * 320 + x];
      if (graphics_test::ChannelDistance(want, got) <= e.tolerance[y * 320 + x]) continue;
      if (other >= 0 && static_cast<uint32_t>(other) == got) continue;
      if (++wrong <= 8) ADD_FAILURE() << path << " at " << x << "," << y << ": " << Hex(want) << " read " << Hex(got);
    }
  }
  return wrong;
}

Pixels DrawAndRead(const Scene& scene, const char* artefact) {
  EXPECT_EQ(0, ClearRenderScreen(nullptr));
  DrawScene(scene);
  const Pixels screen = graphics_test::ReadScreen(0, 0, 320, 240);
#ifdef ZV_TEST_ARTEFACT_DIR
  graphics_test::SavePng(screen, std::string(ZV_TEST_ARTEFACT_DIR) + "/" + artefact);
#endif
  return screen;
}

TEST_F(ImagePixelsTest, TheSubtractEmulationTurnsGreyUnderWhiteBlackAndLeavesTheRestAlone) {
  const int ground = Image(
      64, 48, [](int x, int y) { return 0xFF000000u | ((x < 32 ? 0x808080u : 0x20C040u) + static_cast<uint32_t>(y)); },
      false, DefaultImageCreateParams());
  PixelImage white = graphics_test::SolidPicture(16, 16, 0xFFFFFFFFu);
  const int spot = ImageFromPicture(white);
  ReleasePixelImage(&white);
  ASSERT_GE(ground, 0);
  ASSERT_GE(spot, 0);
  const int native = Graphics().capabilities.nativeSubtract;
  Pixels read[2];
  for (int emulate = 0; emulate < 2; ++emulate) {
    Graphics().capabilities.nativeSubtract = emulate ? 0 : native;
    EXPECT_EQ(0, ClearRenderScreen(nullptr));
    EXPECT_EQ(0, DrawImage(0, 0, ground, 0));
    EXPECT_EQ(0, SelectBlendMode(3, 255));
    EXPECT_EQ(0, DrawImage(24, 16, spot, 0));
    EXPECT_EQ(0, SelectBlendMode(0, 0));
    read[emulate] = graphics_test::ReadScreen(0, 0, 64, 48);
    ASSERT_EQ(64, read[emulate].width);
  }
  Graphics().capabilities.nativeSubtract = native;
  for (int emulate = 0; emulate < 2; ++emulate) {
    int wrong = 0;
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) {
        const bool under = x >= 24 && x < 40 && y >= 16 && y < 32;
        const uint32_t want = under ? 0 : (x < 32 ? 0x808080u : 0x20C040u) + static_cast<uint32_t>(y);
        if (read[emulate].rgb(x, y) != want && ++wrong <= 5) {
          ADD_FAILURE() << (emulate ? "emulated" : "native") << " at " << x << "," << y << ": " << Hex(want) << " read "
                        << Hex(read[emulate].rgb(x, y));
        }
      }
    }
  }
  // Half strength: the emulation (invert, add, invert) agrees with the device's own.
  for (int emulate = 0; emulate < 2; ++emulate) {
    Graphics().capabilities.nativeSubtract = emulate ? 0 : native;
    EXPECT_EQ(0, DrawImage(0, 0, ground, 0));
    EXPECT_EQ(0, SelectBlendMode(3, 128));
    EXPECT_EQ(0, DrawImage(24, 16, spot, 0));
    EXPECT_EQ(0, SelectBlendMode(0, 0));
    read[emulate] = graphics_test::ReadScreen(0, 0, 64, 48);
  }
  Graphics().capabilities.nativeSubtract = native;
  ASSERT_EQ(64, read[1].width);
  for (int i = 0; i < 64 * 48; ++i) {
    ASSERT_LE(graphics_test::ChannelDistance(read[0].argb[i], read[1].argb[i]), 1) << "pixel " << i;
  }
  // Ground (0x80, 0x80, 0x90) less white at 128/255.
  EXPECT_LE(graphics_test::ChannelDistance(0x000010u, read[1].rgb(24, 16)), 1) << Hex(read[1].rgb(24, 16));
}

// Last in the program: it leaves the library on the software path (the next test, if any,
// starts the hardware path again).
TEST_F(ImagePixelsTest, EveryKindOfDrawAgreesOnTheShaderTheFixedAndTheSoftwarePath) {
  ASSERT_EQ(1, AreShadersUsable());
  Scene scene = MakeScene(DefaultImageCreateParams());
  ASSERT_GE(scene.solid, 0);
  const Pixels shader = DrawAndRead(scene, "image_scene_shader.png");
  ASSERT_EQ(320, shader.width);
  EXPECT_EQ(0, CountWrong(shader, Expected(false), "shader path"));

  UseShaders(false);
  ASSERT_EQ(0, AreShadersUsable());
  const Pixels fixed = DrawAndRead(scene, "image_scene_fixed.png");
  ASSERT_EQ(320, fixed.width);
  EXPECT_EQ(0, CountWrong(fixed, Expected(false), "fixed path"));
  UseShaders(true);
  // The two hardware paths round alike: within 1 everywhere.
  int apart = 0;
  for (size_t i = 0; i < shader.argb.size(); ++i) {
    apart += graphics_test::ChannelDistance(shader.argb[i], fixed.argb[i]) > 1;
  }
  EXPECT_EQ(0, apart);
  DeleteScene(scene);

  StartOn(false);
  ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  scene = MakeScene(DefaultImageCreateParams());
  ASSERT_GE(scene.solid, 0);
  const Pixels software = DrawAndRead(scene, "image_scene_software.png");
  ASSERT_EQ(320, software.width);
  const Expectation expected = Expected(true);
  EXPECT_EQ(0, CountWrong(software, expected, "software path"));
  // Where the expectation is exact the software path equals the shader path pixel for pixel.
  int differ = 0;
  for (size_t i = 0; i < software.argb.size(); ++i) {
    differ += expected.Exact(i) && software.rgb(i % 320, i / 320) != shader.rgb(i % 320, i / 320);
  }
  EXPECT_EQ(0, differ);
  DeleteScene(scene);
}

// A picture with black (the colour key) scattered through it.
uint32_t Speckled(int x, int y) { return (x * 3 + y * 5) % 7 == 0 ? 0xFF000000u : Opaque(x * 11, y * 7); }

std::vector<uint8_t> SpeckledBmp(int width, int height) {
  return fixtures::MakeBmp(width, height, 24, 0, {}, fixtures::BmpRows(width, height, 24, false, [](int x, int y) {
                             return Speckled(x, y) & 0xFFFFFFu;
                           }));
}

std::vector<uint8_t> SpeckledPng(int width, int height) {
  fixtures::PngLayout layout;
  layout.width = width;
  layout.height = height;
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) {
      const uint32_t c = Speckled(x, y);
      row.insert(row.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
    }
    layout.rows.push_back(row);
  }
  return fixtures::EncodePng(layout);
}

// An uncompressed 24-bit TGA, bottom row first.
std::vector<uint8_t> SpeckledTga(int width, int height) {
  std::vector<uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  bytes.insert(bytes.end(), {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                             static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), 24, 0});
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t c = Speckled(x, y);
      bytes.insert(bytes.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)});
    }
  }
  return bytes;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, file) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

TEST_F(ImagePixelsTest, PictureFilesLoadWithBlackTransparentPlainAndFromAnArchive) {
  const int w = 23;
  const int h = 14;
  struct Picture {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Picture> files = {
      {"keyed.bmp", SpeckledBmp(w, h)}, {"keyed.png", SpeckledPng(w, h)}, {"keyed.tga", SpeckledTga(w, h)}};
  std::vector<GlaSourceEntry> entries;
  for (const Picture& f : files) {
    WriteFile(folder_->file(f.name), f.bytes);
    GlaSourceEntry entry;
    entry.path = f.name;
    entry.data = f.bytes;
    entries.push_back(entry);
  }
  GlaWriteOptions options;
  options.pack = true;
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(BuildGlaArchive(entries, options, &archive, &error)) << error;
  WriteFile(folder_->file("PACK.GLA"), archive);
  const int grey = ImageFromPicture(graphics_test::SolidPicture(w, h, 0xFF808080u));
  ASSERT_GE(grey, 0);

  for (const Picture& f : files) {
    const std::string path = folder_->file(f.name);
    const int image = LoadImageFile(path.c_str(), 0);
    ASSERT_GE(image, 0) << f.name;
    PixelImage decoded = {};
    ASSERT_EQ(0, LoadPixelImage(path.c_str(), nullptr, 0, 0, &decoded, 0)) << f.name;
    const Pixels want = graphics_test::PixelsOf(decoded);
    ReleasePixelImage(&decoded);
    const Pixels read = ReadImage(image);
    ASSERT_EQ(w, read.width) << f.name;
    ASSERT_EQ(h, read.height) << f.name;
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (read.rgb(x, y) == want.rgb(x, y) && want.rgb(x, y) == (Speckled(x, y) & 0xFFFFFF)) continue;
        if (++wrong <= 5) {
          ADD_FAILURE() << f.name << " at " << x << "," << y << ": " << Hex(Speckled(x, y)) << " decoded "
                        << Hex(want.at(x, y)) << " read " << Hex(read.at(x, y));
        }
      }
    }
    // Drawn with the colour key over grey: black, and only black, lets the grey show.
    ASSERT_EQ(0, DrawImage(0, 0, grey, 0));
    ASSERT_EQ(0, DrawImage(0, 0, image, 1));
    const Pixels shown = graphics_test::ReadScreen(0, 0, w, h);
    ASSERT_EQ(w, shown.width);
    for (int y = 0; y < h && wrong < 5; ++y) {
      for (int x = 0; x < w && wrong < 5; ++x) {
        const uint32_t c = Speckled(x, y) & 0xFFFFFF;
        const uint32_t expected = c == 0 ? 0x808080u : c;
        if (shown.rgb(x, y) == expected) continue;
        ADD_FAILURE() << f.name << " drawn keyed at " << x << "," << y << ": " << Hex(expected) << " shown "
                      << Hex(shown.rgb(x, y));
        ++wrong;
      }
    }
    // The same file inside the archive, which stands for the folder of its name.
    const int packed = LoadImageFile(folder_->file(std::string("PACK\\") + f.name).c_str(), 0);
    ASSERT_GE(packed, 0) << f.name;
    EXPECT_EQ(read.argb, ReadImage(packed).argb) << f.name << " from the archive";
    DeleteHandle(packed);
    DeleteHandle(image);
  }
  DeleteHandle(grey);

  // With asynchronous loading on, a loading worker fills the image with the same pixels,
  // and a job whose file is missing ends its handle.
  const std::string missing = folder_->file("missing.png");
  const std::string bmp = folder_->file("keyed.bmp");
  SetAsyncLoadOn(1);
  const int loaded = LoadImageFile(bmp.c_str(), 0);
  const int lost = LoadImageFile(missing.c_str(), 0);
  SetAsyncLoadOn(0);
  ASSERT_GE(loaded, 0);
  ASSERT_GE(lost, 0);
  // Its textures are made on this thread, so the job cannot have ended yet.
  EXPECT_EQ(1, HandleIsLoading(loaded));
  EXPECT_EQ(-1, DrawImage(0, 0, loaded, 1));
  const DWORD deadline = GetTickCount() + 20000;
  while ((HandleIsLoading(loaded) == 1 || HandleIsLoading(lost) == 1) && GetTickCount() < deadline) {
    ServeMainThreadRequests();
    Sleep(1);
  }
  EXPECT_EQ(0, HandleIsLoading(loaded));
  EXPECT_EQ(-1, HandleIsLoading(lost));
  const int atOnce = LoadImageFile(bmp.c_str(), 0);
  ASSERT_GE(atOnce, 0);
  const Pixels fromJob = ReadImage(loaded);
  EXPECT_EQ(w, fromJob.width);
  EXPECT_EQ(ReadImage(atOnce).argb, fromJob.argb);
  DeleteHandle(atOnce);
  DeleteHandle(loaded);

  EXPECT_EQ(-1, LoadImageFile(missing.c_str(), 0));
  char full[kFullPathCapacity];
  ASSERT_EQ(0, ToFullPath(missing.c_str(), full, sizeof full, nullptr));
  EXPECT_TRUE(engine_test::Contains(engine_test::LogLinesOf(folder_->file("Log.txt")),
                                    std::string("画像ファイル ") + full + " がありません"))
      << full;
}

}  // namespace
