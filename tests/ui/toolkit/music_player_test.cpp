#include "game/ui/toolkit/music_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/model/tables/data_tables.h"
#include "game/ui/toolkit/music_choice.h"
#include "tests/ui/ui_fake_library.h"
#include "tests/ui/ui_fixture.h"

namespace {

using ui_test::CallsNamed;
using ui_test::Fake;

// A small generator of its own, so that a test's sequence does not hang on the C
// runtime's.
unsigned g_seed = 1;
int NextRandom() {
  g_seed = g_seed * 1103515245u + 12345u;
  return int((g_seed >> 16) & 0x7FFF);
}

class MusicPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    ui_test::BindFake();
    player_.Reset();
    player_.SetRandomSource(NextRandom);
    ui_test::ClearCalls();
  }
  void TearDown() override { ui_test::SetTable("bgm", ""); }
  // The paths the library was asked to play, and with what play type.
  static std::vector<std::string> Played() {
    std::vector<std::string> played;
    for (const ui_test::Call& call : CallsNamed("PlaySingleSoundFile"))
      played.push_back(call.text + (call.args[0] == 3 ? " loop" : ""));
    return played;
  }
  static std::vector<int> Volumes() {
    std::vector<int> volumes;
    for (const ui_test::Call& call : CallsNamed("SetSingleSoundVolume")) volumes.push_back(call.args[0]);
    return volumes;
  }
  // The track ends: the next frame moves on.
  void EndTrack() {
    Fake().singleSoundPlaying = 0;
    player_.Update();
    Fake().singleSoundPlaying = 1;
  }

  CZVMusicPlayer player_;
};

TEST_F(MusicPlayerTest, TheVolumeCurveIsLogarithmicAndClamped) {
  const struct {
    int volume, stored, engine;
  } cases[] = {{100, 100, 10000}, {50, 50, 8494},    {10, 10, 5000}, {1, 1, 0},
               {0, 0, 0},         {150, 100, 10000}, {-5, 0, 0},     {99, 99, 9978}};
  for (const auto& c : cases) {
    player_.SetVolume(c.volume);
    EXPECT_EQ(player_.GetVolume(), c.stored) << c.volume;
    EXPECT_EQ(player_.GetEngineVolume(), c.engine) << c.volume;
    EXPECT_EQ(Volumes().back(), c.engine) << c.volume;
  }
}

TEST_F(MusicPlayerTest, EntriesAreReusedAndAddingATrackStops) {
  EXPECT_EQ(player_.AddTrack("a.ogg", true), 0);
  EXPECT_EQ(player_.AddTrack("b.ogg", false), 1);
  player_.Play(true, 1, false);
  Fake().singleSoundPlaying = 1;
  EXPECT_EQ(player_.AddTrack("c.ogg", true), 2);
  EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kStopped);
  EXPECT_EQ(player_.GetCurrent(), -1);
  EXPECT_EQ(CallsNamed("StopSingleSound").size(), 1u);
  EXPECT_EQ(player_.CountEnabled(), 2);
  EXPECT_FALSE(player_.GetTrack(1).enabled);
}

TEST_F(MusicPlayerTest, OncePlaysToTheEndAndLoopGoesOn) {
  player_.AddTrack("a.ogg", true);
  EXPECT_EQ(player_.Play(false, 0, false), 0);
  Fake().singleSoundPlaying = 1;
  EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kOnce);
  player_.Update();
  EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kOnce);
  EndTrack();
  EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kStopped);
  EXPECT_EQ(player_.GetCurrent(), 0);  // it stays current
  player_.Play(true, 0, false);
  EndTrack();
  EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kLoop);
  EXPECT_EQ(Played(), (std::vector<std::string>{"a.ogg", "a.ogg loop"}));
  // A track played starts at the player's volume.
  EXPECT_EQ(Volumes(), (std::vector<int>{10000, 10000}));
}

