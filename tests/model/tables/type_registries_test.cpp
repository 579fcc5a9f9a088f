#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "game/model/base/model_messages.h"
#include "game/model/files/ini_file.h"
#include "game/model/files/text_table.h"
#include "game/model/tables/building_type.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/pict_graph.h"
#include "game/model/tables/transport_type.h"
#include "game/model/tables/type_registries.h"

namespace {

std::vector<std::string> g_messages;

void Collect(const char* message) { g_messages.push_back(message); }

// Fills a program-wide table and captures the readers' messages.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_messages.clear();
    m_previous = SetModelMessageHandler(Collect);
    const char texts[] = "[translation]\nland_plain=Plain\nroad_name=Road\nhouse=House\n";
    CZVIniFile document;
    document.LoadFromMemory(texts, sizeof texts - 1);
    FillTextTable(document);
  }
  void TearDown() override {
    SetModelMessageHandler(m_previous);
    FillTextTable(CZVIniFile());
  }

  static void Fill(const char* key, const std::string& text) {
    FindDataTable(key)->LoadFromMemory(text.data(), text.size(), std::string(key) + ".csv");
  }

  // True when one message names the table and the 1-based row.
  static bool MessageNames(const std::string& table, int line) {
    std::string where = table + "(" + std::to_string(line) + ")";
    for (const std::string& message : g_messages)
      if (message.find(where) != std::string::npos) return true;
    return false;
  }

  ZVModelMessageHandler m_previous = nullptr;
};

std::string GoodsRow(int id, const char* name, int flags = 0) {
  return std::to_string(id) + "," + name + ",-1,-1," + std::to_string(flags) +
         ",10,3,0.5,0,0,150,4,5,200,-1,80,-2,90,0,100,0,110,0,120,0\n";
}

}  // namespace

using LandTypeTest = RegistryTest;

TEST_F(LandTypeTest, ABlockRowAndItsPictureRowsMakeOneRecord) {
  Fill("land",
       "land_plain,101,10,20,30,7,2.9,1.5,50\n"
       "0,32,0\n"
       "1,64,0\n"
       "land_hills,103,1,2,3,5,4,8,40\n"
       "2,0,32\n");
  ASSERT_EQ(CZVLandType::LoadAll(), 0);
  ASSERT_EQ(CZVLandType::GetRegistry().GetCount(), 2);
  const CZVLandType* plain = CZVLandType::GetAt(0);
  EXPECT_EQ(plain->name, "Plain");  // the text of its key
  EXPECT_EQ(plain->id, 101);
  EXPECT_EQ(plain->red, 10);
  EXPECT_EQ(plain->green, 20);
  EXPECT_EQ(plain->blue, 30);
  EXPECT_EQ(plain->classMask, 7);
  EXPECT_DOUBLE_EQ(plain->armyCost, 2.9);
  EXPECT_DOUBLE_EQ(plain->goodsCost, 1.5);
  EXPECT_EQ(plain->landPrice, 50);
  ASSERT_EQ(plain->patterns.size(), 2u);
  EXPECT_EQ(plain->patterns[1].number, 1);
  EXPECT_EQ(plain->patterns[1].x, 64);
  EXPECT_EQ(plain->patterns[1].y, 0);
  EXPECT_EQ(plain->index, 0);
  const CZVLandType* hills = CZVLandType::Find(103);
  ASSERT_NE(hills, nullptr);
  EXPECT_EQ(hills->name, "land_hills");  // no text: the key itself
  EXPECT_EQ(hills->index, 1);
  EXPECT_EQ(hills->patterns.size(), 1u);
  EXPECT_EQ(CZVLandType::FindIndex(103), 1);
  EXPECT_EQ(CZVLandType::FindIndex(999), -1);
  EXPECT_EQ(CZVLandType::GetAt(2), nullptr);
}

