// The start's late steps: each runs once, in order, and before its result is first used.
// The run over the fake library presents its first frame before it loads what the first
// screen does not show (the title picture, the map's sheets, the sound effects), loads
// them in the frames after, and draws the title only with its picture.
#include "game/ui/frame/startup_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "game/model/tables/sound_effects.h"
#include "game/ui/frame/frame_loop.h"
#include "game/ui/map/map_pictures.h"
#include "tests/ui/frame_fixture.h"

using namespace ui_test;

namespace {

TEST(StartupSteps, RunOnceInTheOrderAdded) {
  std::vector<int> ran;
  CZVStartupSteps steps;
  for (int i = 0; i < 4; ++i) steps.Add([&ran, i] { ran.push_back(i); });
  EXPECT_TRUE(steps.RunNext());
  steps.RunThrough(2);  // what comes before a step runs first
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  steps.RunThrough(1);  // already run: nothing again
  steps.RunAll();
  EXPECT_FALSE(steps.RunNext());
  steps.RunAll();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(steps.IsDone());
}

TEST(StartupSteps, AStepThatNeedsTheRestDoesNotRunItselfAgain) {
  std::vector<int> ran;
  CZVStartupSteps steps;
  steps.Add([&] {
    ran.push_back(0);
    steps.RunAll();
  });
  steps.Add([&] { ran.push_back(1); });
  steps.RunNext();
  EXPECT_EQ(ran, (std::vector<int>{0, 1}));
  EXPECT_TRUE(steps.IsDone());
}

// The program's run over the fake library and a copy of the shipped data.
class StartupRunTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { folder_ = CopyDataFolder(); }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }
  void SetUp() override {
    BindFakeImages();
    BindFakeMouse();
    previous_ = GetProgramFolderOverride();
    SetProgramFolderOverride(folder_);
    milestones_.clear();
    passes_ = 0;
    // The pictures are the program's globals: an earlier test's must not count here.
    std::fill(std::begin(MapPictures), std::end(MapPictures), -1);
  }
  void TearDown() override { SetProgramFolderOverride(previous_); }

  // The calls of one name whose path ends in the text.
  static std::vector<size_t> Loads(const char* name, const std::string& ending) {
    std::vector<size_t> at;
    const std::vector<Call>& calls = Fake().calls;
    for (size_t i = 0; i < calls.size(); ++i) {
      const std::string& text = calls[i].text;
      if (calls[i].name == name && text.size() >= ending.size() &&
          text.compare(text.size() - ending.size(), ending.size(), ending) == 0)
        at.push_back(i);
    }
    return at;
  }
  static size_t FirstCall(const char* name) {
    const std::vector<Call>& calls = Fake().calls;
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].name == name) return i;
    return calls.size();
  }

  static CZVProgramCalls Calls() {
    CZVProgramCalls calls = {};
    calls.EngineStartup = [] { return 0; };
    calls.EngineShutdown = [] { return 0; };
    // A click skips the prologue at the third pass; the loop ends after the tenth.
    calls.ServiceWindowMessages = [] {
      ++passes_;
      if (passes_ == 3) frame_->StopTitleTicker();
      return passes_ > 10 ? -1 : 0;
    };
    calls.SetCloseButtonCloses = [](int) { return 0; };
    calls.TakeWindowCloseRequest = [](int) { return 0; };
    calls.ReportStartupMilestone = [](int milestone) {
      milestones_.push_back({milestone, Fake().calls.size(), MapPictures[kPicTitle]});
    };
    return calls;
  }

  struct Milestone {
    int milestone;
    size_t callsBefore;
    int titlePicture;
  };
  static std::string folder_;
  static std::vector<Milestone> milestones_;
  static int passes_;
  static CMainFrame* frame_;
  std::string previous_;
};

std::string StartupRunTest::folder_;
std::vector<StartupRunTest::Milestone> StartupRunTest::milestones_;
int StartupRunTest::passes_ = 0;
CMainFrame* StartupRunTest::frame_ = nullptr;

