// Shared pieces of the map tests: the default data set loaded into a game session, and
// small maps built by hand (one terrain, colonies of one nation).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/base/string_utils.h"
#include "game/model/files/map_file.h"
#include "game/model/game_model.h"
#include "game/model/game_session.h"
#include "game/ui/map/army_sprites.h"

namespace ui_test {

// The land and transport ids of data/'s tables that the tests build their maps of.
constexpr int kPlain = 101, kForest = 102, kWater = 106;
constexpr int kRoad = 201, kFixedRoad = 202, kCanal = 203;

// The tables, registries, constants and text of data/, and the army sprites.
inline void LoadDefaultData(CZVGameSession& session) {
  SetProgramFolderOverride(std::string(ZV_TEST_SOURCE_DIR) + "/../data/");
  ASSERT_EQ(session.GetSettings().Load(), 0);
  session.Attach(nullptr);
  ASSERT_EQ(LoadArmySprites(), 0);
}

struct MapColony {
  int column, row;
  int flags;  // 1 a town (hero side), 2 | 16 the castle
  int level;  // orders the invasion route
  const char* name;
};

// A width x height map of one terrain, every cell of nation 0, no transport, with the
// colonies (the invasion's stops, by level).
inline CZVMapFile MakeMap(int width, int height, int terrain, const std::vector<MapColony>& colonies) {
  CZVMapFile map;
  map.Reset();
  map.SetTitle("test");
  map.SetSize(width, height);
  map.SetWeeks(100, 50);
  for (int k = 0; k < CZVMapFile::kConditionSlots; ++k) map.SetCondition(k, -1, 0, 0, 0);
  map.SetCondition(0, 310, 0, 0, 0);
  for (size_t i = 0; i < map.TerrainGrid().size(); ++i) {
    map.TerrainGrid()[i] = terrain;
    map.TransportGrid()[i] = -1;
    map.NationGrid()[i] = 0;
  }
  map.Nations().resize(1);
  map.Nations()[0].SetName("north");
  for (const MapColony& c : colonies) {
    CZVMapColony record;
    record.SetName(c.name);
    record.SetColumn(c.column);
    record.SetRow(c.row);
    record.SetFlags(c.flags);
    record.SetPopulation(100);
    record.SetLevelValue(c.level);
    map.Nations()[0].colonies.push_back(record);
  }
  return map;
}

}  // namespace ui_test
