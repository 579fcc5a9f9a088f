#include "game/ui/toolkit/auto_repeat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/ui/toolkit/input_state.h"
#include "tests/ui/ui_fake_library.h"

namespace {

// The frames (1-based) in which a record triggers, for a hold pattern: one character a
// frame, 'x' held (Check asked), '.' not held.
std::vector<int> Triggers(int delay, int interval, const std::string& pattern) {
  CUI_AutoRepeat repeat(delay, interval);
  std::vector<int> frames;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == 'x' && repeat.Check()) frames.push_back(int(i) + 1);
    repeat.EndFrame();
  }
  return frames;
}

std::string Held(int frames) { return std::string(frames, 'x'); }

}  // namespace

TEST(AutoRepeat, TriggersFirstThenAfterTheDelayThenEveryInterval) {
  struct Case {
    int delay, interval;
    std::string pattern;
    std::vector<int> frames;
  } cases[] = {
      {20, 4, Held(30), {1, 21, 25, 29}},
      {0, 3, Held(9), {1, 2, 5, 8}},  // delay 0: the second trigger in frame 2
      {30, 6, Held(42), {1, 31, 37}},
      {2, 2, "xx.xxx", {1, 4, 6}},       // one frame without the hold starts over
      {1, 1, "x..x", {1, 4}},            // an idle record triggers at once
      {5, 1, "xxxxxxxx", {1, 6, 7, 8}},  // interval 1: every frame once repeating
      {3, 2, "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Triggers(c.delay, c.interval, c.pattern), c.frames)
        << "delay " << c.delay << " interval " << c.interval << " pattern " << c.pattern;
}

TEST(AutoRepeat, AFrameWithoutTheHoldMakesTheRecordIdle) {
  CUI_AutoRepeat repeat(10, 5);
  repeat.Check();
  repeat.EndFrame();
  EXPECT_EQ(repeat.GetCounter(), 1);
  repeat.EndFrame();
  EXPECT_EQ(repeat.GetCounter(), -1);
}

class InputStateTest : public testing::Test {
 protected:
  void SetUp() override {
    ui_test::BindFake();
    state_.Init(3, 2);
  }
  // One frame with these keys down.
  void Frame(std::initializer_list<int> down) {
    std::memset(ui_test::Fake().keys, 0, sizeof ui_test::Fake().keys);
    for (int key : down) ui_test::Fake().keys[key] = 1;
    ui_test::Fake().anyInput = down.size() ? *down.begin() : 0;
    state_.Update();
  }
  CZVInputState state_;
};

TEST_F(InputStateTest, AHeldKeyIsHitInItsFirstFrameAndWhenTheRepeatFires) {
  const int kLeft = 0xCB;
  std::vector<int> hits;
  for (int frame = 1; frame <= 9; ++frame) {
    Frame({kLeft});
    if (state_.IsKeyHit(kLeft)) hits.push_back(frame);
    EXPECT_TRUE(state_.IsKeyDown(kLeft));
  }
  EXPECT_EQ(hits, (std::vector<int>{1, 4, 6, 8}));
  Frame({});
  EXPECT_FALSE(state_.IsKeyHit(kLeft));
  Frame({kLeft});
  EXPECT_TRUE(state_.IsKeyHit(kLeft));  // a frame without keys started over
}

TEST_F(InputStateTest, KeysShareOneRepeatAndASecondKeyIsHitInItsOwnFirstFrame) {
  const int kUp = 0xC8, kRight = 0xCD;
  Frame({kUp});          // 1: up hit
  Frame({kUp});          // 2
  Frame({kUp, kRight});  // 3: right is new; the delay is not restarted
  EXPECT_FALSE(state_.IsKeyHit(kUp));
  EXPECT_TRUE(state_.IsKeyHit(kRight));
  Frame({kUp, kRight});  // 4: the shared repeat fires: both repeat
  EXPECT_TRUE(state_.HasRepeatFired());
  EXPECT_TRUE(state_.IsKeyHit(kUp));
  EXPECT_TRUE(state_.IsKeyHit(kRight));
  Frame({kUp, kRight});  // 5
  EXPECT_FALSE(state_.IsKeyHit(kUp));
  EXPECT_FALSE(state_.IsKeyHit(kRight));
}

TEST_F(InputStateTest, KeysOutsideTheTableAreNeverDown) {
  Frame({5});
  EXPECT_FALSE(state_.IsKeyDown(-1));
  EXPECT_FALSE(state_.IsKeyHit(256));
}