TEST_F(StartupRunTest, TheFirstFrameComesBeforeWhatItDoesNotShowAndTheTitleWithItsPicture) {
  CMainFrame frame;
  frame_ = &frame;
  EXPECT_EQ(RunProgram(frame, Calls(), nullptr, nullptr, "", 0), 0);
  frame_ = nullptr;

  ASSERT_EQ(milestones_.size(), 2u);
  EXPECT_EQ(milestones_[0].milestone, kMilestoneFirstFrame);
  EXPECT_EQ(milestones_[1].milestone, kMilestoneTitle);
  const size_t firstPresent = FirstCall("PresentScreen");
  EXPECT_EQ(milestones_[0].callsBefore, firstPresent + 1);
  // Nothing of the late steps before the first frame, each file loaded exactly once after.
  for (const char* picture : {"title.png", "land.png", "buildings.png", "town_peace.png"}) {
    const std::vector<size_t> loads = Loads("LoadImageFile", picture);
    ASSERT_EQ(loads.size(), 1u) << picture;
    EXPECT_GT(loads[0], firstPresent) << picture;
  }
  for (const char* effect : kSoundEffectFiles) {
    const std::vector<size_t> loads = Loads("LoadSoundFile", effect);
    ASSERT_EQ(loads.size(), 1u) << effect;
    EXPECT_GT(loads[0], firstPresent) << effect;
  }
  // The title is told once its picture is there, and only after the prologue was skipped.
  EXPECT_NE(milestones_[1].titlePicture, -1);
  EXPECT_LT(Loads("LoadImageFile", "title.png")[0], milestones_[1].callsBefore);
  EXPECT_TRUE(frame.IsStartupFinished());
  EXPECT_TRUE(frame.GetStartupProblems().empty());
}

TEST_F(StartupRunTest, AnEffectPlayedBeforeTheLateStepsLoadsTheEffectsFirstAndOnce) {
  CMainFrame frame;
  frame.PreInit(nullptr, nullptr, "", 0);
  ASSERT_EQ(frame.InitFirstScreen(), 0);
  EXPECT_TRUE(Loads("LoadSoundFile", "").empty());
  EXPECT_FALSE(frame.IsStartupFinished());
  frame.PlayClickSe();
  const size_t played = FirstCall("PlaySoundHandle");
  ASSERT_LT(played, Fake().calls.size());
  EXPECT_EQ(Fake().calls[played].args[0], frame.GetEffect(CMainFrame::kEffectClick));
  EXPECT_EQ(Loads("LoadSoundFile", "").size(), size_t(CMainFrame::kEffectCount));
  EXPECT_LT(Loads("LoadSoundFile", kSoundEffectFiles[CMainFrame::kEffectClick])[0], played);
  // Loaded at the volume the settings give, like effects loaded at the start.
  for (const Call& call : CallsNamed("SetSoundVolume")) {
    if (call.args[1] == frame.GetEffect(CMainFrame::kEffectClick)) {
      EXPECT_EQ(call.args[0], frame.GetEffectVolume());
    }
  }
  while (frame.RunStartupStep() == 0 && !frame.IsStartupFinished()) {
  }
  EXPECT_EQ(Loads("LoadSoundFile", "").size(), size_t(CMainFrame::kEffectCount));
}

TEST_F(StartupRunTest, AGameStartsWithEveryPictureOfTheMap) {
  CMainFrame frame;
  frame.PreInit(nullptr, nullptr, "", 0);
  ASSERT_EQ(frame.InitFirstScreen(), 0);
  EXPECT_EQ(MapPictures[kPicLand], -1);
  ASSERT_EQ(frame.GetSession().NewGame((folder_ + "maps/map01.zvm").c_str(), "f", "p"), 0);
  EXPECT_NE(MapPictures[kPicLand], -1);
  EXPECT_NE(MapPictures[kPicPictgraph], -1);
  EXPECT_TRUE(frame.IsStartupFinished());
}

}  // namespace