TEST_F(LandTypeTest, ShortRowsAreRefusedWithTheirTableAndRow) {
  Fill("land",
       "land_plain,101,10,20,30,7,2.9,1.5\n"  // one cell short: refused with its pictures
       "0,0,0\n"
       "land_hills,103,1,2,3,5,4,8,40\n"
       "0,0\n"  // picture row one cell short
       "1,32,0\n");
  EXPECT_EQ(CZVLandType::LoadAll(), -1);
  ASSERT_EQ(CZVLandType::GetRegistry().GetCount(), 1);
  EXPECT_EQ(CZVLandType::GetAt(0)->id, 103);
  ASSERT_EQ(CZVLandType::GetAt(0)->patterns.size(), 1u);
  EXPECT_EQ(CZVLandType::GetAt(0)->patterns[0].number, 1);
  EXPECT_TRUE(MessageNames("land.csv", 1));
  EXPECT_TRUE(MessageNames("land.csv", 4));
  EXPECT_EQ(g_messages.size(), 2u);
}

TEST_F(LandTypeTest, CostsReadTheSameUnderACommaDecimalLocale) {
  const char* chosen = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German_Germany.1252", "German"}) {
    if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
      chosen = name;
      break;
    }
  }
  if (!chosen) {
    std::setlocale(LC_ALL, "C");
    GTEST_SKIP() << "no comma-decimal locale is installed";
  }
  Fill("land", "land_plain,101,10,20,30,7,2.9,0.25,50\n");
  CZVLandType::LoadAll();
  std::setlocale(LC_ALL, "C");
  ASSERT_NE(CZVLandType::Find(101), nullptr);
  EXPECT_DOUBLE_EQ(CZVLandType::Find(101)->armyCost, 2.9) << chosen;
  EXPECT_DOUBLE_EQ(CZVLandType::Find(101)->goodsCost, 0.25) << chosen;
}

using TransportTypeTest = RegistryTest;

TEST_F(TransportTypeTest, ReadsKindsPicturesAndTerrainCosts) {
  Fill("transport",
       "road,201,1,2,3,1,1.5,0.5,11,12,13,14,15,16,17,18\n"
       "1,0,0,0,road_name\n"
       "1,5,32,0,road_name\n"
       "canal,203,4,5,6,2,5,1,21,22,23,24,25,26,27,28\n"
       "2,121,64,32,bridge\n");
  ASSERT_EQ(CZVTransportType::LoadAll(), 0);
  const CZVTransportType* road = CZVTransportType::Find(201);
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->classMask, 1);
  EXPECT_DOUBLE_EQ(road->armyCost, 1.5);
  EXPECT_DOUBLE_EQ(road->goodsCost, 0.5);
  ASSERT_EQ(road->pictures.size(), 2u);
  EXPECT_EQ(road->pictures[1].connectBits, 1);
  EXPECT_EQ(road->pictures[1].variant, 5);
  EXPECT_EQ(road->pictures[1].x, 32);
  EXPECT_EQ(road->pictures[1].name, "Road");
  EXPECT_EQ(CZVTransportType::FindIndex(203), 1);
  EXPECT_EQ(CZVTransportType::Find(202), nullptr);

  struct Case {
    int terrain;
    int cost;
  } cases[] = {
      {101, 11}, {102, 12}, {103, 13}, {104, 14}, {108, 14}, {109, 14}, {110, 14}, {112, 14},
      {105, 15}, {106, 16}, {107, 17}, {111, 18}, {113, -1}, {100, -1}, {0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CZVTransportType::GetTerrainCost(c.terrain, road), c.cost) << c.terrain;
  EXPECT_EQ(CZVTransportType::GetTerrainCost(101, nullptr), -1);
}

