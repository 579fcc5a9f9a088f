#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/render_state/device_state_cache.h"
#include "tests/graphics/direct3d_recorder.h"

namespace {

using graphics_test::DeviceFixture;
using graphics_test::Direct3DRecorder;

TEST(InitDeviceStateCacheTest, StartsTheCacheAndQueuesOnePoint) {
  Direct3DRecorder recorder;
  ResetGraphicsState();
  Graphics().draw.addressU[2] = 0;  // unset: becomes clamp
  Graphics().draw.addressV[5] = 1;
  recorder.GiveDevice();
  ASSERT_EQ(0, InitDeviceStateCache());
  EXPECT_EQ(3, Graphics().draw.addressU[2]);
  EXPECT_EQ(1, recorder.Count("setSamplerState(5,2,1)"));
  EXPECT_EQ(1, Graphics().deviceState.addressV[5]);
  // Replayed with reapply-all: the Z state reaches the device although the cache holds it.
  EXPECT_EQ(1, recorder.Count("setRenderState(23,4)"));
  EXPECT_EQ(0, Graphics().deviceState.reapplyAll);
  EXPECT_EQ(1, recorder.Count("beginScene()"));
  // The point waits for the next flush, drawn with the state just set.
  EXPECT_EQ(1, Graphics().vertexBatch.count);
  EXPECT_EQ(static_cast<uint32_t>(kPtPointList), Graphics().vertexBatch.primitiveType);
  recorder.Clear();
  ASSERT_EQ(0, FlushVertexBatch(0));
  EXPECT_EQ(1, recorder.Count("drawPrimitiveUP(1,1,20)"));
  ResetGraphicsState();
}

class ReplayTest : public DeviceFixture {};

TEST_F(ReplayTest, ReapplySendsEveryCachedValueAgain) {
  ASSERT_EQ(0, SetDeviceZFunc(kCmpGreater));
  ASSERT_EQ(0, SetDeviceFillMode(2));
  recorder_.Clear();
  ReapplyDeviceState();
  EXPECT_EQ(1, recorder_.Count("setRenderState(23,5)"));
  EXPECT_EQ(1, recorder_.Count("setRenderState(8,2)"));
  EXPECT_EQ(1, recorder_.Count("setViewport({0,0,640,480})"));
  EXPECT_EQ(0, Graphics().deviceState.reapplyAll);
  recorder_.Clear();
  ASSERT_EQ(0, SetDeviceZFunc(kCmpGreater));
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(ReplayTest, ResettingTheStagesUnsetsTheShaders) {
  int shader = 0;
  ASSERT_EQ(0, SetDeviceVertexShader(&shader));
  SetBatchVertexFormat(kFvfXyz);
  recorder_.Clear();
  ResetStageStates();
  EXPECT_EQ(1, recorder_.Count("setVertexShader(null)"));
  EXPECT_EQ(0, recorder_.CountPrefix("setPixelShader("));
  EXPECT_EQ(1, recorder_.Count("setTextureStageState(1,11,1)"));
  EXPECT_EQ(1, recorder_.Count("setTextureStageState(3,11,0)"));
  EXPECT_EQ(4 + 4, recorder_.CountPrefix("setTextureStageState("));  // coordinate indices and results
  EXPECT_EQ(0u, Graphics().vertexBatch.deviceFvf);                   // the next draw sets its format again
}

// After a device re-creation every value the cache holds reaches the new device, and
// the cache agrees with it afterwards.
TEST_F(ReplayTest, DefaultStatesGiveANewDeviceTheWholeState) {
  const DeviceLight light = {kLightDirectional, {1, 1, 1, 1}, {}, {}, {}, {0, 0, 1}, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(0, ApplyDeviceLight(7, 1, &light));
  ASSERT_EQ(0, SetDeviceZFunc(kCmpGreaterEqual));
  ASSERT_EQ(0, SetDeviceFogColor(0xFF112233u));
  ASSERT_EQ(0, SetDeviceTextureAddressV(6, 1));
  Graphics().draw.drawArea[0] = 10;
  Graphics().draw.drawArea[1] = 20;
  Graphics().draw.drawArea[2] = 110;
  Graphics().draw.drawArea[3] = 220;
  QueueTriangles(3);
  recorder_.Clear();

  ASSERT_EQ(0, SetDefaultDeviceStates());
  EXPECT_EQ(0, Graphics().deviceState.reapplyAll);
  EXPECT_EQ(0, recorder_.CountPrefix("drawPrimitiveUP"));   // what was queued for the old device is dropped
  EXPECT_EQ(0, recorder_.IndexOf("setRenderState(26,0)"));  // dither off first
  for (const char* call :
       {"setRenderState(23,7)", "setRenderState(34,4279312947)", "setSamplerState(6,2,1)", "setLight(7,&)",
        "lightEnable(7,1)", "setTransform(256)", "setTransform(2)", "setTransform(3)", "setViewport({10,20,100,200})",
        "setScissorRect({10,20,110,220})", "setTextureStageState(7,11,7)", "setMaterial(&)"}) {
    EXPECT_GE(recorder_.Count(call), 1) << call;
  }
  for (int sampler = 0; sampler < 8; ++sampler) {
    EXPECT_GE(recorder_.CountPrefix("setSamplerState(" + std::to_string(sampler) + ",3,"), 1) << sampler;
  }
  for (int stage = 0; stage < 8; ++stage) {
    EXPECT_GE(recorder_.Count("setTextureStageState(" + std::to_string(stage) + ",24,0)"), 1) << stage;
  }

  recorder_.Clear();
  ASSERT_EQ(0, SetDeviceZFunc(kCmpGreaterEqual));
  ASSERT_EQ(0, SetDeviceFogColor(0xFF112233u));
  ASSERT_EQ(0, EnableDeviceLight(7, 1));
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST(ReplayWithoutDeviceTest, DoesNothing) {
  Direct3DRecorder recorder;
  EXPECT_EQ(-1, SetDefaultDeviceStates());
  ReapplyDeviceState();
  EXPECT_EQ(-1, InitDeviceStateCache());
  EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
