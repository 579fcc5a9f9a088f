// The frame as the display shows it: a pattern drawn, presented and captured from the X
// display through the screen's DC, compared with the pattern scaled as the present
// scales it: a 640 x 480 screen in a window of 1.5 times its size, and the 320 x 240
// screen shown doubled. The front screen shows itself on its timer without a present and
// stops once the back screen is the render screen again. With hardware rendering off the
// same scenes reach the window through GDI and look as the device's did.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/log.h"
#include "engine/core/system/screen_settings.h"
#include "engine/core/system/win32/window_state.h"
#include "engine/graphics/device/direct3d_calls.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/images/image_load.h"
#include "engine/graphics/present.h"
#include "tests/graphics/image_test_support.h"
#include "tests/graphics/win32/graphics_start_wait.h"
#include "tests/library/win32/engine_test_support.h"

namespace {

using graphics_test::Hex;
using graphics_test::MakePicture;
using graphics_test::Pixels;

// How far a shown pixel may be from the drawn one, as in the drawing tests.
const int kTolerance = 3;
const int kBlock = 8;
const int kRedrawPeriodMs = 32;

// Blocks of 8 x 8 pixels, each of its own colour, never black.
uint32_t BlockColour(int x, int y, int salt) {
  const int bx = x / kBlock;
  const int by = y / kBlock;
  return 0xFF000000u | static_cast<uint32_t>((bx * 37 + salt * 90 + 16) & 0xFF) << 16 |
         static_cast<uint32_t>((by * 29 + salt * 50 + 32) & 0xFF) << 8 |
         static_cast<uint32_t>((bx * by * 13 + bx * 5 + salt * 70 + 64) & 0xFF) | 0x010101u;
}

// The device's presents, timed.
std::vector<std::chrono::steady_clock::time_point> g_presents;
Direct3DCalls g_countingCalls;
int32_t CountingPresent(void* device, const DeviceRect* source, const DeviceRect* destination) {
  g_presents.push_back(std::chrono::steady_clock::now());
  return GetPlatformDirect3DCalls()->present(device, source, destination);
}

// A rectangle of the X display.
Pixels CaptureScreen(POINT origin, int width, int height) {
  Pixels p;
  p.width = width;
  p.height = height;
  p.argb.resize(static_cast<size_t>(p.width) * p.height);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = p.width;
  info.bmiHeader.biHeight = -p.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, p.width, p.height, screen, origin.x, origin.y, SRCCOPY);
  GdiFlush();
  std::memcpy(p.argb.data(), bits, p.argb.size() * 4);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return p;
}

// The window's client area as the X display shows it.
Pixels CaptureClient() {
  RECT client = {};
  GetClientRect(GetMainWindow(), &client);
  POINT origin = {0, 0};
  ClientToScreen(GetMainWindow(), &origin);
  return CaptureScreen(origin, client.right, client.bottom);
}

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message != WM_QUIT) DispatchMessageA(&message);
  }
}

// The pattern as a window of (scale x the screen) shows it. A window pixel is checked
// where everything a filter may mix into it, three quarters of a source pixel around its
// centre, lies in one block; the edges between blocks may blend.
struct Expected {
  int width = 0;
  int height = 0;
  std::vector<int64_t> rgb;  // -1: not checked
};

Expected ScaledPattern(int screenWidth, int screenHeight, double scale, int salt) {
  Expected e;
  e.width = static_cast<int>(screenWidth * scale);
  e.height = static_cast<int>(screenHeight * scale);
  e.rgb.assign(static_cast<size_t>(e.width) * e.height, -1);
  auto span = [&](int at, int limit, int* first, int* last) {
    const double centre = (at + 0.5) / scale;
    // At the picture's edges a filter may also reach what lies outside it.
    if (centre - 0.75 < 0 || centre + 0.75 > limit) return false;
    *first = static_cast<int>(centre - 0.75);
    *last = static_cast<int>(centre + 0.75);
    return *first / kBlock == *last / kBlock;
  };
  for (int y = 0; y < e.height; ++y) {
    int y0 = 0;
    int y1 = 0;
    if (!span(y, screenHeight, &y0, &y1)) continue;
    for (int x = 0; x < e.width; ++x) {
      int x0 = 0;
      int x1 = 0;
      if (!span(x, screenWidth, &x0, &x1)) continue;
      e.rgb[static_cast<size_t>(y) * e.width + x] = BlockColour(x0, y0, salt) & 0xFFFFFF;
    }
  }
  return e;
}