TEST_F(MusicPlayerTest, AnIndexThatNamesNoTrackChangesNothing) {
  player_.AddTrack("a.ogg", true);
  player_.Play(true, 0, false);
  for (int index : {-1, 1, 7}) {
    EXPECT_EQ(player_.Play(false, index, false), -1);
    EXPECT_EQ(player_.Play(true, index, true), -1);
  }
  EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kLoop);
  EXPECT_EQ(player_.GetCurrent(), 0);
  EXPECT_EQ(player_.GetFadeCounter(), -1);
  EXPECT_EQ(Played().size(), 1u);
}

TEST_F(MusicPlayerTest, TheRotationPlaysEveryTrackOnceInEachCycle) {
  player_.AddTrack("normal.ogg", false);
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg"}) player_.AddTrack(name, true);
  player_.AddTrack("final.ogg", false);
  for (unsigned seed : {1u, 7u, 1234u}) {
    g_seed = seed;
    ui_test::ClearCalls();
    player_.ClearPlayedFlags();
    ASSERT_EQ(player_.PlayRandom(), 0);
    Fake().singleSoundPlaying = 1;
    player_.Update();  // still playing: nothing new
    for (int i = 0; i < 29; ++i) EndTrack();
    std::vector<std::string> played = Played();
    ASSERT_EQ(played.size(), 30u);
    for (size_t cycle = 0; cycle < played.size(); cycle += 3) {
      std::vector<std::string> three(played.begin() + cycle, played.begin() + cycle + 3);
      std::sort(three.begin(), three.end());
      EXPECT_EQ(three, (std::vector<std::string>{"a.ogg", "b.ogg", "c.ogg"})) << "seed " << seed << " cycle " << cycle;
    }
    EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kRandom);
  }
}

TEST_F(MusicPlayerTest, TheRotationCountsOnFromTheTrackAfterTheCurrentOne) {
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "d.ogg"}) player_.AddTrack(name, true);
  player_.SetRandomSource([] { return 1; });  // always the second track still to play
  player_.PlayRandom();                       // from entry 0: b
  EndTrack();                                 // from c among a, c, d: d
  EndTrack();                                 // from a among a, c: c
  EndTrack();                                 // a alone
  EndTrack();                                 // a new cycle from b: c
  EXPECT_EQ(Played(), (std::vector<std::string>{"b.ogg", "d.ogg", "c.ogg", "a.ogg", "c.ogg"}));
}

TEST_F(MusicPlayerTest, WithoutEnabledTracksTheRotationDoesNotStart) {
  player_.AddTrack("normal.ogg", false);
  player_.Play(true, 0, false);
  EXPECT_EQ(player_.PlayRandom(), -1);
  EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kLoop);
  EXPECT_EQ(player_.GetCurrent(), 0);
}

TEST_F(MusicPlayerTest, AFadeTakesAtMost182FramesAndThePendingTrackStartsAtFullVolume) {
  player_.AddTrack("field.ogg", false);
  player_.AddTrack("battle.ogg", false);
  player_.Play(true, 0, false);
  Fake().singleSoundPlaying = 1;
  EXPECT_EQ(player_.Play(true, 1, true), 0);
  EXPECT_EQ(player_.GetFadeCounter(), 10000);
  EXPECT_EQ(player_.GetCurrent(), 0);  // the old track plays on meanwhile
  ui_test::ClearCalls();
  int frames = 0;
  while (Played().empty() && frames < 1000) {
    player_.Update();
    ++frames;
  }
  EXPECT_EQ(frames, 182);
  EXPECT_EQ(Played(), std::vector<std::string>{"battle.ogg loop"});
  EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kLoop);
  EXPECT_EQ(player_.GetCurrent(), 1);
  EXPECT_EQ(player_.GetFadeCounter(), -1);
  EXPECT_EQ(player_.GetPending(), -1);
  const std::vector<int> volumes = Volumes();
  ASSERT_EQ(volumes.size(), 182u);  // 181 faded frames, then the new track's volume
  EXPECT_EQ(volumes[0], 9978);      // 99 %
  EXPECT_EQ(volumes[90], CZVMusicPlayer::VolumeToEngine(100 * (10000 - 55 * 91) / 10000));
  EXPECT_EQ(volumes[180], 0);  // 45 of 10000 is no whole percent
  EXPECT_TRUE(std::is_sorted(volumes.rbegin() + 1, volumes.rend()));
  EXPECT_EQ(volumes.back(), 10000);
}