TEST_F(TransportTypeTest, ShortRowsAreRefusedWithTheirTableAndRow) {
  Fill("transport",
       "road,201,1,2,3,1,1.5,0.5,11,12,13,14,15,16,17\n"  // no cost for terrain 111
       "1,0,0,0,road_name\n"
       "canal,203,4,5,6,2,5,1,21,22,23,24,25,26,27,28\n"
       "2,0,0,0\n");  // picture without its name
  EXPECT_EQ(CZVTransportType::LoadAll(), -1);
  EXPECT_EQ(CZVTransportType::Find(201), nullptr);
  ASSERT_NE(CZVTransportType::Find(203), nullptr);
  EXPECT_TRUE(CZVTransportType::Find(203)->pictures.empty());
  EXPECT_TRUE(MessageNames("transport.csv", 1));
  EXPECT_TRUE(MessageNames("transport.csv", 4));
}

TEST_F(RegistryTest, EmptyLinesInsideALandOrTransportEntryKeepItsPictureRows) {
  // Each kind's picture rows are split by empty lines (one of commas only among them);
  // every picture row stays the kind's, and nothing is refused.
  Fill("land",
       "land_plain,101,10,20,30,7,2.9,1.5,50\n"
       "0,32,0\n"
       "\n"
       "1,64,0\n"
       ",,\n"
       "2,96,0\n"
       "\n"
       "land_hills,103,1,2,3,5,4,8,40\n"
       "\n"
       "3,0,32\n");
  Fill("transport",
       "road,201,1,2,3,1,1.5,0.5,11,12,13,14,15,16,17,18\n"
       "1,0,0,0,road_name\n"
       "\n"
       "1,5,32,0,road_name\n"
       "canal,203,4,5,6,2,5,1,21,22,23,24,25,26,27,28\n"
       "\n"
       "\n"
       "2,121,64,32,bridge\n");
  g_messages.clear();
  ASSERT_EQ(CZVLandType::LoadAll(), 0);
  ASSERT_EQ(CZVTransportType::LoadAll(), 0);
  EXPECT_TRUE(g_messages.empty());

  ASSERT_EQ(CZVLandType::GetRegistry().GetCount(), 2);
  const CZVLandType* plain = CZVLandType::Find(101);
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(plain->patterns.size(), 3u);
  const int plainX[] = {32, 64, 96};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(plain->patterns[i].number, i) << i;
    EXPECT_EQ(plain->patterns[i].x, plainX[i]) << i;
  }
  const CZVLandType* hills = CZVLandType::Find(103);
  ASSERT_NE(hills, nullptr);
  ASSERT_EQ(hills->patterns.size(), 1u);
  EXPECT_EQ(hills->patterns[0].number, 3);
  EXPECT_EQ(hills->sourceRow, 7);

  const CZVTransportType* road = CZVTransportType::Find(201);
  ASSERT_NE(road, nullptr);
  ASSERT_EQ(road->pictures.size(), 2u);
  EXPECT_EQ(road->pictures[1].variant, 5);
  EXPECT_EQ(road->pictures[1].x, 32);
  const CZVTransportType* canal = CZVTransportType::Find(203);
  ASSERT_NE(canal, nullptr);
  ASSERT_EQ(canal->pictures.size(), 1u);
  EXPECT_EQ(canal->pictures[0].variant, 121);
  EXPECT_EQ(canal->pictures[0].name, "bridge");
}

using BuildingTypeTest = RegistryTest;

