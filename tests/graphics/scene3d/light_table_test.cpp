#include "engine/graphics/scene3d/light_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/base/handle_manager.h"
#include "engine/core/base/log.h"
#include "engine/core/base/system_dlls.h"
#include "tests/core/core_test_support.h"
#include "tests/graphics/direct3d_recorder.h"

namespace {

// The lights on a device (the recorder's), starting from an empty table.
class LightTableTest : public graphics_test::DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    LoadSystemDlls();
    ASSERT_EQ(0, SetLogFolder(logDir_.path().c_str()));
    LogInit();
  }
  void TearDown() override {
    RemoveEveryLight();
    ResetGraphicsState();
    SetLogFolder("");
    DeviceFixture::TearDown();
  }
  bool Logged(const std::string& text) {
    for (const std::string& line : core_test::SplitCrlfLines(core_test::ReadFileBytes(logDir_.file("Log.txt")))) {
      if (core_test::WithoutPrefix(line) == text) return true;
    }
    return false;
  }
  static int SlotOf(int handle) { return HandleSlotOf(handle); }
  std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& call : recorder_.calls) {
      if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    }
    return found;
  }

  core_test::TempDir logDir_;
};

TEST_F(LightTableTest, AHandleNamesItsSlotWithTypeElevenAndAFreshCheckValue) {
  const int first = AddDirectionalLight(0, 0, 2);
  const int second = AddDirectionalLight(0, 3, 0);
  ASSERT_GE(first, 0);
  EXPECT_EQ(kHandleTypeLight, HandleTypeOf(first));
  EXPECT_EQ(0x2c00, (first >> 16) & ~0x3FF);
  EXPECT_EQ(0, SlotOf(first));
  EXPECT_EQ(1, SlotOf(second));
  EXPECT_EQ(HandleCheckOf(first) + 1, HandleCheckOf(second));
  const Light* light = LookupLight(second);
  ASSERT_NE(nullptr, light);
  EXPECT_EQ(kLightDirectional, light->light.type);
  EXPECT_FLOAT_EQ(1.0f, light->light.direction.y);  // made unit length
  EXPECT_FLOAT_EQ(2000.0f, light->light.range);
  EXPECT_FLOAT_EQ(0.33f, light->light.ambient.r);
  EXPECT_EQ(-1, light->deviceIndex);
  EXPECT_EQ(1, light->enabled);

  // Removed, the handle is refused even once its slot is taken again.
  ASSERT_EQ(0, RemoveLight(second));
  EXPECT_EQ(-1, RemoveLight(second));
  const int third = AddDirectionalLight(1, 0, 0);
  EXPECT_EQ(SlotOf(second) + 1, SlotOf(third));  // the used area only grows
  EXPECT_EQ(nullptr, LookupLight(second));
  for (int bad : {-1, 0, first + 4096, (first & ~(0x1F << 26)) | (kHandleTypeImage << 26)}) {
    EXPECT_EQ(-1, RemoveLight(bad)) << bad;
  }
}

TEST_F(LightTableTest, TheUsedAreaEmptiesOnlyWhenItsLastLightWasTheOnlyOne) {
  const int a = AddDirectionalLight(1, 0, 0);
  const int b = AddDirectionalLight(1, 0, 0);
  RemoveLight(a);
  EXPECT_EQ(2, Graphics().lights.usedArea);  // not its last slot
  RemoveLight(b);
  EXPECT_EQ(0, Graphics().lights.usedArea);  // its last slot, and none left
  EXPECT_EQ(0, SlotOf(AddDirectionalLight(1, 0, 0)));
}

TEST_F(LightTableTest, RemovingAllLeavesExactlyTheDefaultLight) {
  AddDirectionalLight(1, 0, 0);
  AddDefaultLight();
  AddDirectionalLight(0, 1, 0);
  AddDirectionalLight(0, 0, 1);
  const int kept = Graphics().lights.defaultLight;
  EXPECT_EQ(0, RemoveAllLights());
  EXPECT_EQ(1, Graphics().lights.count);
  EXPECT_NE(nullptr, LookupLight(kept));
  EXPECT_EQ(0, RemoveEveryLight());
  EXPECT_EQ(0, Graphics().lights.count);
  EXPECT_EQ(-1, Graphics().lights.defaultLight);
}