TEST_F(MusicPlayerTest, AFadeEndsAtOnceWhenTheTrackHasStopped) {
  player_.AddTrack("field.ogg", false);
  player_.AddTrack("battle.ogg", false);
  player_.Play(true, 0, false);
  Fake().singleSoundPlaying = 0;
  player_.Play(false, 1, true);
  player_.Update();
  EXPECT_EQ(Played(), (std::vector<std::string>{"field.ogg loop", "battle.ogg"}));
  EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kOnce);
}

TEST_F(MusicPlayerTest, AFadeRequestedWhileStoppedWaitsForAMode) {
  player_.AddTrack("field.ogg", false);
  player_.AddTrack("a.ogg", true);
  player_.Play(true, 0, true);
  for (int i = 0; i < 300; ++i) player_.Update();
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(player_.GetFadeCounter(), 10000);
  player_.PlayRandom();
  Fake().singleSoundPlaying = 1;
  player_.Update();
  EXPECT_EQ(player_.GetFadeCounter(), 10000 - 55);
}

// The "bgm" table and the choice of music by the game situation.
class MusicChoiceTest : public MusicPlayerTest {
 protected:
  int Load(const std::string& table) {
    ui_test::SetTable("bgm", table);
    Fake().messages.clear();
    const int result = choice_.LoadBgmList(player_, "game/");
    Fake().singleSoundPlaying = 1;
    ui_test::ClearCalls();
    return result;
  }
  CZVMusicChoice choice_;
};

TEST_F(MusicChoiceTest, TheTableGivesTheRotationAndTheTwoTracks) {
  EXPECT_EQ(Load("1,res/bgm/old.ogg\n0,res/bgm/town1.ogg\n2,res/bgm/battle.ogg\n1,res/bgm/field.ogg\n"
                 "5,res/bgm/other.ogg\n0,res/bgm/town2.ogg\n"),
            0);
  ASSERT_EQ(player_.GetTrackCount(), 6);
  EXPECT_EQ(player_.GetTrack(1).path, "game/res/bgm/town1.ogg");
  EXPECT_EQ(player_.CountEnabled(), 2);
  EXPECT_EQ(choice_.GetNormalTrack(), 3);  // the last row of kind 1
  EXPECT_EQ(choice_.GetFinalTrack(), 2);
  EXPECT_EQ(choice_.GetChoice(), CZVMusicChoice::kNone);
}