// A heading or a note is no record; a row meant as one whose id is not written in digits
// alone (a point, a sign) is refused with its row, not passed over unsaid.
TEST_F(BuildingTypeTest, HeadingsAreNoRecordsAndAnIdNotInDigitsAloneIsRefusedWithItsRow) {
  Fill("buildings",
       "ID,name,x,y,-,-,r,g,b,mask\n"
       "12.5,house,0,0,0,0,1,1,1,1\n"
       "12,house,32,64,9,9,100,110,120,6\n"
       "-3,house,0,0,0,0,1,1,1,1\n"
       "\n"
       "301,town,0,0,0,0,1,1,1,127\n"
       "note: the colonies' buildings come first\n");
  ASSERT_EQ(CZVBuildingType::LoadAll(), -1);
  EXPECT_EQ(g_messages.size(), 2u);
  EXPECT_TRUE(MessageNames("buildings.csv", 2));
  EXPECT_TRUE(MessageNames("buildings.csv", 4));
  ASSERT_EQ(CZVBuildingType::GetRegistry().GetCount(), 2);
  const CZVBuildingType* house = CZVBuildingType::GetAt(0);
  EXPECT_EQ(house->id, 12);
  EXPECT_EQ(house->name, "House");
  EXPECT_EQ(house->x, 32);
  EXPECT_EQ(house->y, 64);
  EXPECT_EQ(house->red, 100);
  EXPECT_EQ(house->green, 110);
  EXPECT_EQ(house->blue, 120);
  EXPECT_EQ(house->classMask, 6);
  EXPECT_EQ(CZVBuildingType::FindIndex(301), 1);
  EXPECT_EQ(CZVBuildingType::FindIndex(12), 0);
  EXPECT_EQ(CZVBuildingType::GetAt(-1), nullptr);
  EXPECT_EQ(CZVBuildingType::GetAt(2), nullptr);
}

TEST_F(BuildingTypeTest, AShortRowIsRefusedWithItsRow) {
  Fill("buildings", "301,town,0,0,0,0,1,1,1,127\n302,capital,0,0\n");
  EXPECT_EQ(CZVBuildingType::LoadAll(), -1);
  EXPECT_EQ(CZVBuildingType::GetRegistry().GetCount(), 1);
  EXPECT_TRUE(MessageNames("buildings.csv", 2));
}

using PictGraphTest = RegistryTest;

TEST_F(PictGraphTest, EveryRowWithAFirstCellIsAPictogram) {
  Fill("pictgraph", "name,x,y\n,5,5\npossible,32,0\n\nstop1,0,64\n");
  ASSERT_EQ(CZVPictGraph::LoadAll(), 0);
  ASSERT_EQ(CZVPictGraph::GetRegistry().GetCount(), 3);
  EXPECT_EQ(CZVPictGraph::GetAt(0)->label, "name");  // a heading row is pictogram 0
  EXPECT_EQ(CZVPictGraph::GetAt(1)->x, 32);
  EXPECT_EQ(CZVPictGraph::GetAt(2)->y, 64);
  EXPECT_EQ(CZVPictGraph::GetAt(2)->index, 2);
}

TEST_F(PictGraphTest, AShortRowIsRefusedWithItsRow) {
  Fill("pictgraph", "a,0,0\nb,1\n");
  EXPECT_EQ(CZVPictGraph::LoadAll(), -1);
  EXPECT_EQ(CZVPictGraph::GetRegistry().GetCount(), 1);
  EXPECT_TRUE(MessageNames("pictgraph.csv", 2));
}

using GoodsTypeTest = RegistryTest;

TEST_F(GoodsTypeTest, TheIdTableSpansTheLargestId) {
  Fill("goods", "ID,name\n" + GoodsRow(101, "wheat") + GoodsRow(402, "bread", 0x10));
  ASSERT_EQ(CZVGoodsType::LoadAll(), 0);
  const CZVGoodsRegistry& registry = CZVGoodsType::GetRegistry();
  EXPECT_EQ(registry.GetCount(), 2);
  EXPECT_EQ(registry.GetIdTableSize(), 403);
  ASSERT_NE(CZVGoodsType::Find(402), nullptr);
  EXPECT_EQ(CZVGoodsType::Find(402), registry.GetAt(1));
  EXPECT_EQ(CZVGoodsType::Find(150), nullptr);
  EXPECT_EQ(CZVGoodsType::Find(5000), nullptr);
  EXPECT_EQ(CZVGoodsType::Find(-1), nullptr);
  EXPECT_EQ(CZVGoodsType::Find(101, nullptr), nullptr);

  const CZVGoodsType* bread = CZVGoodsType::Find(402);
  EXPECT_EQ(bread->name, "bread");
  EXPECT_EQ(bread->inputA, -1);
  EXPECT_EQ(bread->flags, 0x10);
  EXPECT_EQ(bread->baseOutput, 10);
  EXPECT_EQ(bread->unitCost, 3);
  EXPECT_DOUBLE_EQ(bread->transportFactor, 0.5);
  EXPECT_EQ(bread->marketPercent, 150);
  EXPECT_EQ(bread->attack, 4);
  EXPECT_EQ(bread->defence, 5);
  EXPECT_EQ(bread->levelThreshold, 200);
  EXPECT_EQ(bread->GetBasePrice(), 100);
  EXPECT_EQ(bread->index, 1);
}

