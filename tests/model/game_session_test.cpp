// The game session: the step timer on a fake clock, new games, saves and loads that fail
// without touching the running game, and the hand-over of a day's events.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/model/base/atomic_file.h"
#include "game/model/base/model_messages.h"
#include "game/model/files/save_header.h"
#include "game/model/game_session.h"
#include "game/model/save_file.h"
#include "tests/model/game_fixture.h"
#include "tests/model/scratch_folder.h"

using namespace game_fixture;

namespace {

// Steps interval, then the (now, expected) calls; a negative interval pauses.
struct TimerCall {
  int interval;
  uint32_t now;
  bool day;
};

TEST(StepTimerTest, RunsADayOnlyAfterTheIntervalAndPausingDoesNotUseItUp) {
  const std::vector<std::vector<TimerCall>> cases = {
      // 5000 ms: the first running call starts the count.
      {{5000, 1000, false}, {5000, 6000, false}, {5000, 6001, true}, {5000, 6002, false}, {5000, 11002, true}},
      // A pause of 10 s in between delays the day by those 10 s.
      {{5000, 1000, false},
       {5000, 3000, false},
       {-1, 13000, false},
       {5000, 13000, false},
       {5000, 16000, false},
       {5000, 16001, true}},
      // Starting paused.
      {{-1, 500, false}, {-1, 900, false}, {200, 1000, false}, {200, 1100, false}, {200, 1101, true}},
      // Across the wrap of the 32-bit clock.
      {{200, 0xFFFFFF80u, false}, {200, 0xFFFFFFFFu, false}, {200, 8, false}, {200, 72, false}, {200, 73, true}},
      // A clock that reads 0 is an ordinary time, not "never started".
      {{100, 0, false}, {-1, 0, false}, {100, 50, false}, {100, 101, true}},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    CZVStepTimer timer;
    for (size_t i = 0; i < cases[k].size(); ++i) {
      const TimerCall& c = cases[k][i];
      EXPECT_EQ(timer.Tick(c.interval, c.now), c.day) << "case " << k << " call " << i;
    }
  }
}

class RecordingHost : public CZVSessionHost {
 public:
  uint32_t GetMilliseconds() override { return now; }
  void LogEvent(int code, int first, int second) override { logged.push_back({code, first, second}); }
  void SizeMapView(int width, int height) override { sized.push_back(width * 1000 + height); }
  void RebuildMapView() override { ++rebuilds; }
  void RefreshCash() override { ++cashRefreshes; }
  void ShowScenarioResult(int result) override { results.push_back(result); }
  void OpenGameOver(bool heroWon, bool bankrupt) override { gameOvers.push_back(heroWon ? 1 : bankrupt ? 3 : 2); }

  uint32_t now = 0;
  std::vector<Event> logged;
  std::vector<int> sized, results, gameOvers;
  int rebuilds = 0, cashRefreshes = 0;
};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDefaultData();
    session.Attach(&host);
    BuildMap(map);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(map.Serialize(&bytes), 0);
    ASSERT_EQ(WriteFileAtomically(dir.Path("test.zvm"), bytes.data(), bytes.size()), 0);
    session.GetResults().SetPath(dir.Path("result.zvr"));
    ASSERT_EQ(session.NewGame(dir.Path("test.zvm").c_str(), "firm", "player"), 0);
  }

  void SetCash(int64_t cash) {
    CZVLedger& ledger = session.GetModel().GetFirm().GetLedger();
    const int64_t delta = cash - session.GetModel().GetCash();
    const int code = delta >= 0 ? kTransactionSales : kTransactionConstructionCost;
    ASSERT_EQ(ledger.PostEntry(ledger.CreateEntry(code, delta >= 0 ? delta : -delta)), 0);
  }

  ScratchFolder dir;
  RecordingHost host;
  CZVGameSession session;
  CZVMapFile map;
};

TEST_F(SessionTest, NewGameStoresTheNamesAndSizesTheView) {
  EXPECT_EQ(session.GetModel().GetFirm().GetFirmName(), "firm");
  EXPECT_EQ(session.GetModel().GetFirm().GetPlayerName(), "player");
  EXPECT_EQ(host.sized, (std::vector<int>{16004}));
  EXPECT_EQ(host.rebuilds, 1);
}

