#include "engine/core/system/screen_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/system/window_hooks.h"

namespace {

struct Size {
  int width;
  int height;
  bool operator==(const Size& other) const { return width == other.width && height == other.height; }
};

std::ostream& operator<<(std::ostream& out, const Size& size) { return out << size.width << "x" << size.height; }

Size Logical() {
  Size size = {0, 0};
  GetLogicalScreenSize(&size.width, &size.height);
  return size;
}

Size Shown() {
  Size size = {0, 0};
  GetShownScreenSize(&size.width, &size.height);
  return size;
}

// The sizes the fake display was asked about, and whether it has a mode of each.
std::vector<Size> g_asked;
bool g_displayHasMode = false;

int FakeHasDisplayMode(int width, int height) {
  g_asked.push_back(Size{width, height});
  return g_displayHasMode ? 1 : 0;
}

class ScreenSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    SetLowResolutionMode(0);
    SetDoubled320x240Mode(0);
    EnableHardwareRendering(1);
    StoreScreenMode(0, 0, 0, 0);
    SetWindowHooks(nullptr);
    g_asked.clear();
    g_displayHasMode = false;
  }
};

TEST_F(ScreenSettingsTest, Only320x240IsShownDoubledAndOnlyOnTheDoubledDisplay) {
  const struct {
    int lowResolution;
    int doubled;
    Size set;
    Size logical;
    Size shown;
  } cases[] = {
      {0, 0, {320, 240}, {320, 240}, {320, 240}},
      {0, 1, {320, 240}, {320, 240}, {640, 480}},
      {1, 0, {320, 240}, {320, 240}, {640, 480}},
      // A 640 x 480 main size is drawn at 320 x 240 on the doubled display.
      {1, 0, {640, 480}, {320, 240}, {640, 480}},
      {0, 1, {640, 480}, {320, 240}, {640, 480}},
      {0, 0, {640, 480}, {640, 480}, {640, 480}},
      {0, 1, {800, 600}, {800, 600}, {800, 600}},
      {1, 1, {320, 200}, {320, 200}, {320, 200}},
      {0, 0, {0, 0}, {640, 480}, {640, 480}},
  };
  for (const auto& c : cases) {
    SetLowResolutionMode(c.lowResolution);
    SetDoubled320x240Mode(c.doubled);
    StoreScreenMode(c.set.width, c.set.height, 16, 60);
    EXPECT_EQ(c.lowResolution || c.doubled, IsScreenShownDoubled());
    EXPECT_EQ(c.logical, Logical()) << "low " << c.lowResolution << " doubled " << c.doubled << " set " << c.set;
    EXPECT_EQ(c.shown, Shown()) << "low " << c.lowResolution << " doubled " << c.doubled << " set " << c.set;
  }
}

TEST_F(ScreenSettingsTest, StoredModeAndItsDefaults) {
  EXPECT_EQ(16, GetScreenColorDepth());
  EXPECT_EQ(0, GetScreenRefreshRate());
  StoreScreenMode(1024, 768, 32, 75);
  EXPECT_EQ((Size{1024, 768}), Logical());
  EXPECT_EQ(32, GetScreenColorDepth());
  EXPECT_EQ(75, GetScreenRefreshRate());
}

TEST_F(ScreenSettingsTest, FullScreenNeedsADisplayModeExceptFor320x240WithHardwareRendering) {
  const struct {
    Size set;
    bool hasMode;
    int hardware;
    int result;
    Size logical;
    int doubled;
  } cases[] = {
      {{800, 600}, true, 1, 0, {800, 600}, 0},  {{800, 600}, false, 1, -1, {800, 600}, 0},
      {{320, 240}, false, 1, 0, {320, 240}, 1}, {{320, 240}, false, 0, -1, {320, 240}, 0},
      {{320, 240}, true, 0, 0, {320, 240}, 1},
  };
  WindowHooks hooks = {};
  hooks.hasDisplayMode = FakeHasDisplayMode;
  for (const auto& c : cases) {
    Reset();
    SetWindowHooks(&hooks);
    EnableHardwareRendering(c.hardware);
    StoreScreenMode(c.set.width, c.set.height, 16, 60);
    g_displayHasMode = c.hasMode;
    EXPECT_EQ(c.result, PrepareFullScreenSize()) << c.set << " mode " << c.hasMode << " hardware " << c.hardware;
    EXPECT_EQ(std::vector<Size>{c.set}, g_asked) << "the display is asked about the drawing size";
    EXPECT_EQ(c.doubled, IsDoubled320x240Mode()) << c.set;
    EXPECT_EQ(c.logical, Logical()) << c.set;
    if (c.doubled) {
      EXPECT_EQ((Size{640, 480}), Shown());
    }
  }
}

TEST_F(ScreenSettingsTest, WithoutHooksNoDisplayModeIsKnown) {
  StoreScreenMode(800, 600, 16, 60);
  EXPECT_EQ(-1, PrepareFullScreenSize());
  StoreScreenMode(320, 240, 16, 60);
  EXPECT_EQ(0, PrepareFullScreenSize());
  EXPECT_EQ(1, IsDoubled320x240Mode());
}

}  // namespace
