// A lost device on Wine's Direct3D, through the whole library: a present that fails and
// a device that then reports itself not reset make the next present rebuild everything;
// every image (from a file, cut from it, from a file image in memory, from pixels) reads
// back as before, a font draws the same text, the draw area, the camera and the render
// screen are as they were, the log tells the restore, and the file was read once for
// the two images cut from it. The screen copies into images run on the same device.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/core/files/full_path.h"
#include "engine/core/files/stream_functions.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/screen_copy.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/images/image_sub.h"
#include "engine/graphics/scene3d/camera.h"
#include "engine/graphics/state/direct3d_values.h"
#include "engine/media/font/font.h"
#include "tests/graphics/image_test_support.h"
#include "tests/library/win32/engine_test_support.h"
#include "tests/media/image_fixtures.h"

namespace {

using graphics_test::Hex;
using graphics_test::MakePicture;
using graphics_test::Pixels;
using graphics_test::ReadImage;
using graphics_test::ReadScreen;

uint32_t SurfaceColour(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(0x20 + 7 * x) << 16 | static_cast<uint32_t>(0x30 + 9 * y) << 8 |
         static_cast<uint32_t>(0xF0 - 5 * x - 3 * y);
}
uint32_t Other(int x, int y) { return SurfaceColour(y + 3, x + 1) ^ 0x00404040u; }

std::vector<uint8_t> SurfaceBmp24(int width, int height, uint32_t (*colour)(int, int)) {
  return fixtures::MakeBmp(width, height, 24, 0, {}, fixtures::BmpRows(width, height, 24, false, [&](int x, int y) {
                             return colour(x, y) & 0xFFFFFFu;
                           }));
}

// Opens through the file-function table, by name.
std::map<std::string, int> g_deviceOpens;
StreamFunctions g_deviceFiles;
FileValue CountingDeviceOpen(const char* path, int cacheFlag, int blockFlag, int asyncFlag) {
  ++g_deviceOpens[path];
  return GetArchiveStreamFunctions()->open(path, cacheFlag, blockFlag, asyncFlag);
}

// Wine's Direct3D with a switch: the next present fails as lost, and the cooperative
// level then reports a device that can be reset.
Direct3DCalls g_switched;
int g_losePresent = 0;
int g_reportNotReset = 0;
int32_t SwitchedPresent(void* device, const DeviceRect* source, const DeviceRect* destination) {
  if (g_losePresent) {
    g_losePresent = 0;
    return kD3DErrDeviceLost;
  }
  return GetPlatformDirect3DCalls()->present(device, source, destination);
}
int32_t SwitchedCooperativeLevel(void* device) {
  if (g_reportNotReset) {
    g_reportNotReset = 0;
    return kD3DErrDeviceNotReset;
  }
  return GetPlatformDirect3DCalls()->testCooperativeLevel(device);
}

class RestoreDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new core_test::TempDir();
    previousFolder_ = engine_test::CurrentFolder();
    ASSERT_TRUE(SetCurrentDirectoryA(folder_->path().c_str()));
    SetLogFolder("");
    g_switched = *GetPlatformDirect3DCalls();
    g_switched.present = SwitchedPresent;
    g_switched.testCooperativeLevel = SwitchedCooperativeLevel;
    SetDirect3DCalls(&g_switched);
    engine_test::MakeSettings(engine_test::ProcessTitle("zv復帰テスト"), 320, 240, 32);
    ASSERT_EQ(0, EngineStartup());
    ASSERT_EQ(1, IsHardwarePath());
  }
  static void TearDownTestSuite() {
    EngineShutdown();
    engine_test::DrainMessagesButQuit();
    SetDirect3DCalls(nullptr);
    SetStreamFunctions(nullptr);
    SetLogFolder("");
    SetCurrentDirectoryA(previousFolder_.c_str());
    delete folder_;
  }
  void SetUp() override { ASSERT_EQ(0, SetRenderScreen(kScreenBack)); }
  void TearDown() override {
    if (HasFailure()) {
      for (const std::string& line : engine_test::LogLinesOf(folder_->file("Log.txt"))) {
        std::printf("log: %s\n", line.c_str());
      }
    }
    SetRenderScreen(kScreenBack);
    ResetDraw2DSettings();
  }
  static std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = folder_->file(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(nullptr, file);
    if (file != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
    return path;
  }
  // The text drawn on a black back screen, read back.
  static Pixels DrawText(int font) {
    EXPECT_EQ(0, SetRenderScreen(kScreenBack));
    ClearRenderScreen(nullptr);
    EXPECT_EQ(0, DrawTextWithFont(4, 4, "復帰 Restore", 0xFFFFFF, font, 0, 0));
    return ReadScreen(0, 0, 160, 40);
  }

  static inline core_test::TempDir* folder_ = nullptr;
  static inline std::string previousFolder_;
};

