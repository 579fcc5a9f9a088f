#include "engine/graphics/images/mask.h"

#include <gtest/gtest.h>

#include "engine/core/base/mem_alloc.h"
#include "engine/graphics/render_state/draw_settings.h"
#include "engine/softrender/softrender.h"
#include "tests/graphics/log_lines.h"

namespace {

class MaskTest : public graphics_test::LogLinesFixture {
 protected:
  void SetUp() override {
    LogLinesFixture::SetUp();
    ASSERT_EQ(0, RegisterMaskType());
    ResetMaskScreenSetting();
  }
  void TearDown() override {
    EndMaskSystem();
    LogLinesFixture::TearDown();
  }
};

TEST_F(MaskTest, TheTypeIsRegisteredOnceAndEndedOnce) {
  EXPECT_EQ(-1, RegisterMaskType());
  EXPECT_EQ(512, GetHandleTypeRecord(kHandleTypeMask)->maxCount);
  EXPECT_EQ(0, EndMaskSystem());
  EXPECT_EQ(nullptr, GetHandleTypeRecord(kHandleTypeMask));
  EXPECT_EQ(-1, EndMaskSystem());
  EXPECT_EQ(-1, RestoreMaskScreen());
  EXPECT_EQ(0, RegisterMaskType());
}

TEST_F(MaskTest, TheMaskScreenSettingCannotBeSwitchedWithoutAMaskBuffer) {
  EXPECT_EQ(1, IsMaskScreenEnabled());
  EXPECT_EQ(-1, EnableMaskScreen(0));
  EXPECT_EQ(1, IsMaskScreenEnabled());
  EXPECT_EQ(0, BuildMaskScreen(0));
  EXPECT_EQ(0, RestoreMaskScreen());
  EXPECT_EQ(1, IsMaskScreenEnabled());
}

TEST_F(MaskTest, TheEndDeletesMasksAndFreesTheirData) {
  const int live = LiveBlocks();
  const int handle = HandleAdd(kHandleTypeMask, -1);
  ASSERT_GE(handle, 0);
  MaskRecord* mask = reinterpret_cast<MaskRecord*>(HandleLookup(handle));
  mask->data = MemAlloc(64, __FILE__, __LINE__);
  EXPECT_EQ(0, EndMaskSystem());
  EXPECT_EQ(nullptr, HandleLookup(handle));
  // The record, its data and the type's table are all gone.
  EXPECT_EQ(live - 1, LiveBlocks());
}

TEST_F(MaskTest, TheMaskedDrawBracketsDrawStraightThrough) {
  MEMIMG target = {};
  DrawTargetMemImage = &target;
  const int rect[4] = {0, 0, 10, 10};
  EXPECT_EQ(0, BeginMaskedDraw(rect));
  EXPECT_EQ(0, Graphics().draw.maskActive);
  EXPECT_EQ(&target, DrawTargetMemImage);
  EXPECT_EQ(0, EndMaskedDraw(rect));
  EXPECT_EQ(0, BeginMaskedDraw(nullptr));
  EXPECT_EQ(0, EndMaskedDraw(nullptr));
  EXPECT_EQ(0, Graphics().draw.maskActive);
  DrawTargetMemImage = nullptr;
}

}  // namespace