TEST_F(SessionTest, AMapThatDoesNotLoadKeepsTheRunningGame) {
  session.StepDay();
  const CZVGameModel* before = &session.GetModel();
  dir.Write("broken.zvm", "zvm\0garbage");
  EXPECT_EQ(session.NewGame(dir.Path("broken.zvm").c_str(), "x", "y"), -1);
  EXPECT_EQ(session.NewGame(dir.Path("missing.zvm").c_str(), "x", "y"), -1);
  EXPECT_EQ(&session.GetModel(), before);
  EXPECT_EQ(session.GetModel().GetDay(), 1);
  EXPECT_EQ(session.GetModel().GetFirm().GetFirmName(), "firm");
}

TEST_F(SessionTest, TickRunsAtMostOneDayWhenTheIntervalHasPassed) {
  host.now = 100;
  session.Tick(5000);
  host.now = 5100;
  session.Tick(5000);
  EXPECT_EQ(session.GetModel().GetDay(), 0);
  host.now = 50000;  // long overdue: still one day
  session.Tick(5000);
  EXPECT_EQ(session.GetModel().GetDay(), 1);
  EXPECT_EQ(host.cashRefreshes, 1);
  session.Tick(5000);
  EXPECT_EQ(session.GetModel().GetDay(), 1);
}

TEST_F(SessionTest, AFailedScenarioSavesTheResultsButRecordsNothing) {
  SetCash(-20000);
  session.StepDay();
  EXPECT_EQ(host.results, (std::vector<int>{-1}));
  EXPECT_TRUE(std::filesystem::exists(dir.Path("result.zvr")));
  EXPECT_EQ(session.GetResults().GetCount(), 0);
  EXPECT_TRUE(host.gameOvers.empty());  // the step returned 0
  session.StepDay();
  EXPECT_EQ(session.GetLastOutcome(), -1);
  EXPECT_TRUE(host.gameOvers.empty());
}

TEST_F(SessionTest, AVictoryIsRecordedWithTheDateCodeAfterTheStep) {
  // Only the cash goal, which is met, with the target week reached on day 15 (week 3).
  BuildMap(map, true, 3, 3);
  map.SetCondition(1, -1, 0, 0, 0);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(map.Serialize(&bytes), 0);
  ASSERT_EQ(WriteFileAtomically(dir.Path("short.zvm"), bytes.data(), bytes.size()), 0);
  ASSERT_EQ(session.NewGame(dir.Path("short.zvm").c_str(), "firm", "player"), 0);
  SetCash(40000);
  *GetDayCounter() = 15;
  session.StepDay();
  ASSERT_EQ(host.results, (std::vector<int>{2}));
  const int i = session.GetResults().FindRecord("test map");
  ASSERT_GE(i, 0);
  EXPECT_EQ(session.GetResults().GetDateCode(i), 33);
  EXPECT_EQ(session.GetResults().GetResult(i), 2);
  CZVResultFile onDisk;
  ASSERT_EQ(onDisk.Load(dir.Path("result.zvr")), 0);
  EXPECT_EQ(onDisk.GetDateCode(onDisk.FindRecord("test map")), 33);
}

TEST_F(SessionTest, EventsAreLoggedAndAGameOverOpensTheDialog) {
  session.GetModel().GetVictoryConditions().SetUndecided(false);
  SetCash(-3);
  session.StepDay();
  EXPECT_EQ(host.logged, (std::vector<Event>{{kEventLackingFunds, 0, 0}}));
  SetCash(-20000);
  session.StepDay();
  EXPECT_EQ(host.gameOvers, (std::vector<int>{3}));
  EXPECT_EQ(host.logged.back(), (Event{kEventWarLost, -1, -1}));
}

