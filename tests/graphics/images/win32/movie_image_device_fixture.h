// The whole library started for a test that shows movies as images: in a folder of its
// own, a 320 x 240 window of 32-bit colour, drawing into the back screen. At the end the
// library stops and its log must list no live block: the movies' decoders, graphs,
// threads, files and sound tracks went with it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/base/log.h"
#include "engine/graphics/draw2d/draw_image.h"
#include "engine/graphics/present.h"
#include "engine/library/game_library.h"
#include "tests/graphics/image_test_support.h"
#include "tests/graphics/win32/graphics_start_wait.h"
#include "tests/library/win32/engine_test_support.h"

class MovieImageDeviceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previousFolder_ = engine_test::CurrentFolder();
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.path().c_str()));
    SetLogFolder("");
    engine_test::MakeSettings(engine_test::ProcessTitle("zvムービーテスト"), 320, 240, 32);
    ASSERT_EQ(0, EngineStartup());
    started_ = true;
    ASSERT_TRUE(graphics_test::FinishGraphicsStartByPresenting());
    ASSERT_EQ(0, SetRenderScreen(kScreenBack));
  }
  void TearDown() override {
    if (started_) EngineShutdown();
    engine_test::DrainMessagesButQuit();
    const std::string log = Log();
    if (HasFailure()) std::printf("log:\n%s\n", log.c_str());
    EXPECT_NE(std::string::npos, log.find("Alloc num:0"));
    SetLogFolder("");
    SetCurrentDirectoryA(previousFolder_.c_str());
  }
  std::string Log() const { return core_test::ReadFileBytes(folder_.file("Log.txt")); }
  // Draws the image at the top left, reads the 64 x 48 pixels there back and presents;
  // the pixels are kept as a picture in the artefacts when a name is given. Empty when
  // they cannot be read.
  graphics_test::Pixels DrawAndRead(int image, const char* keep) {
    EXPECT_EQ(0, DrawImage(0, 0, image, 0));
    const graphics_test::Pixels shown = graphics_test::ReadScreen(0, 0, 64, 48);
    EXPECT_EQ(0, PresentScreen());
    if (!shown.argb.empty() && keep != nullptr) {
      graphics_test::SavePng(shown, std::string(ZV_TEST_ARTEFACT_DIR) + "/" + keep);
    }
    return shown;
  }

  core_test::TempDir folder_;
  std::string previousFolder_;
  bool started_ = false;
};