TEST_F(GoodsTypeTest, ALaterRowWithTheSameIdWinsTheIdTable) {
  Fill("goods", GoodsRow(101, "first") + GoodsRow(101, "second"));
  ASSERT_EQ(CZVGoodsType::LoadAll(), 0);
  EXPECT_EQ(CZVGoodsType::GetRegistry().GetCount(), 2);
  EXPECT_EQ(CZVGoodsType::Find(101)->name, "second");
}

TEST_F(GoodsTypeTest, ABadRecordRowEmptiesTheRegistry) {
  std::string emptyLevel = GoodsRow(102, "x");
  // Cell 13 (level threshold) emptied.
  size_t pos = 0;
  for (int i = 0; i < 13; ++i) pos = emptyLevel.find(',', pos) + 1;
  emptyLevel.erase(pos, emptyLevel.find(',', pos) - pos);

  struct Case {
    std::string table;
    int badLine;
  } cases[] = {
      {GoodsRow(101, "a") + emptyLevel, 2},
      {GoodsRow(101, "a") + "102,b,-1,-1,0,10,3,0.5\n", 2},  // short row
      {GoodsRow(-5, "negative"), 1},
      {GoodsRow(70000, "huge"), 1},
  };
  for (const Case& c : cases) {
    g_messages.clear();
    Fill("goods", c.table);
    EXPECT_EQ(CZVGoodsType::LoadAll(), -1) << c.table;
    EXPECT_EQ(CZVGoodsType::GetRegistry().GetCount(), 0);
    EXPECT_EQ(CZVGoodsType::Find(101), nullptr);
    EXPECT_TRUE(MessageNames("goods.csv", c.badLine)) << c.table;
  }
}

TEST_F(GoodsTypeTest, AnEmptyNameAndNonRecordRowsPass) {
  Fill("goods", GoodsRow(101, "") + "0,zero\nnote\n\n" + GoodsRow(102, "b"));
  ASSERT_EQ(CZVGoodsType::LoadAll(), 0);
  EXPECT_EQ(CZVGoodsType::GetRegistry().GetCount(), 2);
  EXPECT_EQ(CZVGoodsType::Find(101)->name, "");
}

TEST_F(GoodsTypeTest, AnEmptyTableFails) {
  Fill("goods", "");
  EXPECT_EQ(CZVGoodsType::LoadAll(), -1);
  EXPECT_EQ(g_messages.size(), 1u);
}