TEST_F(LightTableTest, DirectionalLightsComeFirstThenSpotsThenPointsInTableOrder) {
  int handles[6];
  for (int i = 0; i < 6; ++i) handles[i] = AddDirectionalLight(1, static_cast<float>(i), 0);
  for (int slot : {0, 3, 4}) RemoveLight(handles[slot]);
  LookupLight(handles[1])->light.type = kLightPoint;
  recorder_.Clear();
  ASSERT_EQ(0, RefreshEnabledLights());

  EXPECT_EQ(0, LookupLight(handles[2])->deviceIndex);
  EXPECT_EQ(1, LookupLight(handles[5])->deviceIndex);
  EXPECT_EQ(2, LookupLight(handles[1])->deviceIndex);
  EXPECT_EQ(std::vector<std::string>({"setLight(0,&)", "setLight(1,&)", "setLight(2,&)"}), Calls("setLight"));
  EXPECT_FLOAT_EQ(2 / std::sqrt(5.0f), Graphics().deviceState.lights[0].direction.y);   // slot 2's light
  EXPECT_FLOAT_EQ(5 / std::sqrt(26.0f), Graphics().deviceState.lights[1].direction.y);  // slot 5's
  EXPECT_EQ(kLightPoint, Graphics().deviceState.lights[2].type);
  EXPECT_EQ(3, Graphics().lights.enabledCount);
  EXPECT_EQ(2, Graphics().lights.highestIndex);
  EXPECT_EQ(std::vector<int>({2, 5, 1}),
            std::vector<int>(Graphics().lights.enabledSlots,
                             Graphics().lights.enabledSlots + Graphics().lights.enabledCount));

  // Nothing changed: nothing is sent.
  recorder_.Clear();
  RefreshEnabledLights();
  EXPECT_TRUE(Calls("setLight").empty());
  EXPECT_TRUE(Calls("lightEnable").empty());

  // One light gone: the one behind it moves down, the index left over is switched off.
  RemoveLight(handles[2]);
  recorder_.Clear();
  RefreshEnabledLights();
  EXPECT_EQ(std::vector<std::string>({"setLight(0,&)", "setLight(1,&)"}), Calls("setLight"));
  EXPECT_EQ(std::vector<std::string>{"lightEnable(2,0)"}, Calls("lightEnable("));
  EXPECT_EQ(1, Graphics().lights.highestIndex);
}

TEST_F(LightTableTest, AfterARebuildEveryEnabledLightIsSentAgain) {
  AddDirectionalLight(1, 0, 0);
  AddDirectionalLight(0, 1, 0);
  RefreshEnabledLights();
  MarkLightsForReapply();
  recorder_.Clear();
  RefreshEnabledLights();
  EXPECT_EQ(2u, Calls("setLight").size());
  EXPECT_EQ(0, Graphics().lights.forceReapply);
}

TEST_F(LightTableTest, NoMoreThan256LightsGetADeviceIndex) {
  std::vector<int> handles;
  for (int i = 0; i < 300; ++i) handles.push_back(AddDirectionalLight(1, 0, 0));
  recorder_.Clear();
  RefreshEnabledLights();
  EXPECT_EQ(256, Graphics().lights.enabledCount);
  EXPECT_EQ(255, Graphics().lights.highestIndex);
  EXPECT_EQ(256u, Calls("setLight").size());
  EXPECT_EQ(255, LookupLight(handles[255])->deviceIndex);
  EXPECT_EQ(-1, LookupLight(handles[256])->deviceIndex);
  EXPECT_EQ(-1, LookupLight(handles[299])->deviceIndex);

  // When a listed light goes, the next one takes the last index.
  RemoveLight(handles[0]);
  recorder_.Clear();
  RefreshEnabledLights();
  EXPECT_EQ(255, LookupLight(handles[256])->deviceIndex);
  EXPECT_EQ(-1, LookupLight(handles[257])->deviceIndex);
}

TEST_F(LightTableTest, AFullTableRefusesAnotherLightAndThenReusesAFreeSlot) {
  std::vector<int> handles;
  for (int i = 0; i < kMaxLights; ++i) handles.push_back(AllocateLight());
  ASSERT_GE(handles.back(), 0);
  EXPECT_EQ(-1, AllocateLight());
  EXPECT_EQ(-1, AddDirectionalLight(1, 0, 0));
  EXPECT_TRUE(Logged("ライトの数が上限の 4096 個に達しています"));
  EXPECT_EQ(kMaxLights, Graphics().lights.count);

  RemoveLight(handles[1000]);
  const int again = AddDirectionalLight(1, 0, 0);
  EXPECT_EQ(1000, SlotOf(again));
  EXPECT_NE(handles[1000], again);
}

TEST_F(LightTableTest, ADirectionWithoutLengthIsRefused) {
  EXPECT_EQ(-1, AddDirectionalLight(0, 0, 0));
  EXPECT_EQ(0, Graphics().lights.count);
  EXPECT_TRUE(Logged("ライトの向きに長さがありません"));
}

TEST_F(LightTableTest, LightingOffReachesTheDeviceAndMarksTheList) {
  Graphics().lights.listChanged = 0;
  recorder_.Clear();
  EXPECT_EQ(0, EnableLighting(0));
  EXPECT_EQ(1, Graphics().draw.lightingOff);
  EXPECT_EQ(1, Graphics().lights.listChanged);
  EXPECT_EQ(0, Graphics().deviceState.lighting);
  EnableLighting(1);
  EXPECT_EQ(0, Graphics().draw.lightingOff);
  EXPECT_EQ(1, Graphics().deviceState.lighting);
  EXPECT_EQ(1, recorder_.Count("setRenderState(137,1)"));
}

TEST_F(LightTableTest, ALitDrawBringsTheLightListOnTheDevice) {
  const int handle = AddDirectionalLight(0, 0, 1);
  recorder_.Clear();
  ApplyDrawState(nullptr, kDrawLighting);
  EXPECT_EQ(0, LookupLight(handle)->deviceIndex);
  EXPECT_EQ(1u, Calls("setLight").size());
}

}  // namespace