TEST_F(SessionTest, SaveAndLoadThroughTheSession) {
  for (int i = 0; i < 9; ++i) session.StepDay();
  const std::string path = dir.Path("game.zvs");
  ASSERT_EQ(session.Save(path.c_str(), session.GetModel()), 0);
  uint8_t header[kSaveHeaderSize];
  ASSERT_EQ(ReadSaveHeader(path.c_str(), header), 0);
  EXPECT_EQ(header[140], 1);  // still undecided
  EXPECT_STREQ(GetSaveHeaderTitle(header), "test map");
  EXPECT_EQ(GetSaveHeaderDate(header), GetSaveDateCode());

  for (int i = 0; i < 5; ++i) session.StepDay();
  ASSERT_EQ(session.Load(path.c_str()), 0);
  EXPECT_EQ(session.GetModel().GetDay(), 9);
  EXPECT_EQ(session.GetModel().GetFirm().GetFirmName(), "firm");
  EXPECT_EQ(session.GetModel().GetEventCount(), 0);
}

TEST_F(SessionTest, ASaveAfterTheDecisionHasZeroAtOffset140) {
  session.GetModel().GetVictoryConditions().SetUndecided(false);
  const std::string path = dir.Path("decided.zvs");
  ASSERT_EQ(session.Save(path.c_str(), session.GetModel()), 0);
  std::string bytes;
  ASSERT_EQ(ReadWholeFile(path, bytes), 0);
  ASSERT_GT(bytes.size(), 141u);
  EXPECT_EQ(bytes[140], 0);
}

TEST_F(SessionTest, ALoadThatFailsAnywhereKeepsTheRunningGame) {
  const std::string path = dir.Path("game.zvs");
  ASSERT_EQ(session.Save(path.c_str(), session.GetModel()), 0);
  std::string good;
  ASSERT_EQ(ReadWholeFile(path, good), 0);
  for (int i = 0; i < 4; ++i) session.StepDay();
  const int64_t cash = session.GetModel().GetCash();
  const CZVGameModel* before = &session.GetModel();

  std::vector<std::string> broken;
  broken.push_back(good.substr(0, 100));              // header cut short
  broken.push_back(good.substr(0, good.size() - 1));  // body cut short
  std::string version = good;
  version[132] = char(0x12);  // header version 10002
  broken.push_back(version);
  std::string rootVersion = good;
  rootVersion[276 + 8] = char(0x12);  // root version 10002
  broken.push_back(rootVersion);
  std::string child = good;
  // The first child (the tile map) gets a version it cannot read.
  child[276 + 8 + 15 + 8] = char(0x7F);
  broken.push_back(child);
  for (size_t k = 0; k < broken.size(); ++k) {
    dir.Write("bad.zvs", broken[k]);
    EXPECT_EQ(session.Load(dir.Path("bad.zvs").c_str()), -1) << k;
    EXPECT_EQ(&session.GetModel(), before) << k;
    EXPECT_EQ(session.GetModel().GetDay(), 4) << k;
    EXPECT_EQ(session.GetModel().GetCash(), cash) << k;
  }
  EXPECT_EQ(session.Load(dir.Path("none.zvs").c_str()), -1);
}