TEST_F(MusicChoiceTest, TheShippedListHasARotationAndBothTracks) {
  const std::string data = std::string(ZV_TEST_SOURCE_DIR) + "/../data/";
  ASSERT_EQ(FindDataTable("bgm")->Load(data + "table/bgm.csv"), 0);
  Fake().messages.clear();
  EXPECT_EQ(choice_.LoadBgmList(player_, data), 0);
  EXPECT_TRUE(Fake().messages.empty());
  EXPECT_GE(player_.CountEnabled(), 2);
  ASSERT_GE(choice_.GetNormalTrack(), 0);
  ASSERT_GE(choice_.GetFinalTrack(), 0);
  EXPECT_NE(choice_.GetNormalTrack(), choice_.GetFinalTrack());
  for (int i = 0; i < player_.GetTrackCount(); ++i) {
    std::FILE* file = std::fopen(player_.GetTrack(i).path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << player_.GetTrack(i).path;
    if (file) std::fclose(file);
  }
}

TEST_F(MusicChoiceTest, BadRowsAreRefusedAndTheOthersListed) {
  EXPECT_EQ(Load("x,res/bgm/a.ogg\n0\n1,\n0,res/bgm/b.ogg\n"), -1);
  EXPECT_EQ(player_.GetTrackCount(), 1);
  ASSERT_EQ(Fake().messages.size(), 3u);
  EXPECT_EQ(Fake().messages[0], "bgm.csv(1): 曲の種類 (1列目) が整数ではありません: \"x\"");
  EXPECT_EQ(Fake().messages[2], "bgm.csv(3): 曲のファイル名 (2列目) が空です");
  EXPECT_EQ(choice_.GetNormalTrack(), -1);
}

TEST_F(MusicChoiceTest, TheSituationChoosesAFadeOrTheRotationOnlyWhenItChanges) {
  Load("1,field.ogg\n2,battle.ogg\n0,town1.ogg\n0,town2.ogg\n");
  choice_.Choose(player_, CZVMusicChoice::kSituationSealed);
  EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kRandom);
  EXPECT_EQ(Played().size(), 1u);
  choice_.Choose(player_, CZVMusicChoice::kSituationSealed);
  EXPECT_EQ(Played().size(), 1u);
  choice_.Choose(player_, CZVMusicChoice::kSituationNormal);
  EXPECT_EQ(choice_.GetChoice(), CZVMusicChoice::kNormal);
  EXPECT_EQ(player_.GetPending(), 0);
  EXPECT_EQ(player_.GetFadeCounter(), 10000);
  choice_.Choose(player_, CZVMusicChoice::kSituationFinalPhase);
  EXPECT_EQ(player_.GetPending(), 1);
}

TEST_F(MusicChoiceTest, WithoutANormalOrFinalTrackTheRotationPlaysOn) {
  Load("0,town1.ogg\n0,town2.ogg\n");
  choice_.Choose(player_, CZVMusicChoice::kSituationSealed);
  const int current = player_.GetCurrent();
  for (CZVMusicChoice::Situation situation : {CZVMusicChoice::kSituationNormal, CZVMusicChoice::kSituationFinalPhase}) {
    choice_.Choose(player_, situation);
    EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kRandom);
    EXPECT_EQ(player_.GetFadeCounter(), -1);
    EXPECT_EQ(player_.GetCurrent(), current);
    for (int i = 0; i < 200; ++i) player_.Update();
    EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kRandom);
  }
  EXPECT_EQ(Played().size(), 1u);
  // From silence the rotation starts again.
  player_.Stop();
  choice_.SetChoice(CZVMusicChoice::kRotation);
  choice_.Choose(player_, CZVMusicChoice::kSituationNormal);
  EXPECT_EQ(player_.GetMode(), CZVMusicPlayer::kRandom);
  EXPECT_EQ(Played().size(), 2u);
  for (const std::string& path : Played()) EXPECT_FALSE(path.empty());
}

TEST_F(MusicChoiceTest, AGameThatStartsOutsideTheRotationHearsItsTrackAtOnce) {
  Load("1,field.ogg\n2,battle.ogg\n0,town1.ogg\n");
  choice_.Choose(player_, CZVMusicChoice::kSituationNormal);
  EXPECT_EQ(Played(), std::vector<std::string>{"game/field.ogg loop"});
  EXPECT_EQ(player_.GetFadeCounter(), -1);
  // Turned off (volume 0, stopped): the change of situation waits for the music to come
  // back, as a fade that runs once the rotation starts again.
  player_.SetVolume(0);
  player_.Stop();
  choice_.SetChoice(CZVMusicChoice::kRotation);
  choice_.Choose(player_, CZVMusicChoice::kSituationFinalPhase);
  EXPECT_EQ(Played().size(), 1u);
  EXPECT_EQ(player_.GetPending(), 1);
  player_.SetVolume(10);
  player_.PlayRandom();
  for (int i = 0; i < 182; ++i) player_.Update();
  EXPECT_EQ(Played().back(), "game/battle.ogg loop");
}

}  // namespace