// The pixels further from the expectation than the tolerance; the first few reported
// when report is set.
int CountWrong(const Pixels& shown, const Expected& e, bool report) {
  if (shown.width != e.width || shown.height != e.height) {
    if (report) {
      ADD_FAILURE() << "shown " << shown.width << "x" << shown.height << ", want " << e.width << "x" << e.height;
    }
    return e.width * e.height;
  }
  int wrong = 0;
  for (int y = 0; y < e.height; ++y) {
    for (int x = 0; x < e.width; ++x) {
      const int64_t want = e.rgb[static_cast<size_t>(y) * e.width + x];
      if (want < 0) continue;
      if (graphics_test::ChannelDistance(static_cast<uint32_t>(want), shown.rgb(x, y)) <= kTolerance) continue;
      ++wrong;
      if (report && wrong <= 8) {
        ADD_FAILURE() << "at " << x << "," << y << ": " << Hex(static_cast<uint32_t>(want)) << " shown "
                      << Hex(shown.rgb(x, y));
      }
    }
  }
  return wrong;
}

int Checked(const Expected& e) {
  int n = 0;
  for (int64_t v : e.rgb) n += v >= 0 ? 1 : 0;
  return n;
}

// Waits (with a generous limit) until the display shows the expectation, presenting
// again each time when present is set; the last capture.
Pixels WaitUntilShown(const Expected& e, bool present) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  Pixels shown;
  do {
    if (present) {
      EXPECT_EQ(0, PresentScreen());
    }
    Pump();
    shown = CaptureClient();
    if (CountWrong(shown, e, false) == 0) return shown;
    Sleep(10);
  } while (std::chrono::steady_clock::now() < deadline);
  return shown;
}

// The pattern drawn over the whole render screen as one image.
void DrawPattern(int width, int height, int salt) {
  PixelImage picture = MakePicture(
      width, height, [salt](int x, int y) { return BlockColour(x, y, salt); }, false);
  const int image = LoadImageFromPixelImage(&picture);
  ReleasePixelImage(&picture);
  ASSERT_GE(image, 0);
  EXPECT_EQ(0, ClearRenderScreen(nullptr));
  EXPECT_EQ(0, DrawImage(0, 0, image, 0));
  DeleteHandle(image);
}

struct Mode {
  const char* name;
  int width;  // the picture the game draws and the window shows
  int height;
  int lowResolution;
  double scale;
  int windowWidth;
  int windowHeight;
};
const Mode kStretched = {"stretched", 640, 480, 0, 1.5, 960, 720};
const Mode kDoubled = {"doubled", 320, 240, 1, 1.0, 640, 480};

class PresentDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_countingCalls = *GetPlatformDirect3DCalls();
    g_countingCalls.present = CountingPresent;
    SetDirect3DCalls(&g_countingCalls);
  }
  static void TearDownTestSuite() { SetDirect3DCalls(nullptr); }

  void Start(const Mode& mode, bool hardware) {
    previousFolder_ = engine_test::CurrentFolder();
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.path().c_str()));
    SetLogFolder("");
    g_Window.scaleX = mode.scale;
    g_Window.scaleY = mode.scale;
    SetLowResolutionMode(mode.lowResolution);
    // The main screen of the doubled mode is 640 x 480; the game draws on 320 x 240.
    engine_test::MakeSettings(engine_test::ProcessTitle("zv表示テスト"), mode.lowResolution ? 640 : mode.width,
                              mode.lowResolution ? 480 : mode.height, 32);
    EnableHardwareRendering(hardware ? 1 : 0);
    ASSERT_EQ(0, EngineStartup());
    started_ = true;
    // The presents are timed below: what the start leaves for its first frames is done first.
    ASSERT_TRUE(graphics_test::FinishGraphicsStartByPresenting());
    ASSERT_EQ(hardware ? 1 : 0, IsHardwarePath());
    ASSERT_EQ(0, SetRenderScreen(kScreenBack));
    // The doubled mode draws into the top-left quarter of a 640 x 480 screen.
    int width = 0;
    int height = 0;
    GetRenderScreenSize(&width, &height);
    ASSERT_EQ(mode.lowResolution ? 640 : mode.width, width);
    ASSERT_EQ(mode.lowResolution ? 480 : mode.height, height);
    GetLogicalScreenSize(&width, &height);
    ASSERT_EQ(mode.width, width);
    ASSERT_EQ(mode.height, height);
    RECT client = {};
    GetClientRect(GetMainWindow(), &client);
    ASSERT_EQ(mode.windowWidth, client.right);
    ASSERT_EQ(mode.windowHeight, client.bottom);
  }
  void TearDown() override {
    if (HasFailure()) {
      for (const std::string& line : engine_test::LogLinesOf(folder_.file("Log.txt"))) {
        std::printf("log: %s\n", line.c_str());
      }
    }
    if (started_) EngineShutdown();
    Pump();
    g_Window.scaleX = 1;
    g_Window.scaleY = 1;
    SetLowResolutionMode(0);
    EnableHardwareRendering(1);
    SetLogFolder("");
    SetCurrentDirectoryA(previousFolder_.c_str());
  }

  // Draws the pattern, presents and captures; compares it with the pattern scaled as the
  // window shows it, keeps the capture to look at and returns it.
  Pixels PresentPattern(const Mode& mode, const char* path) {
    DrawPattern(mode.width, mode.height, 0);
    const Expected e = ScaledPattern(mode.width, mode.height, mode.windowWidth / static_cast<double>(mode.width), 0);
    // Most of the window is inside blocks and so checked exactly.
    EXPECT_GT(Checked(e), e.width * e.height / 2);
    const Pixels shown = WaitUntilShown(e, true);
    EXPECT_EQ(0, CountWrong(shown, e, true)) << mode.name << " on the " << path << " path";
    graphics_test::SavePng(shown, std::string(ZV_TEST_ARTEFACT_DIR) + "/present_" + mode.name + "_" + path + ".png");
    return shown;
  }

  core_test::TempDir folder_;
  std::string previousFolder_;
  bool started_ = false;
  // The device's captures, which the GDI present must match.
  static inline Pixels hardwareStretched_;
  static inline Pixels hardwareDoubled_;
};

TEST_F(PresentDisplayTest, AStretchedScreenFillsTheWindowAndTheFrontScreenShowsItselfOnItsTimer) {
  Start(kStretched, true);
  hardwareStretched_ = PresentPattern(kStretched, "device");

  // The front screen: drawn, not presented, shown by the timer within two of its periods.
  ASSERT_EQ(0, SetRenderScreen(kScreenFront));
  DrawPattern(kStretched.width, kStretched.height, 1);
  const Expected front = ScaledPattern(kStretched.width, kStretched.height, kStretched.scale, 1);
  g_presents.clear();
  const auto drawn = std::chrono::steady_clock::now();
  const Pixels shown = WaitUntilShown(front, false);
  EXPECT_EQ(0, CountWrong(shown, front, true));
  const auto deadline = drawn + std::chrono::seconds(5);
  while (g_presents.size() < 8 && std::chrono::steady_clock::now() < deadline) {
    Pump();
    Sleep(2);
  }
  ASSERT_GE(g_presents.size(), 8u);
  std::vector<double> gaps;
  gaps.push_back(std::chrono::duration<double, std::milli>(g_presents[0] - drawn).count());
  for (size_t i = 1; i < g_presents.size(); ++i) {
    gaps.push_back(std::chrono::duration<double, std::milli>(g_presents[i] - g_presents[i - 1]).count());
  }
  std::sort(gaps.begin(), gaps.end());
  // A timer period is 32 ms; a busy machine may delay a tick, not most of them.
  EXPECT_LE(gaps[gaps.size() / 2], 2.0 * kRedrawPeriodMs);

  // Back on the back screen the timer stops: what is drawn now is not shown without a
  // present.
  ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  DrawPattern(kStretched.width, kStretched.height, 2);
  Pump();
  const size_t presents = g_presents.size();
  const auto quiet = std::chrono::steady_clock::now() + std::chrono::milliseconds(8 * kRedrawPeriodMs);
  while (std::chrono::steady_clock::now() < quiet) {
    Pump();
    Sleep(2);
  }
  EXPECT_EQ(presents, g_presents.size());
  EXPECT_EQ(0, CountWrong(CaptureClient(), front, true));
  // A present shows it.
  const Expected back = ScaledPattern(kStretched.width, kStretched.height, kStretched.scale, 2);
  EXPECT_EQ(0, CountWrong(WaitUntilShown(back, true), back, true));
}