// Whether one of the texts holds every one of the parts.
bool AnyTextHas(const std::vector<std::string>& texts, const std::vector<std::string>& parts) {
  for (const std::string& text : texts) {
    bool all = true;
    for (const std::string& part : parts) all = all && text.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

// A map that names a row its table lacks (a goods goal, a tile's land or transport) is
// refused as it is chosen: the running game stays, and both the log and the player are
// told which map and what is missing. The same map with ids the tables hold starts.
TEST_F(SessionTest, AMapNamingIdsTheTablesLackIsRefusedNamingTheMapAndWhatIsMissing) {
  struct Case {
    const char* what;
    std::function<void(CZVMapFile&)> change;
    std::vector<std::string> missing;  // in the refusal, beside the map's name
  } cases[] = {
      {"goods no table row holds in a goal",
       [](CZVMapFile& m) { m.SetCondition(2, 299, 0, 50, 9999); },
       {"物資ID 9999", "goods.csv", "勝利条件 3"}},
      {"a land id no table row holds",
       [](CZVMapFile& m) { m.TerrainGrid()[3 + 2 * 16] = 150; },
       {"地形ID 150", "land.csv", "(3, 2)"}},
      {"a transport id no table row holds",
       [](CZVMapFile& m) { m.TransportGrid()[7] = 777; },
       {"交通ID 777", "transport.csv", "(7, 0)"}},
  };
  session.StepDay();
  const CZVGameModel* before = &session.GetModel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CZVMapFile bad;
    BuildMap(bad);
    c.change(bad);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(bad.Serialize(&bytes), 0);
    ASSERT_EQ(WriteFileAtomically(dir.Path("bad.zvm"), bytes.data(), bytes.size()), 0);
    CZVModelMessageCapture capture;
    EXPECT_EQ(session.NewGame(dir.Path("bad.zvm").c_str(), "x", "y"), -1);
    EXPECT_EQ(&session.GetModel(), before);
    EXPECT_EQ(session.GetModel().GetDay(), 1);
    std::vector<std::string> told = c.missing;
    told.push_back("bad.zvm");
    EXPECT_TRUE(AnyTextHas({session.GetTableIdRefusal()}, told)) << session.GetTableIdRefusal();
    told.push_back(dir.Path("bad.zvm"));
    EXPECT_TRUE(AnyTextHas(capture.GetMessages(), told));
  }
  // Goods that are there, on a tile of a land that is there: the map starts.
  CZVMapFile good;
  BuildMap(good);
  good.SetCondition(2, 299, 0, 50, 101);
  good.TerrainGrid()[3 + 2 * 16] = 102;
  std::vector<uint8_t> bytes;
  ASSERT_EQ(good.Serialize(&bytes), 0);
  ASSERT_EQ(WriteFileAtomically(dir.Path("good.zvm"), bytes.data(), bytes.size()), 0);
  EXPECT_EQ(session.NewGame(dir.Path("good.zvm").c_str(), "x", "y"), 0);
  EXPECT_EQ(session.GetTableIdRefusal(), "");
}

// A save whose game names a building or goods its tables lack is refused as it is
// loaded, naming the save and what is missing; the running game stays.
TEST_F(SessionTest, ASaveNamingIdsTheTablesLackIsRefusedNamingTheSaveAndWhatIsMissing) {
  CZVGameModel& saved = session.GetModel();
  ASSERT_EQ(saved.GetTileMap().SetBuilding(999, 10, 2), 0);
  ASSERT_EQ(saved.GetVictoryConditions().Add(299, 50, 8888, false), 0);
  const std::string path = dir.Path("odd.zvs");
  ASSERT_EQ(session.Save(path.c_str(), saved), 0);
  ASSERT_EQ(session.NewGame(dir.Path("test.zvm").c_str(), "firm", "player"), 0);
  for (int i = 0; i < 3; ++i) session.StepDay();
  const CZVGameModel* before = &session.GetModel();
  CZVModelMessageCapture capture;
  EXPECT_EQ(session.Load(path.c_str()), -1);
  EXPECT_EQ(&session.GetModel(), before);
  EXPECT_EQ(session.GetModel().GetDay(), 3);
  for (const std::vector<std::string>& missing :
       {std::vector<std::string>{"建物ID 999", "buildings.csv", "(10, 2)"}, {"物資ID 8888", "goods.csv"}}) {
    std::vector<std::string> told = missing;
    told.push_back("odd.zvs");
    EXPECT_TRUE(AnyTextHas({session.GetTableIdRefusal()}, told)) << session.GetTableIdRefusal();
    told.push_back(path);
    EXPECT_TRUE(AnyTextHas(capture.GetMessages(), told));
  }
  // Read from memory the same refusal holds.
  std::string image;
  ASSERT_EQ(ReadWholeFile(path, image), 0);
  EXPECT_EQ(session.LoadImage(reinterpret_cast<const uint8_t*>(image.data()), image.size()), -1);
  EXPECT_EQ(&session.GetModel(), before);
}

TEST_F(SessionTest, AFailedSaveKeepsTheOldFile) {
  const std::string path = dir.Path("game.zvs");
  ASSERT_EQ(session.Save(path.c_str(), session.GetModel()), 0);
  std::string before;
  ASSERT_EQ(ReadWholeFile(path, before), 0);
  session.StepDay();
  std::filesystem::create_directory(path + ".tmp");
  EXPECT_EQ(session.Save(path.c_str(), session.GetModel()), -1);
  std::string after;
  ASSERT_EQ(ReadWholeFile(path, after), 0);
  EXPECT_EQ(after, before);
  EXPECT_EQ(session.Save(dir.Path("no/such/folder/game.zvs").c_str(), session.GetModel()), -1);
}

}  // namespace