TEST_F(RestoreDeviceTest, ALostDeviceComesBackWithEveryHandleAndItsPixels) {
  g_deviceFiles = *GetArchiveStreamFunctions();
  g_deviceFiles.open = CountingDeviceOpen;
  SetStreamFunctions(&g_deviceFiles);
  const std::string sheetPath = Write("sheet.bmp", SurfaceBmp24(40, 24, SurfaceColour));
  const int sheet = LoadImageFile(sheetPath.c_str(), 0);
  ASSERT_GE(sheet, 0);
  const int left = CreateSubImage(0, 0, 20, 24, sheet);
  const int right = CreateSubImage(20, 4, 20, 16, sheet);
  const std::vector<uint8_t> bytes = SurfaceBmp24(17, 9, Other);
  const int memory = LoadImageFromMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0, 0, 0);
  PixelImage picture = MakePicture(
      13, 11, [](int x, int y) { return SurfaceColour(x + 9, y + 2); }, false);
  const int pixels = LoadImageFromPixelImage(&picture);
  ReleasePixelImage(&picture);
  const int font = CreateFontToHandle(nullptr, 24, -1, -1, -1, -1, 0, -1);
  const int target = CreateBlankImage(64, 64, 0);
  for (int image : {left, right, memory, pixels, font, target}) ASSERT_GE(image, 0);
  const int images[] = {sheet, left, right, memory, pixels};
  std::vector<Pixels> before;
  for (int image : images) before.push_back(ReadImage(image));
  ASSERT_EQ(40, before[0].width);
  const Pixels textBefore = DrawText(font);
  // Something was drawn at all.
  int lit = 0;
  for (uint32_t v : textBefore.argb) lit += (v & 0xFFFFFF) != 0 ? 1 : 0;
  ASSERT_GT(lit, 20);

  // Drawing into the render-target image with its own draw area and camera.
  ASSERT_EQ(0, SetRenderScreen(target));
  ASSERT_EQ(0, SetClipRect(3, 5, 50, 60));
  SetCameraLookAt(Vector3{10, 20, -90}, Vector3{10, 20, 0}, Vector3{0, 1, 0});
  const DrawSettings settings = Graphics().draw;
  const int fontsBefore = GetHandleTypeRecord(kHandleTypeFont)->liveCount;

  char full[kFullPathCapacity];
  ASSERT_EQ(0, ToFullPath(sheetPath.c_str(), full, sizeof full, nullptr));
  g_deviceOpens.clear();
  g_losePresent = 1;
  EXPECT_EQ(0, PresentScreen());  // lost: logged, not passed on
  g_reportNotReset = 1;
  EXPECT_EQ(0, PresentScreen());  // rebuilt here
  ASSERT_EQ(0, g_reportNotReset);
  ASSERT_EQ(1, IsHardwarePath());

  // The screen, the draw area and the camera as they were.
  EXPECT_EQ(target, GetRenderScreen());
  EXPECT_EQ(0, std::memcmp(settings.drawArea, Graphics().draw.drawArea, sizeof settings.drawArea));
  EXPECT_EQ(0, std::memcmp(&settings.view, &Graphics().draw.view, sizeof settings.view));
  EXPECT_EQ(0, std::memcmp(&settings.projection, &Graphics().draw.projection, sizeof settings.projection));
  EXPECT_EQ(0, std::memcmp(&settings.camera.eye, &Graphics().draw.camera.eye, sizeof settings.camera.eye));
  // Every image under its handle with the pixels it had.
  for (size_t i = 0; i < before.size(); ++i) {
    const Pixels after = ReadImage(images[i]);
    ASSERT_EQ(before[i].width, after.width) << i;
    int wrong = 0;
    for (size_t p = 0; p < after.argb.size() && wrong < 3; ++p) {
      if (after.argb[p] != before[i].argb[p]) {
        ADD_FAILURE() << "image " << i << " pixel " << p << ": " << Hex(before[i].argb[p]) << " now "
                      << Hex(after.argb[p]);
        ++wrong;
      }
    }
  }
  // The sheet and its two cuts cost one read of the file.
  EXPECT_EQ(1, g_deviceOpens[full]);
  EXPECT_EQ(fontsBefore, GetHandleTypeRecord(kHandleTypeFont)->liveCount);
  EXPECT_EQ(1, IsFontHandleValid(font));
  EXPECT_EQ(textBefore.argb, DrawText(font).argb);
  // The render-target image can still be drawn into and read.
  ASSERT_EQ(0, SetRenderScreen(target));
  ClearRenderScreen(nullptr);
  ASSERT_EQ(0, DrawImage(0, 0, pixels, 0));
  const Pixels drawn = ReadScreen(0, 0, 13, 11);
  ASSERT_EQ(13, drawn.width);
  EXPECT_EQ(SurfaceColour(9, 2) & 0xFFFFFF, drawn.rgb(0, 0));
  EXPECT_EQ(SurfaceColour(21, 12) & 0xFFFFFF, drawn.rgb(12, 10));

  engine_test::ExpectInOrder(
      engine_test::LogLinesOf(folder_->file("Log.txt")),
      {"画面の表示に失敗しました (0x88760868)", "デバイスが失われていたため、グラフィックを再構築します (0x88760869)",
       "グラフィックを復帰します", "グラフィックの復帰が完了しました"});
  SetStreamFunctions(nullptr);
  for (int image : {sheet, left, right, memory, pixels, target}) DeleteHandle(image);
  DeleteFontHandle(font);
}

