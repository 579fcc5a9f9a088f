#include "engine/graphics/present.h"
#include "engine/graphics/render_screen_selection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/device/present_calls.h"
#include "engine/graphics/draw2d/draw_2d_settings.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/draw2d/software_screen.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "tests/graphics/graphics_start_fixture.h"

namespace {

using graphics_test::GraphicsStartFixture;

// The window as presenting sees it, and what it was asked to do.
struct FakeWindow {
  double scaleX = 1.0;
  double scaleY = 1.0;
  int minimised = 0;
  int active = 1;
  std::vector<ScreenBitmap> bitmaps;
  std::vector<BitmapCopy> copies;
  std::vector<uint32_t> firstPixels;
  void (*timer)() = nullptr;
  int timerStarts = 0;
  int layered = 0;
  int layeredResult = 0;
  // Each layered present: the picture's size and its first pixel.
  std::vector<PixelImage> layeredFrames;
  std::vector<uint32_t> layeredFirstPixels;
};
FakeWindow* g_window = nullptr;

const PresentCalls kFakeCalls = {
    [](double* h, double* v) {
      *h = g_window->scaleX;
      *v = g_window->scaleY;
    },
    []() { return g_window->minimised; },
    []() { return g_window->active; },
    []() { return 0; },
    [](const ScreenBitmap* bitmap, const BitmapCopy* copy) {
      g_window->bitmaps.push_back(*bitmap);
      g_window->copies.push_back(*copy);
      g_window->firstPixels.push_back(bitmap->bitCount == 32 ? *static_cast<const uint32_t*>(bitmap->bits)
                                                             : *static_cast<const uint16_t*>(bitmap->bits));
      return 0;
    },
    [](void (*proc)()) {
      g_window->timer = proc;
      ++g_window->timerStarts;
    },
    []() { g_window->timer = nullptr; },
    []() { return g_window->layered; },
    [](const PixelImage* screen) {
      g_window->layeredFrames.push_back(*screen);
      uint32_t first = 0;
      std::memcpy(&first, screen->pixels, screen->format.pixelBytes);
      g_window->layeredFirstPixels.push_back(first);
      return g_window->layeredResult;
    },
};

class PresentTest : public GraphicsStartFixture {
 protected:
  void SetUp() override {
    GraphicsStartFixture::SetUp();
    g_window = &window_;
    SetPresentCalls(&kFakeCalls);
  }
  void TearDown() override {
    GraphicsStartFixture::TearDown();
    SetPresentCalls(nullptr);
    g_window = nullptr;
  }
  std::vector<std::string> Presents() const {
    std::vector<std::string> found;
    for (const std::string& call : recorder_.calls) {
      if (call.compare(0, 8, "present(") == 0) found.push_back(call);
    }
    return found;
  }
  FakeWindow window_;
};

TEST_F(PresentTest, TheWindowedPresentFillsTheScaledClientAreaAndTheLowResolutionModeDoublesTheCorner) {
  struct Case {
    int width, height;
    double scale;
    int lowResolution;
    std::string present;
  };
  const Case cases[] = {
      {640, 480, 1.5, 0, "present({0,0,640,480},{0,0,960,720})"},
      {640, 480, 1.0, 0, "present({0,0,640,480},{0,0,640,480})"},
      {800, 600, 1.25, 0, "present({0,0,800,600},{0,0,1000,750})"},
      {640, 480, 1.0, 1, "present({0,0,320,240},{0,0,640,480})"},
  };
  for (const Case& c : cases) {
    StoreScreenMode(c.width, c.height, 16, 60);
    SetLowResolutionMode(c.lowResolution);
    window_.scaleX = window_.scaleY = c.scale;
    Start();
    recorder_.Clear();
    EXPECT_EQ(0, PresentScreen());
    EXPECT_EQ(std::vector<std::string>{c.present}, Presents()) << c.width << " " << c.scale;
    TerminateGraphics();
    SetLowResolutionMode(0);
  }
}

TEST_F(PresentTest, NothingIsPresentedBeforeStartUpWhileQuittingOrWhileMinimised) {
  StoreScreenMode(640, 480, 16, 60);
  ASSERT_EQ(0, InitializeGraphics());
  recorder_.Clear();
  EXPECT_EQ(-1, PresentScreen());  // the library has not started
  SetEngineStarted(1);
  SetQuittingFlag();
  EXPECT_EQ(-1, PresentScreen());
  ClearQuittingFlag();
  window_.minimised = 1;
  EXPECT_EQ(0, PresentScreen());
  EXPECT_EQ(0u, Presents().size());
  EXPECT_EQ(0, IsScreenFlipInProgress());
}

TEST_F(PresentTest, AFailedPresentIsLoggedAndTheNextPresentChecksTheDevice) {
  Start();
  recorder_.Clear();
  recorder_.scripted["present"].push_back(kD3DErrDeviceLost);
  EXPECT_EQ(0, PresentScreen());  // the caller is not troubled
  EXPECT_TRUE(Logged("画面の表示に失敗しました (0x88760868)"));
  // Still lost: nothing is shown and the check waits for the next present.
  recorder_.scripted["testCooperativeLevel"].push_back(kD3DErrDeviceLost);
  recorder_.Clear();
  PresentScreen();
  EXPECT_EQ(1, recorder_.CountPrefix("testCooperativeLevel("));
  EXPECT_EQ(0u, Presents().size());
  // It can be reset now: the graphics are restored and the frame shown.
  recorder_.scripted["testCooperativeLevel"].push_back(kD3DErrDeviceNotReset);
  recorder_.Clear();
  PresentScreen();
  EXPECT_EQ(1, recorder_.CountPrefix("testCooperativeLevel("));
  EXPECT_TRUE(Logged("デバイスが失われていたため、グラフィックを再構築します (0x88760869)"));
  // The new device's start, the rebuild's two presents of the cleared swap chain, the frame.
  EXPECT_EQ(3, recorder_.CountPrefix("present({"));
  // Recovered: no more checks.
  recorder_.Clear();
  PresentScreen();
  EXPECT_EQ(0, recorder_.CountPrefix("testCooperativeLevel("));
}

TEST_F(PresentTest, TheSoftwareScreenGoesToTheWindowAsABitfieldBitmapAtItsPitch) {
  struct Case {
    int width, height, bits;
    double scale;
    int lowResolution;
    int pitchPixels;
    BitmapCopy copy;
  };
  const Case cases[] = {
      {634, 480, 16, 1.0, 0, 640, {0, 0, 634, 480, 0, 0, 634, 480}},
      {634, 480, 32, 1.5, 0, 636, {0, 0, 634, 480, 0, 0, 951, 720}},
      {640, 480, 16, 1.0, 1, 640, {0, 0, 320, 240, 0, 0, 640, 480}},
  };
  for (const Case& c : cases) {
    StoreScreenMode(c.width, c.height, c.bits, 60);
    SetLowResolutionMode(c.lowResolution);
    EnableHardwareRendering(0);
    window_ = FakeWindow{};
    window_.scaleX = window_.scaleY = c.scale;
    Start();
    MEMIMG* screen = GetScreenMemImage();
    ASSERT_NE(nullptr, screen);
    FillMemImageRaw(screen, nullptr, c.bits == 16 ? 0xF800u : 0x00FF0000u);
    EXPECT_EQ(0, PresentScreen());
    ASSERT_EQ(1u, window_.bitmaps.size());
    const ScreenBitmap& b = window_.bitmaps[0];
    EXPECT_EQ(c.pitchPixels, b.width) << c.width << "x" << c.bits;
    EXPECT_EQ(c.height, b.height);
    EXPECT_EQ(c.bits, b.bitCount);
    EXPECT_EQ(c.bits == 16 ? 0xF800u : 0xFF0000u, b.redMask);
    EXPECT_EQ(c.bits == 16 ? 0x07E0u : 0x00FF00u, b.greenMask);
    EXPECT_EQ(c.bits == 16 ? 0x001Fu : 0x0000FFu, b.blueMask);
    EXPECT_EQ(c.bits == 16 ? 0xF800u : 0xFF0000u, window_.firstPixels[0] & (c.bits == 16 ? 0xFFFFu : 0xFFFFFFu));
    const BitmapCopy& got = window_.copies[0];
    EXPECT_EQ(c.copy.sourceWidth, got.sourceWidth);
    EXPECT_EQ(c.copy.sourceHeight, got.sourceHeight);
    EXPECT_EQ(c.copy.destWidth, got.destWidth);
    EXPECT_EQ(c.copy.destHeight, got.destHeight);
    TerminateGraphics();
    SetLowResolutionMode(0);
    EnableHardwareRendering(1);
  }
}

TEST_F(PresentTest, TheFrontScreenPresentsItselfOnTheTimerUntilAnotherScreenIsSelected) {
  Start();
  // Start-up leaves the front screen selected, with its timer running.
  ASSERT_EQ(kScreenFront, GetRenderScreen());
  ASSERT_NE(nullptr, window_.timer);
  recorder_.Clear();
  window_.timer();
  EXPECT_EQ(1u, Presents().size());
  ASSERT_NE(nullptr, window_.timer);  // set again
  // Inactive: the tick shows nothing but keeps the timer.
  window_.active = 0;
  window_.timer();
  EXPECT_EQ(1u, Presents().size());
  ASSERT_NE(nullptr, window_.timer);
  window_.active = 1;
  // The back screen: the next tick stops the timer without presenting.
  ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  window_.timer();
  EXPECT_EQ(1u, Presents().size());
  EXPECT_EQ(nullptr, window_.timer);
  // Selecting the front screen again restarts it.
  const int starts = window_.timerStarts;
  ASSERT_EQ(0, SetRenderScreen(kScreenFront));
  EXPECT_EQ(starts + 1, window_.timerStarts);
  EXPECT_NE(nullptr, window_.timer);
}

TEST_F(PresentTest, ALayeredWindowIsGivenTheBackScreensPixelsAndTheRenderScreenStaysAsItWas) {
  window_.layered = 1;
  Start();
  const int target = CreateBlankImage(64, 32, 0);
  ASSERT_GE(target, 0);
  ASSERT_EQ(0, SetRenderScreen(target));
  ASSERT_EQ(0, SetClipRect(5, 6, 20, 30));
  recorder_.lockPitch = 640 * 4;
  const uint32_t marker = 0x00123456u;
  std::memcpy(recorder_.lockMemory.data(), &marker, sizeof marker);
  recorder_.Clear();

  EXPECT_EQ(0, PresentBackBuffer(nullptr));
  ASSERT_EQ(1u, window_.layeredFrames.size());
  EXPECT_EQ(640, window_.layeredFrames[0].width);
  EXPECT_EQ(480, window_.layeredFrames[0].height);
  EXPECT_EQ(marker, window_.layeredFirstPixels[0] & 0xFFFFFFu);
  EXPECT_TRUE(Presents().empty()) << "nothing is presented into the window";
  // The screen, locked for the copy, is unlocked again.
  EXPECT_EQ(recorder_.CountPrefix("surfaceLockRect("), recorder_.CountPrefix("surfaceUnlockRect("));
  EXPECT_GE(recorder_.CountPrefix("surfaceLockRect("), 1);
  // The render screen and its draw area are those the game had.
  EXPECT_EQ(target, GetRenderScreen());
  const int expected[4] = {5, 6, 20, 30};
  EXPECT_EQ(0, std::memcmp(expected, Graphics().draw.requestedDrawArea, sizeof expected));

  // A window that cannot take the pixels fails the present.
  window_.layeredResult = -1;
  EXPECT_EQ(-1, PresentBackBuffer(nullptr));
  EXPECT_EQ(target, GetRenderScreen());
}

TEST_F(PresentTest, ALayeredWindowOnTheSoftwarePathGetsTheScreenInsteadOfAGdiCopy) {
  window_.layered = 1;
  StoreScreenMode(320, 200, 32, 60);
  EnableHardwareRendering(0);
  Start();
  MEMIMG* screen = GetScreenMemImage();
  ASSERT_NE(nullptr, screen);
  FillMemImageRaw(screen, nullptr, 0x00FF8000u);
  EXPECT_EQ(0, PresentBackBuffer(nullptr));
  EXPECT_TRUE(window_.bitmaps.empty());
  ASSERT_EQ(1u, window_.layeredFrames.size());
  EXPECT_EQ(320, window_.layeredFrames[0].width);
  EXPECT_EQ(200, window_.layeredFrames[0].height);
  EXPECT_EQ(0x00FF8000u, window_.layeredFirstPixels[0] & 0xFFFFFFu);
}

TEST_F(PresentTest, TheRedrawTimerDoesNotPresentALayeredWindow) {
  window_.layered = 1;
  Start();
  ASSERT_EQ(kScreenFront, GetRenderScreen());
  ASSERT_NE(nullptr, window_.timer);
  recorder_.Clear();
  window_.timer();
  EXPECT_TRUE(Presents().empty());
  EXPECT_TRUE(window_.layeredFrames.empty());
  EXPECT_EQ(nullptr, window_.timer);
}

}  // namespace
