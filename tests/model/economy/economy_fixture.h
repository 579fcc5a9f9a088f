#pragma once
// A facility list bound to registries of the test's own (economy_registries.h), with
// the day counter at 0 and shortcuts to build, link and reach facilities.
#include <gtest/gtest.h>

#include "game/model/base/day_counter.h"
#include "game/model/economy/facility_list.h"
#include "game/model/economy/primary_sector_facility.h"
#include "game/model/economy/secondary_sector_facility.h"
#include "game/model/economy/tertiary_sector_facility.h"
#include "game/model/economy/warehouse.h"
#include "tests/model/economy/economy_registries.h"

// The ids the economy tests' own tables give the goods and facility types they share.
constexpr int kGrain = 101;  // also the farms' wheat
constexpr int kWheat = 101;
constexpr int kFibre = 102;
constexpr int kMarketType = 202;
constexpr int kFarmType = 401;
constexpr int kCake = 402;   // made of grain and fibre
constexpr int kFlour = 403;  // made of grain alone
constexpr int kMillType = 501;
constexpr int kStoreType = 601;
// A secondary facility's second input.
constexpr int kInputB = CZVSecondarySectorFacility::kInputB;

class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    *GetDayCounter() = 0;
    list.Bind(&reg.goods, &reg.types);
  }

  void SetDay(int day) { *GetDayCounter() = day; }

  CZVPrimarySectorFacility* Primary(int id) { return dynamic_cast<CZVPrimarySectorFacility*>(list.GetAt(id)); }
  CZVSecondarySectorFacility* Secondary(int id) { return dynamic_cast<CZVSecondarySectorFacility*>(list.GetAt(id)); }
  CZVTertiarySectorFacility* Market(int id) { return dynamic_cast<CZVTertiarySectorFacility*>(list.GetAt(id)); }
  CZVWarehouse* Warehouse(int id) { return dynamic_cast<CZVWarehouse*>(list.GetAt(id)); }

  // Builds a facility of the type and, when a goods is given, chooses it as product.
  int Build(int typeId, int goodsId = -1, int column = 0, int row = 0) {
    const int id = list.Insert(typeId, column, row, 0);
    EXPECT_GE(id, 0) << typeId;
    if (goodsId != -1) {
      EXPECT_EQ(list.SelectProduct(goodsId, id, 100), 0) << goodsId;
    }
    return id;
  }

  // A link whose transport cost per unit is `transportCost` (goods with factor 1.0).
  CZVTradeLink* Link(int supplier, int buyer, int goodsId, int transportCost = 0) {
    const int id = list.CreateLink(supplier, buyer, goodsId, float(transportCost));
    EXPECT_GE(id, 0) << supplier << "->" << buyer;
    return list.GetTradeLinks().GetAt(id);
  }

  EconomyRegistries reg;
  CZVFacilityList list;
};
