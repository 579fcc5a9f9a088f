// The map tools' checks and commands on the hand-built map of game_fixture.h, with the
// default data set: plain costs 10 a road tile, 50 of land price; a farm costs 500.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/model/economy/secondary_sector_facility.h"
#include "game/model/files/csv_table.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/type_ids.h"
#include "tests/model/game_fixture.h"

using namespace game_fixture;

namespace {

CZVTilePath Row1(int from, int to) {
  CZVTilePath path;
  for (int c = from; c <= to; ++c) path.Add(c, 2);
  return path;
}

size_t JournalSize(CZVGameModel& model) { return model.GetFirm().GetLedger().GetJournal().size(); }

TEST_F(GameTest, RoadPathsAcceptExistingRoadAndCostOnlyTheNewTiles) {
  ASSERT_EQ(model.BuildRoadAt(3, 2), 0);
  EXPECT_EQ(model.GetCash(), 20000 - 10);
  EXPECT_EQ(model.BuildRoadAt(3, 2), -1);  // a single tile that has road already
  const CZVTilePath path = Row1(2, 5);
  EXPECT_EQ(model.GetTileMap().GetRoadPathCost(path), 30);
  ASSERT_EQ(model.BuildRoadPath(path), 0);
  EXPECT_EQ(model.GetCash(), 20000 - 40);
  for (int c = 2; c <= 5; ++c) EXPECT_EQ(model.GetTileMap().GetTransportAt(c, 2), 201) << c;
}

TEST_F(GameTest, RoadPathAffordableToTheLastCoin) {
  const CZVTilePath path = Row1(0, 9);  // 100
  SetCash(99);
  const size_t entries = JournalSize(model);
  EXPECT_FALSE(model.CanBuildRoadPath(path));
  EXPECT_EQ(model.BuildRoadPath(path), -1);
  EXPECT_EQ(JournalSize(model), entries);
  EXPECT_EQ(model.GetTileMap().GetTransportAt(0, 2), -1);
  SetCash(100);
  EXPECT_EQ(model.BuildRoadPath(path), 0);
  EXPECT_EQ(model.GetCash(), 0);
}

TEST_F(GameTest, PathChecksRefuseEmptyAndOffMapPaths) {
  CZVTilePath empty;
  EXPECT_FALSE(model.CanBuildRoadPath(empty));
  EXPECT_FALSE(model.CanRemoveTransportPath(empty));
  EXPECT_EQ(model.BuildRoadPath(empty), -1);
  CZVTilePath off = Row1(14, 16);
  EXPECT_FALSE(model.CanBuildRoadPath(off));
  EXPECT_TRUE(model.IsOffMap(16, 2));
  EXPECT_TRUE(model.IsOffMap(-1, 0));
  EXPECT_FALSE(model.IsOffMap(15, 3));
}

TEST_F(GameTest, RemovingTransportIgnoresTheCash) {
  ASSERT_EQ(model.BuildRoadPath(Row1(2, 4)), 0);
  SetCash(0);
  const CZVTilePath path = Row1(2, 4);
  EXPECT_TRUE(model.CanRemoveTransportPath(path));
  ASSERT_EQ(model.RemoveTransportPath(path), 0);
  EXPECT_EQ(model.GetCash(), -6);  // a fifth of 10 on each of three tiles
  EXPECT_EQ(model.GetTileMap().GetTransportAt(3, 2), -1);
  EXPECT_EQ(model.RemoveTransportAt(3, 2), -1);
}

TEST_F(GameTest, BreakingTheSealPaysOnce) {
  ASSERT_EQ(model.BreakSeal(true), 0);
  EXPECT_EQ(model.GetCash(), 10000);
  EXPECT_FALSE(model.IsEvilSealed());
  EXPECT_EQ(model.BreakSeal(true), -1);
  EXPECT_EQ(model.GetCash(), 10000);
}

TEST_F(GameTest, BuyingAFarmPaysTypeAndLandAndPlacesItsBuilding) {
  EXPECT_TRUE(model.CanBuildFacilityAt(3, 2, kFarmFacilityTypeId));
  ASSERT_EQ(model.BuildFacilityAt(3, 2, kFarmFacilityTypeId), 0);
  EXPECT_EQ(model.GetCash(), 20000 - 550);
  EXPECT_EQ(model.GetTileMap().GetBuildingAt(3, 2), 401);
  EXPECT_FALSE(model.CanBuildFacilityAt(3, 2, kFarmFacilityTypeId));  // the tile is taken
  EXPECT_FALSE(model.CanBuildFacilityAt(3, 2, 9999));
  EXPECT_FALSE(model.CanBuildFacilityAt(16, 0, kFarmFacilityTypeId));

  SetCash(549);
  const int slots = model.GetFacilityList().GetSlotCount();
  EXPECT_EQ(model.BuildFacilityAt(4, 2, kFarmFacilityTypeId), -1);
  EXPECT_EQ(model.GetFacilityList().GetSlotCount(), slots);
  EXPECT_EQ(model.GetTileMap().GetBuildingAt(4, 2), -1);
  EXPECT_EQ(model.GetCash(), 549);
}

// Lets a mine's building stand on desert for as long as it lives: the default land table
// keeps mines to the veins, yet what a mine digs must follow the ground alone.
class MinableDesert {
 public:
  MinableDesert() : m_table(FindDataTable("land")), m_saved(*m_table) {
    std::ifstream file(DataFolder() + "table/land.csv", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string desert = "land_desert,111,230,210,150,65,";
    const size_t at = text.find(desert);
    if (at == std::string::npos) return;
    text.replace(at, desert.size(), "land_desert,111,230,210,150,73,");  // plus the mine's class 8
    m_ok = m_table->LoadFromMemory(text.data(), text.size(), "land") == 0 && CZVLandType::LoadAll() == 0;
  }
  ~MinableDesert() {
    *m_table = m_saved;
    CZVLandType::LoadAll();
  }
  bool ok() const { return m_ok; }

 private:
  CZVCsvTable* m_table;
  CZVCsvTable m_saved;
  bool m_ok = false;
};

TEST_F(GameTest, AMineTakesItsProductFromTheGround) {
  const MinableDesert desert;
  ASSERT_TRUE(desert.ok());
  // Each vein gives its ore; desert gives nothing.
  const int terrains[][2] = {{108, 211}, {109, 212}, {110, 213}, {112, 214}, {111, -1}};
  int column = 2;
  for (const auto& t : terrains) {
    BuildMap(map);
    map.TerrainGrid()[size_t(column + 2 * 16)] = t[0];
    ASSERT_EQ(model.NewGame(map), 0);
    ASSERT_EQ(model.BuildFacilityAt(column, 2, kMineFacilityTypeId), 0) << t[0];
    const CZVFacility* mine = model.GetFacilityList().GetAt(model.GetFacilityList().FindAt(column, 2));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetOutputGoods(), t[1]) << t[0];
  }
}

TEST_F(GameTest, RemovingAFacilityById) {
  ASSERT_EQ(model.BuildFacilityAt(3, 2, kFarmFacilityTypeId), 0);
  ASSERT_EQ(model.BuildFacilityAt(1, 1, 502), 0);  // a bakery on the capital
  const int farm = model.GetFacilityList().FindAt(3, 2);
  int bakery = -1;
  for (int i = 0; i < model.GetFacilityList().GetSlotCount(); ++i)
    if (model.GetFacilityList().GetAt(i) && model.GetFacilityList().GetAt(i)->GetSector() == CZVFacility::kSecondary)
      bakery = i;
  ASSERT_GE(bakery, 0);

  EXPECT_EQ(model.RemoveFacilityById(bakery), 0);
  EXPECT_EQ(model.GetTileMap().GetBuildingAt(1, 1), 302);  // the capital stays
  const int64_t before = model.GetCash();
  EXPECT_EQ(model.RemoveFacilityById(farm), 0);
  EXPECT_EQ(model.GetTileMap().GetBuildingAt(3, 2), -1);
  EXPECT_EQ(model.GetCash(), before - 100);  // a fifth of the farm's price of 500
  EXPECT_EQ(model.RemoveFacilityById(farm), -1);
  EXPECT_EQ(model.RemoveFacilityById(-1), -1);
}

TEST_F(GameTest, RemovingABuildingWithoutAFacilityClearsIt) {
  model.GetTileMap().SetBuilding(401, 6, 2);
  EXPECT_TRUE(model.CanRemoveFacilityAt(6, 2));
  EXPECT_EQ(model.RemoveFacilityAt(6, 2), 0);
  EXPECT_EQ(model.GetTileMap().GetBuildingAt(6, 2), -1);
  EXPECT_FALSE(model.CanRemoveFacilityAt(1, 1));  // a colony's building is not the firm's
  EXPECT_EQ(model.RemoveFacilityAt(1, 1), -1);
}

TEST_F(GameTest, LinksCarryTheGoodsPathCostTimesTheTransportFactor) {
  ASSERT_EQ(model.BuildFacilityAt(3, 2, kFarmFacilityTypeId), 0);
  ASSERT_EQ(model.BuildFacilityAt(1, 1, 202), 0);
  const int farm = model.GetFacilityList().FindAt(3, 2);
  const int market = model.GetFacilityList().FindAt(1, 1);
  ASSERT_EQ(model.SetFacilityProduct(101, farm), 0);
  EXPECT_EQ(model.SetFacilityProduct(101, market), -1);
  // Three plain tiles to enter at 6 each for goods, wheat's factor 0.5.
  EXPECT_EQ(model.GetTransportCost(farm, market, 101), 9);
  EXPECT_EQ(model.SetLinkTransportCost(101, farm, market), 0);
  const CZVTradeLinkList& links = model.GetFacilityList().GetTradeLinks();
  const CZVTradeLink* link = links.Find(farm, market, 101);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->transportCost, 9);
  // A road halves nothing for goods here but makes the path cheaper: 2 a tile.
  ASSERT_EQ(model.BuildRoadPath(Row1(1, 3)), 0);
  EXPECT_LT(model.GetTransportCost(farm, market, 101), 9);
  // A new product drops the links the farm supplies.
  ASSERT_EQ(model.SetFacilityProduct(102, farm), 0);
  EXPECT_EQ(links.Find(farm, market, 101), nullptr);
  EXPECT_EQ(model.SetLinkTransportCost(101, 77, market), 0);  // no such supplier
}

