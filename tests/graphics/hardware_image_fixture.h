// The image side of graphics started on the hardware path over the recording Direct3D:
// a device as the start makes it, its state cache, the image type and the 2D settings.
// A test may change the recorder's adapter before the start (PrepareDevice).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/engine_status.h"
#include "engine/core/system/screen_settings.h"
#include "engine/graphics/draw2d/render_screen.h"
#include "engine/graphics/graphics_system.h"
#include "engine/graphics/image_system.h"
#include "engine/graphics/render_screen_selection.h"
#include "engine/graphics/render_state/vertex_batch.h"
#include "tests/graphics/direct3d_recorder.h"
#include "tests/graphics/image_test_support.h"
#include "tests/graphics/log_lines.h"

namespace graphics_test {

class HardwareImageFixture : public LogLinesFixture {
 protected:
  void SetUp() override {
    LogLinesFixture::SetUp();
    ResetGraphicsState();
    StoreScreenMode(640, 480, 16, 0);
    recorder_.deviceCaps.maxTextureWidth = 2048;
    recorder_.deviceCaps.maxTextureHeight = 2048;
    // Room for a row of the widest texture the tests make.
    recorder_.lockPitch = kLockPitch;
    PrepareDevice(recorder_);
    ASSERT_EQ(0, StartGraphicsSystem());
    ASSERT_EQ(1, IsHardwarePath());
    InitDeviceStateCache();
    ASSERT_EQ(0, StartImageSystem());
    SetRenderScreen(kScreenBack);
    StartDraw2D();
    SetEngineStarted(1);
    FlushVertexBatch(0);
    recorder_.Clear();
  }
  void TearDown() override {
    SetEngineStarted(0);
    EndImageSystem();
    DiscardVertexBatch();
    EndGraphicsSystem();
    ResetGraphicsState();
    StoreScreenMode(0, 0, 0, 0);
    LogLinesFixture::TearDown();
  }
  virtual void PrepareDevice(Direct3DRecorder&) {}

  // The calls that start with the text, in order.
  std::vector<std::string> CallsStarting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : recorder_.calls) {
      if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    }
    return found;
  }
  // The vertices of recorded draw i as records of type V.
  template <typename V>
  std::vector<V> Drawn(size_t i) const {
    std::vector<V> vertices;
    if (i >= recorder_.drawnBytes.size()) return vertices;
    const std::vector<unsigned char>& bytes = recorder_.drawnBytes[i];
    vertices.resize(bytes.size() / sizeof(V));
    if (!vertices.empty()) std::memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(V));
    return vertices;
  }
  // The 32-bit pixel at (x, y) of the recorder's lock memory.
  uint32_t Locked(int x, int y) const {
    uint32_t value;
    std::memcpy(&value, recorder_.lockMemory.data() + y * kLockPitch + x * 4, sizeof value);
    return value;
  }
  static const int kLockPitch = 8192;

  Direct3DRecorder recorder_;
};

}  // namespace graphics_test