TEST_F(PresentDisplayTest, TheLowResolutionScreenIsShownDoubled) {
  Start(kDoubled, true);
  EXPECT_EQ(1, IsShownDoubled());
  hardwareDoubled_ = PresentPattern(kDoubled, "device");

  // Made a layered window, it is shown by handing it the whole screen, not by a present.
  HWND window = GetMainWindow();
  const LONG style = GetWindowLongA(window, GWL_EXSTYLE);
  SetWindowLongA(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
  DrawPattern(640, 480, 3);
  const Expected layered = ScaledPattern(640, 480, 1.0, 3);
  g_presents.clear();
  Pixels shown;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    EXPECT_EQ(0, PresentBackBuffer(nullptr));
    Pump();
    RECT frame = {};
    GetWindowRect(window, &frame);
    shown = CaptureScreen(POINT{frame.left, frame.top}, 640, 480);
    if (CountWrong(shown, layered, false) == 0) break;
    Sleep(10);
  } while (std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(0, CountWrong(shown, layered, true));
  EXPECT_TRUE(g_presents.empty());
  graphics_test::SavePng(shown, std::string(ZV_TEST_ARTEFACT_DIR) + "/present_layered_device.png");
  SetWindowLongA(window, GWL_EXSTYLE, style);
}

// GDI stretches by picking pixels where the device filters, so the two may differ where
// blocks meet; everywhere else they show the same colours.
void ExpectSameInsideBlocks(const Pixels& gdi, const Pixels& device, const Mode& mode) {
  ASSERT_EQ(device.width, gdi.width) << "the device's capture is missing";
  ASSERT_EQ(device.height, gdi.height);
  const Expected e = ScaledPattern(mode.width, mode.height, mode.windowWidth / static_cast<double>(mode.width), 0);
  int wrong = 0;
  for (int y = 0; y < gdi.height; ++y) {
    for (int x = 0; x < gdi.width; ++x) {
      if (e.rgb[static_cast<size_t>(y) * e.width + x] < 0) continue;
      if (graphics_test::ChannelDistance(gdi.rgb(x, y), device.rgb(x, y)) <= kTolerance) continue;
      if (++wrong <= 8) {
        ADD_FAILURE() << mode.name << " at " << x << "," << y << ": device " << Hex(device.rgb(x, y)) << " GDI "
                      << Hex(gdi.rgb(x, y));
      }
    }
  }
  EXPECT_EQ(0, wrong);
}

TEST_F(PresentDisplayTest, WithoutHardwareRenderingTheSameScenesAreShownThroughGdi) {
  Start(kStretched, false);
  const Pixels stretched = PresentPattern(kStretched, "gdi");
  ExpectSameInsideBlocks(stretched, hardwareStretched_, kStretched);
  EngineShutdown();
  started_ = false;
  Pump();
  g_Window.scaleX = 1;
  g_Window.scaleY = 1;
  SetCurrentDirectoryA(previousFolder_.c_str());

  Start(kDoubled, false);
  EXPECT_EQ(1, IsShownDoubled());
  const Pixels doubled = PresentPattern(kDoubled, "gdi");
  ExpectSameInsideBlocks(doubled, hardwareDoubled_, kDoubled);
}

}  // namespace