TEST_F(GoodsTypeTest, PriceStepsFollowTheThresholds) {
  // Thresholds in columns 14, 16, 18 and the prices of the steps in 15, 17, 19.
  struct Case {
    int t14, t16, t18;
    double factor;
    int step;
    int price;
  } cases[] = {
      {5, 5, 0, 1.0, 0, 100},  {5, 5, 3, 1.0, 0, 100},    {5, 0, -1, 1.0, 1, 90},
      {0, -1, -1, 1.0, 2, 80}, {-1, -1, -1, 1.0, 3, 0},   {-1, -1, -1, 0.5, 0, 100},  // -0.5 truncates to 0
      {-4, -4, -4, 0.5, 3, 0}, {-4, 3, -4, -1.0, 0, 100},
  };
  for (const Case& c : cases) {
    CZVGoodsType goods;
    goods.priceTable[0] = c.t14;
    goods.priceTable[1] = 80;
    goods.priceTable[2] = c.t16;
    goods.priceTable[3] = 90;
    goods.priceTable[4] = c.t18;
    goods.priceTable[5] = 100;
    EXPECT_EQ(CZVGoodsType::GetPriceStep(c.factor, &goods), c.step) << c.t14 << " " << c.t16 << " " << c.t18;
    EXPECT_EQ(CZVGoodsType::GetStepPrice(&goods, c.factor), c.price);
  }
  EXPECT_EQ(CZVGoodsType::GetPriceStep(1.0, nullptr), 3);
}

using FacilityTypeTest = RegistryTest;

TEST_F(FacilityTypeTest, ReadsTypesWithTheirGoodsLists) {
  Fill("facility",
       "ID,name,building,flags,-,capacity,price,upkeep,-,n,goods\n"
       "401,facility_farm,401,8,0,200,500,10,0,3,101,102,103\n"
       "211,,-1,640,0,50,2500,25,0,0\n");
  ASSERT_EQ(CZVFacilityType::LoadAll(), 0);
  ASSERT_EQ(CZVFacilityType::GetRegistry().GetCount(), 2);
  const CZVFacilityType* farm = CZVFacilityType::Find(401);
  ASSERT_NE(farm, nullptr);
  EXPECT_EQ(farm->name, "facility_farm");
  EXPECT_EQ(farm->buildingId, 401);
  EXPECT_EQ(farm->flags, 8);
  EXPECT_EQ(farm->capacity, 200);
  EXPECT_EQ(farm->price, 500);
  EXPECT_EQ(farm->upkeep, 10);
  EXPECT_EQ(farm->goods, (std::vector<int>{101, 102, 103}));
  EXPECT_EQ(CZVFacilityType::Find(211)->goods.size(), 0u);
  EXPECT_EQ(CZVFacilityType::Find(211)->index, 1);
  EXPECT_EQ(CZVFacilityType::Find(999), nullptr);
  EXPECT_EQ(CZVFacilityType::Find(401, nullptr), nullptr);
  EXPECT_EQ(CZVFacilityType::Find(401, &CZVFacilityType::GetRegistry()), farm);
}

TEST_F(FacilityTypeTest, ABadRecordRowEmptiesTheRegistry) {
  const std::string good = "401,farm,401,8,0,200,500,10,0,1,101\n";
  struct Case {
    std::string row;
  } cases[] = {
      {"402,x,-1,32,0,1,1,1,0,2,101\n"},           // n = 2 with 11 cells
      {"402,x,-1,32,0,1,1,1,0,1,0\n"},             // goods id 0
      {"402,x,-1,32,0,1,1,1,0,1,\n"},              // goods id empty
      {"402,x,-1,32,0,1,1,1,0,-1\n"},              // negative count
      {"402,x,-1,32,0,1,1,1,0,2147483647,101\n"},  // a count no row can hold
      {"402,x,,32,0,1,1,1,0,0\n"},                 // empty building cell
      {"402,x,-1,32,0,1,1,1,0\n"},                 // short row
      {"402," + std::string(64, 'n') + ",-1,32,0,1,1,1,0,0\n"},
  };
  for (const Case& c : cases) {
    g_messages.clear();
    Fill("facility", good + c.row);
    EXPECT_EQ(CZVFacilityType::LoadAll(), -1) << c.row;
    EXPECT_EQ(CZVFacilityType::GetRegistry().GetCount(), 0);
    EXPECT_TRUE(MessageNames("facility.csv", 2)) << c.row;
  }
  Fill("facility", good + "402," + std::string(63, 'n') + ",-1,32,0,1,1,1,0,0\n");
  EXPECT_EQ(CZVFacilityType::LoadAll(), 0);
  EXPECT_EQ(CZVFacilityType::Find(402)->name.size(), 63u);
}

