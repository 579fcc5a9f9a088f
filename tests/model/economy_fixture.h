#pragma once
// Goods and facility-type registries of a test's own, filled record by record, and a
// facility list bound to them, so that each test states the figures it depends on.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/economy/facility_list.h"
#include "game/model/economy/primary_sector_facility.h"
#include "game/model/economy/secondary_sector_facility.h"
#include "game/model/economy/tertiary_sector_facility.h"
#include "game/model/economy/warehouse.h"

struct EconomyRegistries {
  CZVGoodsRegistry goods;
  CZVFacilityTypeRegistry types;

  // A goods record; its base price (column 19) is `basePrice`, every step threshold 0.
  CZVGoodsType* AddGoods(int id, int baseOutput = 10, int unitCost = 3, int basePrice = 10, int inputA = -1,
                         int inputB = -1, int flags = 0) {
    auto record = std::make_unique<CZVGoodsType>();
    CZVGoodsType* raw = record.get();
    raw->id = id;
    raw->baseOutput = baseOutput;
    raw->unitCost = unitCost;
    raw->priceTable[19 - 14] = basePrice;
    raw->inputA = inputA;
    raw->inputB = inputB;
    raw->flags = flags;
    raw->marketPercent = 100;
    raw->transportFactor = 1.0;
    raw->index = goods.Append(std::move(record));
    goods.BuildIdTable();
    return raw;
  }

  CZVFacilityType* AddType(int id, int flags, int capacity, int upkeep, std::vector<int> goodsIds) {
    auto record = std::make_unique<CZVFacilityType>();
    CZVFacilityType* raw = record.get();
    raw->id = id;
    raw->flags = flags;
    raw->capacity = capacity;
    raw->upkeep = upkeep;
    raw->price = 1000;
    raw->goods = std::move(goodsIds);
    raw->index = types.Append(std::move(record));
    return raw;
  }
};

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
