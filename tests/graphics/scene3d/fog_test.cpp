#include "engine/graphics/scene3d/fog.h"

#include <gtest/gtest.h>

#include "tests/graphics/graphics_start_fixture.h"

namespace {

class FogTest : public graphics_test::GraphicsStartFixture {
 protected:
  // Graphics started, with one vertex waiting in the batch so that a flush shows.
  void StartWithQueuedVertex() {
    Start();
    recorder_.Clear();
    ASSERT_NE(nullptr, AppendBatchVertices(kVertexScreen, kVertexNoTexture, kPtPointList, 1));
  }
};

TEST_F(FogTest, AValueEqualToTheCurrentOneCostsNothing) {
  StartWithQueuedVertex();
  SelectFogMode(kFogLinear);
  SelectFogColor(255, 255, 255);
  SelectFogColor(255 + 256, 255, -1);  // the same colour once cut to 8 bits
  SetFogRange(0.0f, 1500.0f);
  EXPECT_EQ(std::vector<std::string>{}, recorder_.calls);
  EXPECT_EQ(1, Graphics().vertexBatch.count);
}

TEST_F(FogTest, ANewValueIsSentAfterTheQueuedVerticesAreDrawn) {
  StartWithQueuedVertex();
  SelectFogColor(0x112, 0x34, 0x56);
  EXPECT_EQ(0xFF123456u, Graphics().draw.fogColor);
  EXPECT_EQ(0xFF123456u, Graphics().deviceState.fogColor);
  const int drawn = recorder_.IndexOf("drawPrimitiveUP(1,1,20)");
  const int sent = recorder_.IndexOf("setRenderState(34," + std::to_string(0xFF123456u) + ")");
  ASSERT_GE(drawn, 0);
  EXPECT_GT(sent, drawn);

  SelectFogMode(kFogExp);
  EXPECT_EQ(static_cast<int>(kFogExp), Graphics().deviceState.fogMode);
  SetFogRange(10.0f, 20.0f);
  EXPECT_FLOAT_EQ(10.0f, Graphics().deviceState.fogStart);
  EXPECT_FLOAT_EQ(20.0f, Graphics().deviceState.fogEnd);
  EXPECT_FLOAT_EQ(20.0f, Graphics().draw.fogEnd);
}

TEST_F(FogTest, AValueTheDeviceWasNotGivenIsSentEvenWhenStored) {
  Start();
  SetDeviceFogColor(0xFF000000u);  // the device changed behind the setting's back
  recorder_.Clear();
  SelectFogColor(255, 255, 255);
  EXPECT_EQ(1, recorder_.CountPrefix("setRenderState(34,"));
  EXPECT_EQ(0xFFFFFFFFu, Graphics().deviceState.fogColor);
}

TEST_F(FogTest, WithoutADeviceTheValuesAreKept) {
  EnableHardwareRendering(0);
  Start();
  recorder_.Clear();
  SelectFogMode(kFogExp2);
  SetFogRange(5.0f, 6.0f);
  EXPECT_EQ(static_cast<int>(kFogExp2), Graphics().draw.fogMode);
  EXPECT_FLOAT_EQ(5.0f, Graphics().draw.fogStart);
  EXPECT_EQ(std::vector<std::string>{}, recorder_.calls);
}

}  // namespace