// The words of every refusal, to the byte: the data checker and the log show them to
// the people who edit the tables.
TEST_F(RegistryTest, RefusalsReadWordForWord) {
  const std::string goods = GoodsRow(101, "a");
  std::string emptyLevel = GoodsRow(102, "x");
  emptyLevel.replace(emptyLevel.find(",200,"), 5, ",,");  // cell 13
  struct Case {
    const char* key;
    std::string table;
    int (*load)();
    bool named;  // loaded under a file name, else with none
    std::vector<std::string> messages;
  } cases[] = {
      {"land",
       "land_plain,101,10,20,30,7,2.9,1.5\n0,0\n",
       CZVLandType::LoadAll,
       true,
       {"land.csv(1): 地形の行の列が足りません (9列必要、8列しかありません)"}},
      {"land",
       "land_plain,101,10,20,30,7,2.9,1.5,50\n0,0\n",
       CZVLandType::LoadAll,
       false,
       {"land(2): 地形の絵の行の列が足りません (3列必要、2列しかありません)"}},
      {"transport",
       "road,201,1,2,3,1,1.5,0.5,11\n2,0,0,0\n",
       CZVTransportType::LoadAll,
       true,
       {"transport.csv(1): 交通の行の列が足りません (16列必要、9列しかありません)"}},
      {"transport",
       "road,201,1,2,3,1,1.5,0.5,11,12,13,14,15,16,17,18\n2,0,0,0\n",
       CZVTransportType::LoadAll,
       true,
       {"transport.csv(2): 交通の絵の行の列が足りません (5列必要、4列しかありません)"}},
      {"buildings",
       "\n302,capital\n",
       CZVBuildingType::LoadAll,
       true,
       {"buildings.csv(2): 建物の行の列が足りません (10列必要、2列しかありません)"}},
      {"pictgraph",
       "a,0\n",
       CZVPictGraph::LoadAll,
       false,
       {"pictgraph(1): 絵記号の行の列が足りません (3列必要、2列しかありません)"}},
      {"goods", "", CZVGoodsType::LoadAll, true, {"goods.csv: 物資テーブルに行がありません"}},
      {"goods", "", CZVGoodsType::LoadAll, false, {"goods: 物資テーブルに行がありません"}},
      {"goods",
       goods + "102,b,-1\n",
       CZVGoodsType::LoadAll,
       true,
       {"goods.csv(2): 物資の行の列が足りません (25列必要、3列しかありません)"}},
      {"goods", goods + emptyLevel, CZVGoodsType::LoadAll, true, {"goods.csv(2): 物資の14列目が空です"}},
      {"goods",
       GoodsRow(70000, "huge"),
       CZVGoodsType::LoadAll,
       false,
       {"goods(1): 物資の1列目 \"70000\" は 1 から 65535 の整数ではありません"}},
      {"facility", "", CZVFacilityType::LoadAll, true, {"facility.csv: 施設テーブルに行がありません"}},
      {"facility",
       "402,x,-1,32\n",
       CZVFacilityType::LoadAll,
       true,
       {"facility.csv(1): 施設の行の列が足りません (10列必要、4列しかありません)"}},
      {"facility",
       "402,x,-1,32,0,,1,1,0,0\n",
       CZVFacilityType::LoadAll,
       true,
       {"facility.csv(1): 施設の6列目が空です"}},
      {"facility",
       "402," + std::string(64, 'n') + ",-1,32,0,1,1,1,0,0\n",
       CZVFacilityType::LoadAll,
       false,
       {"facility(1): 施設名が63バイトを超えています"}},
      {"facility",
       "402,x,-1,32,0,1,1,1,0,-2\n",
       CZVFacilityType::LoadAll,
       true,
       {"facility.csv(1): 施設の10列目 \"-2\" は 0 から 1024 の整数ではありません"}},
      {"facility",
       "402,x,-1,32,0,1,1,1,0,3,101\n",
       CZVFacilityType::LoadAll,
       true,
       {"facility.csv(1): 施設の物資が3個ありません (11列しかありません)"}},
      {"facility",
       "402,x,-1,32,0,1,1,1,0,2,101,0\n",
       CZVFacilityType::LoadAll,
       true,
       {"facility.csv(1): 施設の12列目に物資IDがありません"}},
      // Ids, and the cells that name them, in digits alone; -1 where a cell may name none.
      {"buildings",
       " 301,town,0,0,0,0,1,1,1,127\n",
       CZVBuildingType::LoadAll,
       true,
       {"buildings.csv(1): 建物の1列目 \" 301\" が数字だけで書かれていません (空白も符号も付けられません)"}},
      {"goods",
       goods + "402,b,+101,-1,0,10,3,0.5,0,0,150,4,5,200,-1,80,-2,90,0,100,0,110,0,120,0\n",
       CZVGoodsType::LoadAll,
       true,
       {"goods.csv(2): 物資の3列目 \"+101\" が数字だけで書かれていません (なしは "
        "-1、ほかは空白も符号も付けられません)"}},
      {"land",
       "land_plain,101,10,20,30,-7,2.9,1.5,50\n",
       CZVLandType::LoadAll,
       true,
       {"land.csv(1): 地形の6列目 \"-7\" が数字だけで書かれていません (空白も符号も付けられません)"}},
  };
  for (const Case& c : cases) {
    g_messages.clear();
    FindDataTable(c.key)->LoadFromMemory(c.table.data(), c.table.size(),
                                         c.named ? std::string(c.key) + ".csv" : std::string());
    EXPECT_EQ(c.load(), -1) << c.table;
    EXPECT_EQ(g_messages, c.messages) << c.table;
  }
}

