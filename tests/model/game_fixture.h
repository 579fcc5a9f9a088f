#pragma once
// The default data set, loaded once per test program, and a small hand-built map on it:
// 16 x 4 tiles of plain, nation 0 west of column 8 and nation 1 east of it, with four
// colonies on row 1 that make the invasion route A, B, C, D:
//   A (1, 1) capital, hero side, population 500, level value 100   colony id 0
//   B (5, 1) town, hero side, population 7, level value 200         colony id 1
//   C (9, 1) tower, evil side, level value 300                      colony id 2
//   D (14, 1) castle, evil side, level value 400                    colony id 3
// Goals: cash of at least 30000 (required) and the hero's win (perfect only); target
// week 20, limit week 40.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/base/event_code.h"
#include "game/model/base/string_utils.h"
#include "game/model/colonies/colony.h"
#include "game/model/files/map_file.h"
#include "game/model/game_model.h"
#include "game/model/tables/settings.h"
#include "game/model/tables/transaction_code.h"

namespace game_fixture {

enum { kA = 0, kB = 1, kC = 2, kD = 3 };

inline std::string DataFolder() { return std::string(ZV_TEST_SOURCE_DIR) + "/../data/"; }

inline void LoadDefaultData() {
  static bool loaded = false;
  if (loaded) return;
  SetProgramFolderOverride(DataFolder());
  CZVSettings settings;
  settings.Load();
  CZVGameModel model;
  model.Initialize();  // builds the program-wide registries once
  loaded = true;
}

inline void AddColony(CZVMapNation& nation, const char* name, int column, int row, int flags, int population,
                      int levelValue) {
  CZVMapColony c;
  c.SetName(name);
  c.SetColumn(column);
  c.SetRow(row);
  c.SetFlags(flags);
  c.SetPopulation(population);
  c.SetLevelValue(levelValue);
  nation.colonies.push_back(c);
}

inline void BuildMap(CZVMapFile& map, bool goals = true, int limitWeek = 40, int targetWeek = 20) {
  map.Reset();
  map.SetTitle("test map");
  map.SetSize(16, 4);
  map.SetWeeks(limitWeek, targetWeek);
  for (int i = 0; i < 5; ++i) map.SetText(i, "text");
  for (int s = 0; s < CZVMapFile::kConditionSlots; ++s) map.SetCondition(s, -1, 0, 0, 0);
  if (goals) {
    map.SetCondition(0, 100, 0, 30000, 0);
    map.SetCondition(1, 300, 1, 0, 0);
  } else {
    map.SetCondition(0, 310, 0, 0, 0);
  }
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 16; ++column) {
      const size_t i = size_t(column + row * 16);
      map.TerrainGrid()[i] = 101;
      map.TransportGrid()[i] = -1;
      map.NationGrid()[i] = column < 8 ? 0 : 1;
    }
  }
  map.Nations().resize(2);
  map.Nations()[0].SetName("west");
  map.Nations()[1].SetName("east");
  AddColony(map.Nations()[0], "A", 1, 1, kColonyFlagHeroSide | kColonyFlagCapital, 500, 100);
  AddColony(map.Nations()[0], "B", 5, 1, kColonyFlagHeroSide, 7, 200);
  AddColony(map.Nations()[1], "C", 9, 1, kColonyFlagEvilSide, 0, 300);
  AddColony(map.Nations()[1], "D", 14, 1, kColonyFlagEvilSide | kColonyFlagCastle, 0, 400);
}

struct Event {
  int code, first, second;
  bool operator==(const Event& o) const { return code == o.code && first == o.first && second == o.second; }
};

inline std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << "(" << e.code << ", " << e.first << ", " << e.second << ")";
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDefaultData();
    BuildMap(map);
    model.Initialize();
    ASSERT_EQ(model.NewGame(map), 0);
  }

  // Moves cash by booking a sale (more cash) or a construction cost (less cash).
  void AddCash(int64_t amount) {
    CZVLedger& ledger = model.GetFirm().GetLedger();
    const int code = amount >= 0 ? kTransactionSales : kTransactionConstructionCost;
    ASSERT_EQ(ledger.PostEntry(ledger.CreateEntry(code, amount >= 0 ? amount : -amount)), 0);
  }
  void SetCash(int64_t cash) { AddCash(cash - model.GetCash()); }

  std::vector<Event> Events() const {
    std::vector<Event> out;
    for (int i = 0; i < model.GetEventCount(); ++i) {
      Event e{};
      model.GetEvent(i, &e.code, &e.first, &e.second);
      out.push_back(e);
    }
    return out;
  }

  CZVMapFile map;
  CZVGameModel model;
};

}  // namespace game_fixture