TEST_F(RestoreDeviceTest, TheScreenIsCopiedIntoRenderTargetsAndPlainImages) {
  PixelImage picture = MakePicture(30, 20, SurfaceColour, false);
  const int source = LoadImageFromPixelImage(&picture);
  ReleasePixelImage(&picture);
  ASSERT_GE(source, 0);
  ClearRenderScreen(nullptr);
  ASSERT_EQ(0, DrawImage(10, 6, source, 0));
  const int target = CreateBlankImage(30, 20, 0);
  PixelImage blank = MakePicture(
      40, 30, [](int, int) { return 0xFF102030u; }, false);
  const int plain = LoadImageFromPixelImage(&blank);
  ReleasePixelImage(&blank);
  ASSERT_GE(target, 0);
  ASSERT_GE(plain, 0);

  ASSERT_EQ(0, GrabScreenToImage(10, 6, 40, 26, target));
  ASSERT_EQ(0, CopyScreenToImage(kScreenBack, 10, 6, 40, 26, 5, 4, plain));
  const Pixels grabbed = ReadImage(target);
  const Pixels copied = ReadImage(plain);
  ASSERT_EQ(30, grabbed.width);
  ASSERT_EQ(40, copied.width);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 5 && x < 35 && y >= 4 && y < 24;
      const uint32_t want = inside ? SurfaceColour(x - 5, y - 4) & 0xFFFFFF : 0x102030u;
      ASSERT_EQ(Hex(want), Hex(copied.rgb(x, y))) << x << "," << y;
    }
  }
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ(Hex(SurfaceColour(x, y) & 0xFFFFFF), Hex(grabbed.rgb(x, y))) << x << "," << y;
  }
  // One pixel off in size, or reaching past the screen: refused.
  EXPECT_EQ(-1, GrabScreenToImage(10, 6, 41, 26, target));
  EXPECT_EQ(-1, CopyScreenToImage(kScreenBack, 300, 0, 321, 10, 0, 0, plain));
  for (int image : {source, target, plain}) DeleteHandle(image);
}

}  // namespace
