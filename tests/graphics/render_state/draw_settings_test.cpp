#include "engine/graphics/render_state/draw_settings.h"
#include "engine/graphics/device/vsync_timing.h"

#include <gtest/gtest.h>

#include "engine/graphics/images/mask.h"
#include "engine/softrender/softrender.h"
#include "tests/graphics/graphics_start_fixture.h"

namespace {

int Restore() { return 0; }

class DrawSettingsTest : public graphics_test::GraphicsStartFixture {};

TEST_F(DrawSettingsTest, AResetKeepsTheRestoreTheWaitAndTheLightingAndDefaultsTheRest) {
  Start();
  SetRestoreCallback(Restore);
  EnableVSyncWait(0);
  Graphics().draw.lightingOff = 1;
  Graphics().draw.blendMode = 3;
  Graphics().draw.samplingMode = 1;
  Graphics().draw.addressU[5] = 1;
  Graphics().draw.depth3D.enable = 1;
  Graphics().draw.tint[1] = 7;
  Graphics().draw.fogSwitch = 1;
  Graphics().draw.camera.orthographicSize = 9;
  Graphics().draw.maskActive = 1;
  const int lights = Graphics().lights.count;

  ASSERT_EQ(0, ResetDrawSettings());
  EXPECT_EQ(1, HasRestoreCallback());
  EXPECT_EQ(0, IsVSyncWaitEnabled());
  EXPECT_EQ(1, Graphics().draw.lightingOff);
  EXPECT_EQ(0, Graphics().draw.blendMode);
  EXPECT_EQ(0, GetSamplingMode());
  EXPECT_EQ(static_cast<int>(kTaddressClamp), Graphics().draw.addressU[5]);
  EXPECT_EQ(0, Graphics().draw.depth3D.enable);
  EXPECT_EQ(static_cast<int>(kCmpLessEqual), Graphics().draw.depth3D.compare);
  EXPECT_FLOAT_EQ(0.2f, Graphics().draw.depth2DValue);
  EXPECT_EQ(255, Graphics().draw.tint[1]);
  EXPECT_EQ(0, Graphics().draw.fogSwitch);
  EXPECT_FLOAT_EQ(1.0f, Graphics().draw.camera.orthographicSize);
  EXPECT_EQ(0, Graphics().draw.maskActive);
  EXPECT_EQ(1, Graphics().draw.materialChanged);
  EXPECT_FLOAT_EQ(20.0f, Graphics().draw.material.power);
  EXPECT_EQ(1, Graphics().lights.listChanged);
  EXPECT_EQ(lights + 1, Graphics().lights.count);  // lights are ended by the shut-down alone
  EXPECT_EQ(0xFFFFFFu, GetMemImageDrawState().tint & 0xFFFFFF);
  SetRestoreCallback(nullptr);
  EXPECT_EQ(0, HasRestoreCallback());
}

TEST_F(DrawSettingsTest, TheDepthTestOf3DDrawingFlushesOnlyWhenItChanges) {
  Start();
  ASSERT_NE(nullptr, AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtPointList, 1));
  EnableDepthTest3D(0);
  EXPECT_EQ(1, Graphics().vertexBatch.count);
  EnableDepthTest3D(1);
  EXPECT_EQ(0, Graphics().vertexBatch.count);
  EXPECT_EQ(1, Graphics().draw.depth3D.enable);
  EXPECT_EQ(1, Graphics().deviceState.stateChanged);
}

}  // namespace
