// The tutorial as the shipped table tells it: every step's action carried out in order on
// a new game of the tutorial map, then the days run at fast speed as its last page says.
// The scenario is won by the week its texts name, with the cash they name, before the war
// can end it. And the replay itself refuses the steps a player could not take.
#include "tools/zvsim/tutorial_replay.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/base/event_code.h"
#include "game/model/base/string_utils.h"
#include "game/model/files/csv_table.h"
#include "game/model/files/map_file.h"
#include "game/model/game_model.h"
#include "game/model/game_session.h"
#include "game/model/scenario/victory_conditions.h"
#include "game/model/tables/data_tables.h"

namespace {

const std::string kData = std::string(ZV_DATA_DIR) + "/";

class Recorder : public CZVSessionHost {
 public:
  void LogEvent(int code, int first, int) override {
    if ((code == kEventWarWon || code == kEventWarLost) && first == 0 && warDay < 0) warDay = day;
  }
  void ShowScenarioResult(int r) override {
    if (decidedDay >= 0) return;
    result = r;
    decidedDay = day;
  }
  int day = 0, result = 0, decidedDay = -1, warDay = -1;
};

// The map of the data set whose list position is the tutorial's map number.
std::string TutorialMap(int number) {
  const std::string folder = kData + "maps/";
  DIR* dir = opendir(folder.c_str());
  std::string found;
  while (dirent* e = dir ? readdir(dir) : nullptr) {
    const std::string path = folder + e->d_name;
    CZVMapFile map;
    if (e->d_name[0] != '.' && map.Load(path.c_str()) == 0 && map.GetListPosition() == number) found = path;
  }
  if (dir) closedir(dir);
  return found;
}

class TutorialReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProgramFolderOverride(kData);
    session_.GetSettings().Load();
    session_.Attach(&recorder_);
  }
  CZVGameSession session_;
  Recorder recorder_;
};

std::string Number(int64_t n) { return std::to_string(n); }

}  // namespace

TEST_F(TutorialReplayTest, TheShippedStepsWinTheTutorialAsItsTextsSay) {
  const CZVCsvTable* table = FindDataTable("tutorialdata");
  ASSERT_NE(table, nullptr);
  int number = 0;
  std::vector<TutorialStep> steps;
  std::string error;
  ASSERT_EQ(ReadTutorialSteps(*table, &number, &steps, &error), 0) << error;
  const std::string map = TutorialMap(number);
  ASSERT_FALSE(map.empty()) << "no map has the list position " << number;
  ASSERT_EQ(session_.NewGame(map.c_str(), "練習商会", "見習い"), 0);
  CZVGameModel& model = session_.GetModel();

  TutorialReplay replay(model);
  for (const TutorialStep& step : steps) {
    SCOPED_TRACE("row " + std::to_string(step.row + 1) + ": " + step.text);
    ASSERT_EQ(replay.Do(step, &error), 0) << error;
  }
  // The steps themselves take no game time: the game waits while the tutorial runs.
  EXPECT_EQ(model.GetDay(), 0);

  // The goal and the week the texts name are the map's.
  const CZVVictoryConditions& goals = model.GetVictoryConditions();
  ASSERT_NE(goals.GetCondition(0), nullptr);
  const CZVVictoryCondition& cash = *goals.GetCondition(0);
  ASSERT_EQ(cash.id, 100) << "the tutorial's goal is cash";
  const std::string last = steps.back().text, briefing = goals.GetText(1);
  const std::string value = Number(cash.value), week = Number(goals.GetLimitWeek()) + "週目";
  EXPECT_NE(last.find(value), std::string::npos) << "the last page names the goal " << value;
  EXPECT_NE(last.find(week), std::string::npos) << "the last page names the week " << week;
  EXPECT_NE(briefing.find(value), std::string::npos) << "the briefing names the goal " << value;
  EXPECT_NE(briefing.find(week), std::string::npos) << "the briefing names the week " << week;

  // Fast speed until the scenario is decided.
  const int lastDay = LastDayOfWeek(goals.GetLimitWeek());
  while (recorder_.decidedDay < 0 && model.GetDay() <= lastDay && !model.IsGameOver()) {
    recorder_.day = model.GetDay();
    session_.StepDay();
  }
  ASSERT_GE(recorder_.decidedDay, 0) << "not decided by week " << goals.GetLimitWeek();
  EXPECT_TRUE(recorder_.result == 1 || recorder_.result == 2) << "result " << recorder_.result;
  EXPECT_LE(WeekOfDay(recorder_.decidedDay), goals.GetLimitWeek());
  EXPECT_GE(model.GetCash(), cash.value);
  // The goal won it, not the war's end.
  EXPECT_TRUE(recorder_.warDay < 0 || recorder_.warDay > recorder_.decidedDay)
      << "the war ended on day " << recorder_.warDay;
  // And the war ends in the week the texts give for the hero's arrival at the castle.
  while (recorder_.warDay < 0 && model.GetDay() <= lastDay && !model.IsGameOver()) {
    recorder_.day = model.GetDay();
    session_.StepDay();
  }
  ASSERT_GE(recorder_.warDay, 0) << "the war does not end by week " << goals.GetLimitWeek();
  const std::string arrival = Number(WeekOfDay(recorder_.warDay)) + "週目ごろ";
  EXPECT_NE(last.find(arrival), std::string::npos)
      << "the last page gives the war's end: week " << WeekOfDay(recorder_.warDay);
  EXPECT_NE(briefing.find(arrival), std::string::npos)
      << "the briefing gives the war's end: week " << WeekOfDay(recorder_.warDay);
  std::printf("tutorial: won in week %d with %lld, the war ended in week %d\n", WeekOfDay(recorder_.decidedDay),
              static_cast<long long>(model.GetCash()), WeekOfDay(recorder_.warDay));
}