TEST_F(GameTest, ChoosingABakerysProductDropsItsInputLinks) {
  ASSERT_EQ(model.BuildFacilityAt(3, 2, kFarmFacilityTypeId), 0);
  ASSERT_EQ(model.BuildFacilityAt(1, 1, 502), 0);
  const int farm = model.GetFacilityList().FindAt(3, 2);
  int bakery = -1;
  for (int i = 0; i < model.GetFacilityList().GetSlotCount(); ++i)
    if (i != farm && model.GetFacilityList().GetAt(i)) bakery = i;
  ASSERT_EQ(model.SetFacilityProduct(101, farm), 0);
  ASSERT_EQ(model.SetFacilityProduct(402, bakery), 0);
  model.SetLinkTransportCost(101, farm, bakery);
  const auto* s = static_cast<const CZVSecondarySectorFacility*>(model.GetFacilityList().GetAt(bakery));
  ASSERT_NE(s->GetInputALink(), nullptr);
  ASSERT_EQ(model.SetFacilityProduct(402, bakery), 0);
  EXPECT_EQ(s->GetInputALink(), nullptr);
  EXPECT_EQ(model.GetFacilityList().GetTradeLinks().Find(farm, bakery, 101), nullptr);
}

TEST_F(GameTest, NationStateAndTotalAssets) {
  EXPECT_EQ(model.GetNationState(0), 1);
  EXPECT_EQ(model.GetNationState(1), 0);  // its colonies are the evil army's
  model.GetInvasion().SetSealed(false);
  EXPECT_EQ(model.GetNationState(1), -1);
  EXPECT_EQ(model.GetTotalAssets(), 20000);
  EXPECT_EQ(model.GetGoodsBaseOutput(101, 0, 0), 20);
  EXPECT_EQ(model.GetGoodsBaseOutput(101, -1, 0), 0);
}

}  // namespace
