// The maps of the default data set as games: the map list order, and the rules that the
// tables and maps must leave open to the player.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/model/base/string_utils.h"
#include "game/model/colonies/colony.h"
#include "game/model/files/map_file.h"
#include "game/model/game_model.h"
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