// All six are built together; the answer speaks for the two tables that fail whole.
TEST_F(RegistryTest, BuildingAllSixTellsWhetherGoodsAndFacilityTypesWereTaken) {
  const std::string goodFacility = "401,farm,401,8,0,200,500,10,0,1,101\n";
  const struct {
    const char* what;
    std::string goods;
    std::string facility;
    bool taken;
    int goodsCount, facilityCount;
  } cases[] = {
      {"both sound", GoodsRow(101, "a"), goodFacility, true, 1, 1},
      {"bad goods", GoodsRow(101, "a") + "102,b\n", goodFacility, false, 0, 1},
      {"bad facility types", GoodsRow(101, "a"), "402,x\n", false, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fill("land", "land_plain,101,10,20,30,7,2.9,1.5,50\nland_hills,103,1,2,3,5,4,8,40,x\n");
    Fill("transport", "road,201,1,2,3,1,1.5,0.5,11\n");  // refused: the others still load
    Fill("buildings", "301,town,0,0,0,0,1,1,1,127\n");
    Fill("pictgraph", "a,0,0\n");
    Fill("goods", c.goods);
    Fill("facility", c.facility);
    EXPECT_EQ(LoadTypeRegistries(), c.taken);
    EXPECT_EQ(CZVLandType::GetRegistry().GetCount(), 2);
    EXPECT_EQ(CZVTransportType::GetRegistry().GetCount(), 0);
    EXPECT_EQ(CZVBuildingType::GetRegistry().GetCount(), 1);
    EXPECT_EQ(CZVPictGraph::GetRegistry().GetCount(), 1);
    EXPECT_EQ(CZVGoodsType::GetRegistry().GetCount(), c.goodsCount);
    EXPECT_EQ(CZVFacilityType::GetRegistry().GetCount(), c.facilityCount);
  }
}
