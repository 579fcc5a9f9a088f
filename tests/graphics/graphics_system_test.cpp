#include "engine/graphics/graphics_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/handle_manager.h"
#include "engine/graphics/device/staging_pool.h"
#include "engine/graphics/device/vsync_timing.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/draw2d/software_screen.h"
#include "engine/graphics/filters/filter_self_test.h"
#include "engine/graphics/images/image_record.h"
#include "engine/graphics/scene3d/camera.h"
#include "engine/graphics/shaders/shader_archives.h"
#include "engine/graphics/shaders/shader_handles.h"
#include "engine/media/font/font.h"
#include "tests/graphics/graphics_start_fixture.h"

namespace {

using graphics_test::GraphicsStartFixture;

const int kGraphicsTypes[] = {kHandleTypeImage, kHandleTypeShader, kHandleTypeVertexBuffer, kHandleTypeIndexBuffer,
                              kHandleTypeMask};

class GraphicsSystemTest : public GraphicsStartFixture {};

TEST_F(GraphicsSystemTest, AWindowedStartMakesTheDeviceTheHandleTypesAndTheDefaults) {
  Start();
  EXPECT_EQ(1, IsGraphicsInitialised());
  EXPECT_EQ(1, IsHardwarePath());
  EXPECT_EQ(0, IsFullscreenMode());
  EXPECT_EQ(1, recorder_.CountPrefix("createDevice("));
  for (int type : kGraphicsTypes) EXPECT_NE(nullptr, GetHandleTypeRecord(type)) << type;
  EXPECT_NE(nullptr, GetHandleTypeRecord(kHandleTypeFont));  // the font manager runs
  EXPECT_EQ(-1, InitFontManager());
  EXPECT_EQ(32768, GetHandleTypeRecord(kHandleTypeImage)->maxCount);
  EXPECT_EQ(4096, GetHandleTypeRecord(kHandleTypeShader)->maxCount);
  EXPECT_EQ(16384, GetHandleTypeRecord(kHandleTypeIndexBuffer)->maxCount);
  EXPECT_EQ(512, GetHandleTypeRecord(kHandleTypeMask)->maxCount);
  EXPECT_EQ(0, AreImageFiltersUsable());

  // The draw settings' defaults: the front screen with a camera for it, fog on the
  // device, one default light, the mask screen setting on.
  EXPECT_EQ(kScreenFront, GetRenderScreen());
  EXPECT_EQ(640, Graphics().draw.drawArea[2]);
  EXPECT_EQ(480, Graphics().draw.drawArea[3]);
  EXPECT_FLOAT_EQ(320.0f, Graphics().draw.camera.eye.x);
  EXPECT_EQ(static_cast<int>(kFogLinear), Graphics().deviceState.fogMode);
  EXPECT_EQ(0xFFFFFFFFu, Graphics().deviceState.fogColor);
  EXPECT_FLOAT_EQ(1500.0f, Graphics().deviceState.fogEnd);
  EXPECT_EQ(1, Graphics().lights.count);
  ASSERT_NE(nullptr, LookupLight(Graphics().lights.defaultLight));
  const DeviceVector direction = LookupLight(Graphics().lights.defaultLight)->light.direction;
  EXPECT_NEAR(0.57735f, direction.x, 1e-5);
  EXPECT_NEAR(-0.57735f, direction.y, 1e-5);
  EXPECT_EQ(1, IsMaskScreenEnabled());
  EXPECT_EQ(-1, EnableMaskScreen(0));
  EXPECT_EQ(1, IsMaskScreenEnabled());
  EXPECT_FLOAT_EQ(10.0f, Graphics().draw.camera.nearZ);  // for the next projection built
}

// The lines the filter self-test has logged so far.
int SelfTestLines(const std::vector<std::string>& lines) {
  int count = 0;
  for (const std::string& line : lines) {
    if (line.rfind("画像フィルターのセルフテスト: フィルター使用可能 ", 0) == 0) ++count;
  }
  return count;
}

TEST_F(GraphicsSystemTest, TheBrightnessTextureWaitsForTheFirstPresentAndTheFilterSelfTestForTheFirstFilter) {
  Start();
  ASSERT_EQ(1, AreShadersUsable());
  EXPECT_EQ(nullptr, Graphics().direct3d.brightnessTexture);
  EXPECT_EQ(0, recorder_.CountPrefix("createVolumeTexture("));
  EXPECT_EQ(0, SelfTestLines(Lines()));
  EXPECT_EQ(0, Graphics().filtersUsable);

  ASSERT_EQ(0, PresentScreen());
  EXPECT_NE(nullptr, Graphics().direct3d.brightnessTexture);
  EXPECT_EQ(2, recorder_.CountPrefix("createVolumeTexture("));  // the texture and its source
  EXPECT_EQ(0, SelfTestLines(Lines()));

  // Once only: later frames make nothing more.
  ASSERT_EQ(0, PresentScreen());
  EXPECT_EQ(2, recorder_.CountPrefix("createVolumeTexture("));
  EXPECT_EQ(0, SelfTestLines(Lines()));
  EXPECT_EQ(0, Graphics().filtersUsable);
  // The first question about the filters runs the test, once.
  const int usable = AreImageFiltersUsable();
  EXPECT_EQ(1, SelfTestLines(Lines()));
  EXPECT_EQ(usable, AreImageFiltersUsable());
  EXPECT_EQ(1, SelfTestLines(Lines()));
  TerminateGraphics();
  EXPECT_EQ(std::vector<std::string>{}, recorder_.Live());
}

TEST_F(GraphicsSystemTest, AskingForTheFiltersBeforeTheFirstPresentRunsTheSelfTestOnce) {
  Start();
  const int usable = AreImageFiltersUsable();
  EXPECT_EQ(1, SelfTestLines(Lines()));
  EXPECT_EQ(usable, Graphics().filtersUsable);
  ASSERT_EQ(0, PresentScreen());
  EXPECT_EQ(1, SelfTestLines(Lines()));
  EXPECT_EQ(usable, AreImageFiltersUsable());
  // A new start leaves it for later again.
  TerminateGraphics();
  Start();
  EXPECT_EQ(1, SelfTestLines(Lines()));
  AreImageFiltersUsable();
  EXPECT_EQ(2, SelfTestLines(Lines()));
}

TEST_F(GraphicsSystemTest, TheEndDeletesEveryHandleAndEndsTheTypesAndLeavesNothingAlive) {
  const int live = LiveBlocks();
  Start();
  const int light = AddDirectionalLight(0, 0, 1);
  const int shader = HandleAdd(kHandleTypeShader, -1);
  const int image = HandleAdd(kHandleTypeImage, -1);
  ASSERT_GE(light, 0);
  ASSERT_GE(shader, 0);
  ASSERT_GE(image, 0);

  EXPECT_EQ(0, TerminateGraphics());
  EXPECT_EQ(0, IsGraphicsInitialised());
  for (int type : kGraphicsTypes) EXPECT_EQ(nullptr, GetHandleTypeRecord(type)) << type;
  EXPECT_EQ(nullptr, LookupLight(light));
  EXPECT_EQ(0, Graphics().lights.count);
  EXPECT_EQ(-1, Graphics().lights.defaultLight);
  EXPECT_EQ(std::vector<std::string>{}, recorder_.Live());
  // The default light, the handle tables and the records made above are all freed.
  EXPECT_EQ(live, LiveBlocks());
}

TEST_F(GraphicsSystemTest, TheShaderSideStartsWithTheDeviceAndEndsWithIt) {
  Start();
  ASSERT_EQ(1, AreShadersUsable());
  ASSERT_EQ(1, AreShaderArchivesOpen());
  size_t size = 0;
  const uint8_t* program = GetModelPixelProgram(kBaseShaderVariant, kBaseShaderSlot, &size);
  ASSERT_NE(nullptr, program);
  const int shader = CreateShaderHandle(0, program, static_cast<int>(size), 0, 0);
  ASSERT_GE(shader, 0);
  ASSERT_NE(nullptr, LookupShaderRecord(shader)->object);
  ASSERT_GE(HandleAdd(kHandleTypeVertexBuffer, -1), 0);

  TerminateGraphics();
  EXPECT_EQ(0, AreShaderArchivesOpen());
  EXPECT_EQ(0, AreShadersUsable());
  for (int type : {kHandleTypeShader, kHandleTypeVertexBuffer, kHandleTypeIndexBuffer}) {
    EXPECT_EQ(nullptr, GetHandleTypeRecord(type)) << type;
  }
  // The shader's own Direct3D object went with the built-in ones and the device.
  EXPECT_EQ(std::vector<std::string>{}, recorder_.Live());

  Start();
  EXPECT_EQ(1, AreShaderArchivesOpen());
  EXPECT_EQ(nullptr, LookupShaderRecord(shader));
}

TEST_F(GraphicsSystemTest, DirectDrawAndTheBlankTimingWaitForTheFirstPresentAndForTheirCreation) {
  Start();
  EXPECT_EQ(0, recorder_.CountPrefix("beginDirectDraw("));
  EXPECT_EQ(0, recorder_.CountPrefix("createDirectDraw("));
  EXPECT_EQ(nullptr, Graphics().direct3d.directDraw);
  EXPECT_EQ(0, recorder_.waits);
  EXPECT_EQ(-1, GetVSyncInterval());

  // The first present begins the creation; presents go on without waiting for the blank
  // while it runs.
  recorder_.directDrawBusyAnswers = 2;
  for (int frame = 0; frame < 2; ++frame) {
    ASSERT_EQ(0, PresentScreen());
    EXPECT_EQ(1, recorder_.CountPrefix("beginDirectDraw(")) << frame;
    EXPECT_EQ(0, recorder_.CountPrefix("createDirectDraw(")) << frame;
    EXPECT_EQ(0, recorder_.waits) << frame;
  }
  // The present after it is done takes the object, logged as the start logs it, and
  // times the blank.
  ASSERT_EQ(0, PresentScreen());
  EXPECT_EQ(1, recorder_.CountPrefix("createDirectDraw("));
  EXPECT_NE(nullptr, Graphics().direct3d.directDraw);
  EXPECT_EQ(recorder_.blankPeriod, GetVSyncInterval());
  ExpectLinesInOrder(
      {"DirectDraw オブジェクトの取得を行います....  成功", "引き続き初期化処理... 初期化に成功しました"});

  ASSERT_EQ(0, PresentScreen());
  EXPECT_EQ(1, recorder_.CountPrefix("beginDirectDraw("));
  EXPECT_EQ(1, recorder_.CountPrefix("createDirectDraw("));
  TerminateGraphics();
  EXPECT_EQ(std::vector<std::string>{}, recorder_.Live());
}

TEST_F(GraphicsSystemTest, WithoutDirectDrawTheGameRunsOnUnpacedByTheBlank) {
  Start();
  recorder_.scripted["createDirectDraw"] = {-1};
  ASSERT_EQ(0, PresentScreen());
  EXPECT_EQ(nullptr, Graphics().direct3d.directDraw);
  EXPECT_TRUE(Logged("DirectDraw オブジェクトの取得を行います....  オブジェクトの取得に失敗しました"));
  // Asked once: later frames are shown and ask nothing more.
  const int presents = recorder_.CountPrefix("present(");
  for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(0, PresentScreen());
  EXPECT_EQ(1, recorder_.CountPrefix("createDirectDraw("));
  EXPECT_EQ(presents + 3, recorder_.CountPrefix("present("));
  EXPECT_EQ(0, recorder_.waits);
  EXPECT_EQ(1, IsGraphicsInitialised());
}

TEST_F(GraphicsSystemTest, TheSoftwarePathMakesDirectDrawAtOnceToTimeTheBlank) {
  EnableHardwareRendering(0);
  Start();
  EXPECT_EQ(0, IsHardwarePath());
  EXPECT_EQ(1, recorder_.CountPrefix("createDirectDraw("));
  EXPECT_EQ(recorder_.blankPeriod, GetVSyncInterval());
  ASSERT_EQ(0, PresentScreen());
  EXPECT_EQ(0, recorder_.CountPrefix("beginDirectDraw("));
  EXPECT_EQ(1, recorder_.CountPrefix("createDirectDraw("));
}

TEST_F(GraphicsSystemTest, TwoCyclesOfEndAndStartLeakNothing) {
  Start();
  const int live = LiveBlocks();
  for (int cycle = 0; cycle < 2; ++cycle) {
    AddDirectionalLight(1, 0, 0);
    HandleAdd(kHandleTypeVertexBuffer, -1);
    ASSERT_EQ(0, TerminateGraphics());
    ASSERT_EQ(0, InitializeGraphics());
    EXPECT_EQ(live, LiveBlocks()) << "cycle " << cycle;
  }
  EXPECT_EQ(3, recorder_.CountPrefix("createDevice("));
}

TEST_F(GraphicsSystemTest, TheEndDeletesEveryImageAndEmptiesTheStagingPool) {
  Start();
  EXPECT_EQ(static_cast<int>(sizeof(ImageRecord)), GetHandleTypeRecord(kHandleTypeImage)->recordSize);
  // The start may have staged textures of its own (the fonts' on Windows).
  const int staged = CountMemoryTextures();
  ASSERT_GE(CreateMemoryTexture(16, 16, 1, kTextureFormat16, 0), 0);
  ASSERT_EQ(staged + 1, CountMemoryTextures());
  const int first = HandleAdd(kHandleTypeImage, -1);
  const int second = HandleAdd(kHandleTypeImage, -1);
  int firstDeleted = 0;
  int secondDeleted = 0;
  // Empty records are still loading; the flag is the record's own field.
  GetImageRecord(first, 1)->deletedFlag = &firstDeleted;
  GetImageRecord(second, 1)->deletedFlag = &secondDeleted;
  TerminateGraphics();
  EXPECT_EQ(1, firstDeleted);
  EXPECT_EQ(1, secondDeleted);
  EXPECT_EQ(0, CountMemoryTextures());
}

TEST_F(GraphicsSystemTest, AnUnsetScreenIs640x480At16Bits) {
  StoreScreenMode(0, 0, 0, 0);
  recorder_.desktopFormat = kFmtR5G6B5;
  SetMemImageDefaultColorType(kMemImageXrgb8);
  Start();
  int width = 0;
  int height = 0;
  int bits = 0;
  GetStoredScreenMode(&width, &height, &bits);
  EXPECT_EQ(640, width);
  EXPECT_EQ(480, height);
  EXPECT_EQ(16, bits);
  EXPECT_EQ(1, recorder_.Count("createDevice(1,128,640x480,23,1)"));
}

TEST_F(GraphicsSystemTest, WithoutHardwareRenderingTheSoftwareScreenIsTheDrawTarget) {
  StoreScreenMode(800, 600, 16, 60);
  EnableHardwareRendering(0);
  Start();
  EXPECT_EQ(1, IsSoftwareRendering());
  EXPECT_EQ(0, recorder_.CountPrefix("createDevice("));
  MEMIMG* screen = GetScreenMemImage();
  ASSERT_NE(nullptr, screen);
  EXPECT_EQ(800, screen->width);
  EXPECT_EQ(600, screen->height);
  EXPECT_EQ(kMemImageRgb565, screen->storage->colorType);
  EXPECT_EQ(screen, DrawTargetMemImage);
  // Cleared to black.
  for (int y = 0; y < 600; y += 97) {
    for (int x = 0; x < 800; x += 89) {
      EXPECT_EQ(0, reinterpret_cast<uint16_t*>(screen->firstPixel + y * screen->storage->pitch)[x]);
    }
  }
  // The camera is set for it all the same, and fog stays off the (absent) device.
  EXPECT_FLOAT_EQ(400.0f, Graphics().draw.camera.eye.x);
  EXPECT_EQ(0, recorder_.CountPrefix("setRenderState"));

  TerminateGraphics();
  EXPECT_EQ(nullptr, GetScreenMemImage());
  EXPECT_EQ(nullptr, DrawTargetMemImage);
  EXPECT_EQ(1, recorder_.Count("restoreDesktopDisplayMode()"));
}

TEST_F(GraphicsSystemTest, TheSoftwareScreenFollowsA32BitScreen) {
  recorder_.desktopFormat = kFmtX8R8G8B8;
  recorder_.scripted["createDevice"] = {-1, -1, -1, -1};  // no device at all: software
  Start();
  EXPECT_EQ(1, IsSoftwareRendering());
  ASSERT_NE(nullptr, GetScreenMemImage());
  EXPECT_EQ(kMemImageXrgb8, GetScreenMemImage()->storage->colorType);
}

TEST_F(GraphicsSystemTest, FullScreenTheSoftwarePathSwitchesTheDisplayAndFailsWhenItCannot) {
  recorder_.windowed = 0;
  EnableHardwareRendering(0);
  Start();
  EXPECT_EQ(std::vector<std::string>{"change(640,480,16,60,1)"}, display_.changes);
  TerminateGraphics();

  display_.changes.clear();
  display_.changeResults = {-1, -1};
  EXPECT_EQ(-1, InitializeGraphics());
  EXPECT_EQ(std::vector<std::string>({"change(640,480,16,60,1)", "change(640,480,16,0,0)"}), display_.changes);
  EXPECT_EQ(0, IsGraphicsInitialised());
  for (int type : kGraphicsTypes) EXPECT_EQ(nullptr, GetHandleTypeRecord(type)) << type;
  EXPECT_EQ(std::vector<std::string>{}, recorder_.Live());
}

TEST_F(GraphicsSystemTest, WithoutD3d9TheStartFailsAndRegistersNothing) {
  recorder_.scripted["loadLibrary"] = {-1};
  EXPECT_EQ(-1, InitializeGraphics());
  EXPECT_EQ(0, IsGraphicsInitialised());
  for (int type : kGraphicsTypes) EXPECT_EQ(nullptr, GetHandleTypeRecord(type)) << type;
}

TEST_F(GraphicsSystemTest, AFullScreen320x240IsShownDoubled) {
  recorder_.windowed = 0;
  StoreScreenMode(320, 240, 16, 0);
  Start();
  EXPECT_EQ(1, IsFullscreenMode());
  int width = 0;
  int height = 0;
  GetMainScreenSize(&width, &height);
  EXPECT_EQ(640, width);
  EXPECT_EQ(480, height);
  EXPECT_EQ(1, IsDoubled320x240Mode());
  GetLogicalScreenSize(&width, &height);
  EXPECT_EQ(320, width);
  EXPECT_EQ(240, height);
  EXPECT_NEAR(0.75f, GetDefaultAspectRatio(), 1e-6);
  EXPECT_EQ(1, recorder_.CountPrefix("createDevice(1,128,640x480,"));
}

TEST_F(GraphicsSystemTest, TheFontManagerEndsWithGraphicsEvenWhenTheyNeverStarted) {
  Start();
  ASSERT_EQ(0, TerminateGraphics());
  EXPECT_EQ(nullptr, GetHandleTypeRecord(kHandleTypeFont));
  EXPECT_EQ(-1, TerminateFontManager());

  ASSERT_EQ(0, InitFontManager());
  ASSERT_EQ(0, TerminateGraphics());
  EXPECT_EQ(nullptr, GetHandleTypeRecord(kHandleTypeFont));
  EXPECT_EQ(0, InitFontManager());
  EXPECT_EQ(0, TerminateFontManager());
}

TEST_F(GraphicsSystemTest, InitialisingTwiceStartsOnce) {
  Start();
  EXPECT_EQ(0, InitializeGraphics());
  EXPECT_EQ(1, recorder_.CountPrefix("createDevice("));
}

}  // namespace
