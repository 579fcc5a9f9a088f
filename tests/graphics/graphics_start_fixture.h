// The graphics system started whole on the recorder (direct3d_recorder.h) and the fake
// display (screen_mode_fake.h), windowed at 640 x 480 and 16 bits on a 32-bit desktop
// unless a test sets the screen up otherwise before Start().
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/engine_status.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/scene3d/light_table.h"
#include "tests/graphics/direct3d_recorder.h"
#include "tests/graphics/log_lines.h"
#include "tests/graphics/screen_mode_fake.h"

namespace graphics_test {

class GraphicsStartFixture : public LogLinesFixture {
 protected:
  void SetUp() override {
    LogLinesFixture::SetUp();
    SetEngineStarted(0);
    ResetScreenSettings();
    ResetGraphicsState();
    StoreScreenMode(640, 480, 16, 60);
  }
  void TearDown() override {
    TerminateGraphics();
    SetEngineStarted(0);
    ResetScreenSettings();
    ResetGraphicsState();
    LogLinesFixture::TearDown();
  }
  static void ResetScreenSettings() {
    StoreScreenMode(0, 0, 0, 0);
    SetLowResolutionMode(0);
    SetDoubled320x240Mode(0);
    EnableHardwareRendering(1);
  }
  // Graphics started as the library's start-up does it, which then counts as started.
  void Start() {
    ASSERT_EQ(0, InitializeGraphics());
    SetEngineStarted(1);
  }

  Direct3DRecorder recorder_;
  ScreenModeFake display_;
};

}  // namespace graphics_test