// Empty lines, or rows of commas only, before the map's number, between the steps and at
// the end are no steps, as in the program.
TEST(TutorialStepsTable, EmptyRowsAreNoSteps) {
  const std::string text = "\r\n7\r\n\r\n0,0,0,0,0,0,0,1,2,3,0,first\r\n,,,\r\n0,0,0,0,0,0,0,4,5,6,1,second\r\n\r\n";
  CZVCsvTable table;
  table.LoadFromMemory(text.data(), text.size(), "tutorialdata.csv");
  int number = 0;
  std::vector<TutorialStep> steps;
  std::string error;
  ASSERT_EQ(ReadTutorialSteps(table, &number, &steps, &error), 0) << error;
  EXPECT_EQ(number, 7);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].control, 1);
  EXPECT_EQ(steps[0].text, "first");
  EXPECT_EQ(steps[1].valueB, 6);
  EXPECT_EQ(steps[1].clickCode, 1);
  EXPECT_EQ(steps[1].text, "second");
}

// The replay takes only what the program would: each case is the table's own steps with
// one step changed into something a player could not do at that point.
TEST_F(TutorialReplayTest, RefusesStepsThePlayerCouldNotTake) {
  const CZVCsvTable* table = FindDataTable("tutorialdata");
  ASSERT_NE(table, nullptr);
  int number = 0;
  std::vector<TutorialStep> shipped;
  std::string error;
  ASSERT_EQ(ReadTutorialSteps(*table, &number, &shipped, &error), 0) << error;
  const std::string map = TutorialMap(number);

  // The first step that opens a facility's window and the one that links a supplier.
  auto firstOf = [&](int control, int click) {
    for (size_t i = 0; i < shipped.size(); ++i)
      if (shipped[i].control == control && shipped[i].clickCode == click) return int(i);
    return -1;
  };
  const int product = firstOf(TutorialReplay::kGoodsList, 1);
  const int link = firstOf(TutorialReplay::kSupplierListA, 1);
  const int build = firstOf(TutorialReplay::kBuildButton, 0);
  ASSERT_GE(product, 0);
  ASSERT_GE(link, 0);
  ASSERT_GE(build, 0);

  struct Case {
    const char* what;
    int at;  // the step replaced
    TutorialStep step;
  };
  TutorialStep tool;
  tool.control = TutorialReplay::kRoadTool;
  TutorialStep otherGoods = shipped[size_t(product)];
  otherGoods.valueA = 999;  // goods the facility does not handle
  TutorialStep wrongSupplier = shipped[size_t(link)];
  wrongSupplier.valueA = 99;  // no such facility
  TutorialStep anyTile;
  anyTile.control = TutorialReplay::kMapSurface;
  anyTile.valueA = -1;
  anyTile.valueB = -1;
  TutorialStep canal;
  canal.control = TutorialReplay::kCanalTool;
  // The road tool builds without asking the tutorial: no step can wait for its release.
  TutorialStep roadTile;
  roadTile.control = TutorialReplay::kMapSurface;
  const Case cases[] = {
      {"a tool under an open window", link, tool},
      {"goods the facility does not handle", product, otherGoods},
      {"a supplier that is not there", link, wrongSupplier},
      {"a tile left to the player", 1, anyTile},
      {"the hidden canal button", 1, canal},
  };
  // A release on the map with the road tool in hand, at the page that teaches the road.
  int roadPage = -1;
  for (size_t i = 0; i < shipped.size(); ++i)
    if (shipped[i].control == TutorialReplay::kRoadTool) roadPage = int(i) + 1;
  ASSERT_GT(roadPage, 0);
  roadTile.valueA = shipped[size_t(roadPage)].valueA;
  roadTile.valueB = shipped[size_t(roadPage)].valueB;
  ASSERT_GE(roadTile.valueA, 0) << "the road's page names its tile";
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({"a road tile the tutorial cannot see", roadPage, roadTile});
  for (const Case& c : all) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(session_.NewGame(map.c_str(), "練習商会", "見習い"), 0);
    TutorialReplay replay(session_.GetModel());
    for (int i = 0; i < c.at; ++i) ASSERT_EQ(replay.Do(shipped[size_t(i)], &error), 0) << error;
    EXPECT_EQ(replay.Do(c.step, &error), -1);
    EXPECT_FALSE(error.empty());
  }

  // Building twice from the colony window needs the type chosen again.
  ASSERT_EQ(session_.NewGame(map.c_str(), "練習商会", "見習い"), 0);
  TutorialReplay replay(session_.GetModel());
  for (int i = 0; i <= build; ++i) ASSERT_EQ(replay.Do(shipped[size_t(i)], &error), 0) << error;
  EXPECT_EQ(replay.Do(shipped[size_t(build)], &error), -1);
}
