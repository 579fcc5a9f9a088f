#pragma once
// Goods and facility-type registries of a test's own, filled record by record, so that
// each test (or fuzz target) states the figures it depends on.
#include <memory>
#include <utility>
#include <vector>

#include "game/model/economy/facility.h"
#include "game/model/tables/goods_type.h"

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
