// The maps of the default data set as games: the map list order, and the rules that the
// tables and maps must leave open to the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/base/event_code.h"
#include "game/model/base/string_utils.h"
#include "game/model/colonies/colony.h"
#include "game/model/files/csv_table.h"
#include "game/model/files/map_file.h"
#include "game/model/game_model.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/type_ids.h"

namespace {

std::vector<std::string> DefaultMaps() {
  std::ifstream in(ZV_MAP_LIST);
  std::vector<std::string> maps;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    maps.push_back(std::string(ZV_DATA_DIR) + "/maps/" + line.substr(0, line.find(' ')));
  }
  return maps;
}

class DefaultMapsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetProgramFolderOverride(std::string(ZV_DATA_DIR) + "/");
    CZVSettings settings;
    settings.Load();
    CZVGameModel model;
    model.Initialize();
  }
};

}  // namespace

// The new-game list sorts by list position: the tutorial (position 1, the number its
// steps name) first, then the scenarios in the order of the list.
TEST_F(DefaultMapsTest, TheListShowsTheTutorialThenTheScenariosInOrder) {
  const std::vector<std::string> maps = DefaultMaps();
  ASSERT_GE(maps.size(), 7u);
  int previous = 0;
  for (size_t i = 0; i < maps.size(); ++i) {
    CZVMapFile map;
    ASSERT_EQ(map.Load(maps[i].c_str()), 0) << maps[i];
    EXPECT_GT(map.GetListPosition(), previous) << maps[i];
    previous = map.GetListPosition();
    EXPECT_GT(std::string(map.GetTitle()).size(), 0u) << maps[i];
    EXPECT_GT(std::string(map.GetText(1)).size(), 0u) << maps[i];
  }
  CZVMapFile tutorial;
  ASSERT_EQ(tutorial.Load(maps[0].c_str()), 0);
  EXPECT_EQ(tutorial.GetListPosition(), 1);
}

// A black market at the castle gives the evil army its bonuses only while it holds the
// weapons and armour the castle asks for: with none in stock there is none.
TEST_F(DefaultMapsTest, TheBlackMarketsBonusNeedsItsWeapons) {
  for (const std::string& path : DefaultMaps()) {
    SCOPED_TRACE(path);
    CZVMapFile map;
    ASSERT_EQ(map.Load(path.c_str()), 0);
    CZVGameModel model;
    model.Initialize();
    ASSERT_EQ(model.NewGame(map), 0);
    const CZVColony* castle = model.GetColonyList().FindById(model.GetColonyList().FindSealColony());
    ASSERT_NE(castle, nullptr);
    EXPECT_GT(castle->population, 0);
    ASSERT_EQ(model.BuildFacilityAt(castle->column, castle->row, kEvilMarketFacilityTypeId), 0);
    for (int day = 0; day < 3; ++day) model.AdvanceDay();
    EXPECT_EQ(model.GetFacilityList().GetMarketFlags(), 0);
    EXPECT_EQ(model.GetInvasion().GetEvilArmy().attackBonus, 0);
    EXPECT_EQ(model.GetInvasion().GetEvilArmy().defenceBonus, 0);
  }
}

// The first screen of every map is map to its borders: the view starts centred on the
// first colony (the hero's camp) at the 50 % zoom step, so that colony keeps half a
// screen of tiles from every edge.
TEST_F(DefaultMapsTest, TheFirstScreenIsLandToItsEdges) {
  const int tile = ZoomTileWidth[2], tileHeight = ZoomTileHeight[2];
  ASSERT_GT(tile, 0);
  const int columns = LogicalScreenWidth / tile, rows = LogicalScreenHeight / tileHeight;
  for (const std::string& path : DefaultMaps()) {
    SCOPED_TRACE(path);
    CZVMapFile map;
    ASSERT_EQ(map.Load(path.c_str()), 0);
    CZVGameModel model;
    model.Initialize();
    ASSERT_EQ(model.NewGame(map), 0);
    const CZVColony* start = model.GetColonyList().FindById(0);
    ASSERT_NE(start, nullptr);
    const int left = start->column - (LogicalScreenWidth / 2) / tile;
    const int top = start->row - (LogicalScreenHeight / 2) / tileHeight;
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(left + columns, map.GetWidth());
    EXPECT_LE(top + rows, map.GetHeight());
    // The hero starts there, beside the capital, not on it.
    const CZVColony* first = model.GetColonyList().FindById(model.GetInvasion().GetStopColonyId(0));
    ASSERT_EQ(first, start);
    EXPECT_FALSE(start->flags & kColonyFlagCapital);
    const CZVColony* capital = model.GetColonyList().FindAt(start->column + 1, start->row);
    ASSERT_NE(capital, nullptr);
    EXPECT_TRUE(capital->flags & kColonyFlagCapital);
  }
}

// Every stop's garrison level has its row in "invasiondata": the table needs one for
// every level index the maps' level values give.
TEST_F(DefaultMapsTest, EveryGarrisonLevelHasItsRow) {
  const CZVCsvTable* table = FindDataTable("invasiondata");
  ASSERT_NE(table, nullptr);
  int levels = 0;
  for (int row = 0; row < table->GetRowCount(); ++row) levels += table->IsCellEmpty(0, row) ? 0 : 1;
  for (const std::string& path : DefaultMaps()) {
    CZVMapFile map;
    ASSERT_EQ(map.Load(path.c_str()), 0);
    for (const CZVMapNation& n : map.GetNations())
      for (const CZVMapColony& c : n.colonies)
        EXPECT_LT(c.GetLevelValue() / 100 - 1, levels) << path << ": level value " << c.GetLevelValue();
  }
}

// What a briefing says of the war comes true: every "about week N" it gives is the week of
// an event of the war (the hero's win at the castle, a colony or a nation taken) in a game
// where the player does nothing.
TEST_F(DefaultMapsTest, TheBriefingsWeeksOfTheWarComeTrue) {
  const std::string about = "週目ごろ";
  for (const std::string& path : DefaultMaps()) {
    SCOPED_TRACE(path);
    CZVMapFile map;
    ASSERT_EQ(map.Load(path.c_str()), 0);
    const std::string briefing = map.GetText(1);
    std::vector<int> said;
    for (size_t at = briefing.find(about); at != std::string::npos; at = briefing.find(about, at + 1)) {
      size_t digits = at;
      while (digits > 0 && briefing[digits - 1] >= '0' && briefing[digits - 1] <= '9') --digits;
      ASSERT_LT(digits, at) << "a week without its number";
      said.push_back(std::stoi(briefing.substr(digits, at - digits)));
    }
    ASSERT_FALSE(said.empty()) << "the briefing does not say when the war comes";
    CZVGameModel model;
    model.Initialize();
    ASSERT_EQ(model.NewGame(map), 0);
    std::vector<int> happened;
    for (int day = 0; day < 7 * 80 && !model.IsGameOver(); ++day) {
      model.AdvanceDay();
      for (int i = 0; i < int(model.GetEventCount()); ++i) {
        int code = 0, first = 0, second = 0;
        model.GetEvent(i, &code, &first, &second);
        if (code == kEventWarWon || code == kEventColonyHeldByEvil || code == kEventNationHeldByEvil)
          happened.push_back(WeekOfDay(day));
      }
    }
    for (int week : said)
      EXPECT_NE(std::find(happened.begin(), happened.end(), week), happened.end())
          << "no event of the war in week " << week;
  }
}
