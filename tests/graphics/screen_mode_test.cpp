#include "engine/graphics/screen_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/graphics/graphics_start_fixture.h"

namespace {

using graphics_test::GraphicsStartFixture;

class ScreenModeTest : public GraphicsStartFixture {
 protected:
  int CreatedDevices() { return recorder_.CountPrefix("createDevice("); }
  static std::vector<int> MainMode() {
    int width = 0;
    int height = 0;
    GetMainScreenSize(&width, &height);
    return {width, height, GetScreenColorDepth(), GetScreenRefreshRate()};
  }
};

TEST_F(ScreenModeTest, BeforeStartUpTheModeIsOnlyStored) {
  EXPECT_EQ(0, SetScreenMode(1024, 768, 32, 75));
  EXPECT_EQ(std::vector<int>({1024, 768, 32, 75}), MainMode());
  EXPECT_EQ(0, CreatedDevices());
  EXPECT_EQ(0, display_.pumps);
}

TEST_F(ScreenModeTest, BadArgumentsAreRefusedAtOnce) {
  Start();
  recorder_.Clear();
  for (const std::vector<int>& mode : std::vector<std::vector<int>>{
           {800, 600, 24, 60}, {0, 600, 16, 60}, {800, -1, 16, 60}, {800, 600, 0, 60}, {800, 600, 15, 60}}) {
    EXPECT_EQ(-1, SetScreenMode(mode[0], mode[1], mode[2], mode[3])) << mode[0] << "x" << mode[1] << " " << mode[2];
  }
  EXPECT_EQ(0, CreatedDevices());
  EXPECT_EQ(std::vector<int>({640, 480, 32, 60}), MainMode());
}

TEST_F(ScreenModeTest, AWindowedChangeMakesEverythingAgainInTheNewSize) {
  Start();
  const int light = AddDirectionalLight(0, 1, 0);
  const int shader = HandleAdd(kHandleTypeShader, -1);
  ASSERT_GE(shader, 0);
  EXPECT_EQ(0, SetScreenMode(800, 600, 32, 60));
  EXPECT_EQ(std::vector<int>({800, 600, 32, 60}), MainMode());
  EXPECT_EQ(1, recorder_.Count("createDevice(1,128,800x600,22,1)"));
  EXPECT_EQ(2, CreatedDevices());
  EXPECT_EQ(nullptr, LookupLight(light));
  EXPECT_EQ(nullptr, HandleLookup(shader));
  EXPECT_EQ(1, Graphics().lights.count);                     // the new default light
  EXPECT_NE(nullptr, GetHandleTypeRecord(kHandleTypeFont));  // the font manager started again
  EXPECT_EQ(1, display_.windowStyles);
  EXPECT_EQ(1, display_.pumps);
  EXPECT_EQ(kScreenFront, GetRenderScreen());
  EXPECT_FLOAT_EQ(400.0f, Graphics().draw.camera.eye.x);
  ExpectLinesInOrder({"画面モード変更処理を開始します", "画面モード変更処理は正常に終了しました"});
}

TEST_F(ScreenModeTest, TheSameModeAgainChangesNothing) {
  Start();
  EXPECT_EQ(0, SetScreenMode(640, 480, 32, 60));
  EXPECT_EQ(1, CreatedDevices());
  EXPECT_FALSE(Logged("画面モード変更処理を開始します"));
}

TEST_F(ScreenModeTest, WindowedTheDesktopDepthWinsAndTheRequestCountsAsFailed) {
  Start();
  EXPECT_EQ(-1, SetScreenMode(800, 600, 16, 60));
  EXPECT_EQ(std::vector<int>({800, 600, 32, 60}), MainMode());
  EXPECT_EQ(2, CreatedDevices());
}

TEST_F(ScreenModeTest, WhenTheNewAndTheOldModeFailTheDefaultModeTakesTheirPlace) {
  recorder_.desktopFormat = kFmtR5G6B5;
  StoreScreenMode(800, 600, 16, 60);
  Start();
  // The new mode and the mode before cannot be started; 640 x 480 at 16 bits can.
  recorder_.scripted["loadLibrary"] = {-1, -1};
  EXPECT_EQ(-2, SetScreenMode(1024, 768, 16, 60));
  EXPECT_EQ(std::vector<int>({640, 480, 16, 0}), MainMode());
  EXPECT_EQ(1, IsGraphicsInitialised());
  EXPECT_EQ(1, recorder_.Count("createDevice(1,128,640x480,23,1)"));
  EXPECT_TRUE(display_.aborts.empty());
}

TEST_F(ScreenModeTest, WhenOnlyTheNewModeFailsTheOldOneComesBack) {
  Start();
  recorder_.scripted["loadLibrary"] = {-1};
  EXPECT_EQ(-1, SetScreenMode(1024, 768, 32, 60));
  EXPECT_EQ(std::vector<int>({640, 480, 32, 60}), MainMode());
  EXPECT_EQ(2, CreatedDevices());
}

TEST_F(ScreenModeTest, AWindowed320x240ThatFailsIsTriedAsTheDoubledScreen) {
  StoreScreenMode(800, 600, 32, 60);
  Start();
  recorder_.scripted["loadLibrary"] = {-1};
  SetScreenMode(320, 240, 32, 60);
  EXPECT_EQ(1, GetLowResolutionMode());
  int width = 0;
  int height = 0;
  int bits = 0;
  GetMainScreenSize(&width, &height);
  EXPECT_EQ(640, width);
  EXPECT_EQ(480, height);
  GetScreenMode(&width, &height, &bits);
  EXPECT_EQ(320, width);
  EXPECT_EQ(240, height);
  EXPECT_EQ(1, recorder_.Count("createDevice(1,128,640x480,22,1)"));
}

TEST_F(ScreenModeTest, WhenNoModeStartsTheLibraryEnds) {
  Start();
  recorder_.scripted["loadLibrary"] = {-1, -1, -1};
  SetScreenMode(1024, 768, 32, 60);
  EXPECT_EQ(std::vector<std::string>{"予期せぬ画面モード変更不能現象が起きました2"}, display_.aborts);
}

TEST_F(ScreenModeTest, FullScreenAModeTheDisplayDoesNotListChangesNothing) {
  recorder_.windowed = 0;
  display_.modes = {{640, 480, 16, 60}, {800, 600, 16, 60}, {800, 600, 8, 60}};
  Start();
  EXPECT_EQ(-1, SetScreenMode(1024, 768, 16, 60));
  EXPECT_EQ(-1, SetScreenMode(800, 600, 8, 60));  // no 8-bit mode is listed
  EXPECT_EQ(1, CreatedDevices());
  EXPECT_EQ(std::vector<int>({640, 480, 16, 60}), MainMode());
  // A listed one is made, full screen: the request counts as it is.
  EXPECT_EQ(0, SetScreenMode(800, 600, 16, 60));
  EXPECT_EQ(1, recorder_.CountPrefix("createDevice(1,128,800x600,23,0)"));
  EXPECT_EQ(0, display_.windowStyles);
}

TEST_F(ScreenModeTest, FullScreenA320x240WithoutItsDoubledModeLeavesTheScreenAsItWas) {
  recorder_.windowed = 0;
  display_.modes = {{800, 600, 16, 60}};
  StoreScreenMode(800, 600, 16, 60);
  Start();
  EXPECT_EQ(-1, SetScreenMode(320, 240, 16, 60));
  EXPECT_EQ(0, IsDoubled320x240Mode());
  int width = 0;
  int height = 0;
  GetScreenMode(&width, &height, nullptr);
  EXPECT_EQ(800, width);
  EXPECT_EQ(600, height);
  EXPECT_EQ(1, CreatedDevices());
}

TEST_F(ScreenModeTest, AWindowModeChangeMakesTheSameModeAgain) {
  Start();
  EXPECT_EQ(0, ApplyScreenMode(-1, -1, -1, 1, -1));
  EXPECT_EQ(2, recorder_.Count("createDevice(1,128,640x480,22,1)"));
}

TEST_F(ScreenModeTest, HardwareRenderingCannotBeSwitchedOnceStarted) {
  Start();
  EXPECT_EQ(-1, EnableHardwareRendering(0));
  EXPECT_EQ(1, IsHardwareRenderingEnabled());
}

TEST_F(ScreenModeTest, TheDisplayIsSwitchedWithoutTheRateWhenItRefusesTheRate) {
  StoreScreenMode(800, 600, 32, 75);
  display_.changeResults = {-1, 0};
  EXPECT_EQ(0, ChangeScreenResolution());
  EXPECT_EQ(std::vector<std::string>({"change(800,600,32,75,1)", "change(800,600,32,0,0)"}), display_.changes);
  EXPECT_EQ(0, GetScreenRefreshRate());
  ExpectLinesInOrder(
      {"画面モードの変更処理を開始します 800 x 600  32 bit ", "\t画面解像度を変更します... 成功しました"});
}

TEST_F(ScreenModeTest, A320x240DisplayThatIsRefusedBecomesTheDoubled640x480One) {
  StoreScreenMode(320, 240, 16, 0);
  display_.changeResults = {-1, -1, -1, 0};
  EXPECT_EQ(0, ChangeScreenResolution());
  EXPECT_EQ(std::vector<std::string>({"change(320,240,16,0,1)", "change(320,240,16,0,0)", "change(640,480,16,0,1)",
                                      "change(640,480,16,0,0)"}),
            display_.changes);
  EXPECT_EQ(1, GetLowResolutionMode());
  EXPECT_EQ(1, display_.windowStyles);
}

TEST_F(ScreenModeTest, TheDisplayTakesOnly16And32Bits) {
  StoreScreenMode(800, 600, 8, 0);
  EXPECT_EQ(-1, ChangeScreenResolution());
  display_.changeResults = {-1, -1};
  StoreScreenMode(800, 600, 16, 0);
  EXPECT_EQ(-1, ChangeScreenResolution());
  EXPECT_EQ(2u, display_.changes.size());
  EXPECT_TRUE(Logged("\t画面解像度を変更します... 画面モードの変更に失敗しました"));
}

TEST_F(ScreenModeTest, TheDisplayModeListKeepsModesOf16BitsOrMore) {
  display_.modes = {{640, 480, 8, 60}, {640, 480, 16, 60}, {800, 600, 32, 75}, {1024, 768, 4, 60}};
  ASSERT_EQ(2, GetDisplayModeCount());
  const DisplayMode second = QueryDisplayMode(1);
  EXPECT_EQ(800, second.width);
  EXPECT_EQ(75, second.refreshRate);
  for (int index : {-1, 2}) {
    const DisplayMode none = QueryDisplayMode(index);
    EXPECT_EQ(-1, none.width);
    EXPECT_EQ(-1, none.height);
    EXPECT_EQ(-1, none.colorBits);
    EXPECT_EQ(-1, none.refreshRate);
  }
  EXPECT_EQ(1, IsDisplayModeAvailable(800, 600, 32));
  EXPECT_EQ(0, IsDisplayModeAvailable(640, 480, 8));
  EXPECT_EQ(0, IsDisplayModeAvailable(800, 600, 16));
  EXPECT_EQ(1, HasDisplayModeOfSize(640, 480));

  // Kept until the graphics system ends; the next use asks the display again.
  display_.modes.push_back({1280, 1024, 32, 60});
  EXPECT_EQ(2, GetDisplayModeCount());
  EndGraphicsSystem();
  EXPECT_EQ(3, GetDisplayModeCount());
}

TEST_F(ScreenModeTest, TheScreenModeReads320x240WhileShownDoubled) {
  StoreScreenMode(640, 480, 16, 0);
  int width = 0;
  int height = 0;
  int bits = 0;
  GetScreenMode(&width, &height, &bits);
  EXPECT_EQ(640, width);
  SetLowResolutionMode(1);
  GetScreenMode(&width, &height, &bits);
  EXPECT_EQ(320, width);
  EXPECT_EQ(240, height);
  EXPECT_EQ(16, bits);
}

TEST_F(ScreenModeTest, TheDialogBoxModeIsSetOffAndThenOn) {
  Start();
  recorder_.Clear();
  EXPECT_EQ(0, ApplyDialogBoxModeSetting(1));
  EXPECT_EQ(std::vector<std::string>({"setDialogBoxMode(0)", "setDialogBoxMode(1)"}), recorder_.calls);
  EXPECT_EQ(1, GetDialogBoxModeSetting());
  recorder_.Clear();
  ApplyDialogBoxModeSetting(0);
  EXPECT_EQ(std::vector<std::string>{"setDialogBoxMode(0)"}, recorder_.calls);

  // Switching ends an open scene first.
  BeginDeviceScene();
  recorder_.Clear();
  EXPECT_EQ(0, SwitchDialogBoxMode(1));
  EXPECT_EQ(std::vector<std::string>({"endScene()", "setDialogBoxMode(1)"}), recorder_.calls);
  EXPECT_EQ(0, Graphics().direct3d.sceneOpen);
}

}  // namespace
