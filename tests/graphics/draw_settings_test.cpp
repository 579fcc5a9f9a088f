#include "engine/graphics/render_state/draw_settings.h"

#include <gtest/gtest.h>

#include "engine/graphics/images/mask.h"
#include "engine/softrender/softrender.h"
#include "graphics_start_fixture.h"

namespace {

int Restore() { return 0; }

class DrawSettingsTest : public graphics_test::GraphicsStartFixture {};

TEST_F(DrawSettingsTest, AResetKeepsTheRestoreTheWaitAndTheLightingAndDefaultsTheRest) {
  Start();
  SetRestoreCallback(Restore);
  EnableVSyncWait(0);
  g_DrawSettings.lightingOff = 1;
  g_DrawSettings.blendMode = 3;
  g_DrawSettings.samplingMode = 1;
  g_DrawSettings.addressU[5] = 1;
  g_DrawSettings.depth3D.enable = 1;
  g_DrawSettings.tint[1] = 7;
  g_DrawSettings.fogSwitch = 1;
  g_DrawSettings.camera.orthographicSize = 9;
  g_DrawSettings.maskActive = 1;
  const int lights = g_LightTable.count;

  ASSERT_EQ(0, ResetDrawSettings());
  EXPECT_EQ(1, HasRestoreCallback());
  EXPECT_EQ(0, IsVSyncWaitEnabled());
  EXPECT_EQ(1, g_DrawSettings.lightingOff);
  EXPECT_EQ(0, g_DrawSettings.blendMode);
  EXPECT_EQ(0, GetSamplingMode());
  EXPECT_EQ(static_cast<int>(kTaddressClamp), g_DrawSettings.addressU[5]);
  EXPECT_EQ(0, g_DrawSettings.depth3D.enable);
  EXPECT_EQ(static_cast<int>(kCmpLessEqual), g_DrawSettings.depth3D.compare);
  EXPECT_FLOAT_EQ(0.2f, g_DrawSettings.depth2DValue);
  EXPECT_EQ(255, g_DrawSettings.tint[1]);
  EXPECT_EQ(0, g_DrawSettings.fogSwitch);
  EXPECT_FLOAT_EQ(1.0f, g_DrawSettings.camera.orthographicSize);
  EXPECT_EQ(0, g_DrawSettings.maskActive);
  EXPECT_EQ(1, g_DrawSettings.materialChanged);
  EXPECT_FLOAT_EQ(20.0f, g_DrawSettings.material.power);
  EXPECT_EQ(1, g_LightTable.listChanged);
  EXPECT_EQ(lights + 1, g_LightTable.count);  // lights are ended by the shut-down alone
  EXPECT_EQ(0xFFFFFFu, GetMemImageDrawState().tint & 0xFFFFFF);
  SetRestoreCallback(nullptr);
  EXPECT_EQ(0, HasRestoreCallback());
}

TEST_F(DrawSettingsTest, TheDepthTestOf3DDrawingFlushesOnlyWhenItChanges) {
  Start();
  ASSERT_NE(nullptr, AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtPointList, 1));
  EnableDepthTest3D(0);
  EXPECT_EQ(1, g_VertexBatch.count);
  EnableDepthTest3D(1);
  EXPECT_EQ(0, g_VertexBatch.count);
  EXPECT_EQ(1, g_DrawSettings.depth3D.enable);
  EXPECT_EQ(1, g_DeviceState.stateChanged);
}

}  // namespace
