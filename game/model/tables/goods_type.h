#pragma once
// Goods, from the "goods" table: one record per row whose cell 0 is a non-zero
// integer; besides the records the registry keeps an id-to-index table.
#include <string>
#include <vector>

#include "game/model/tables/type_registry.h"

class CZVGoodsRegistry;

class CZVGoodsType {
 public:
  static constexpr int kMinColumns = 25;
  static constexpr int kPriceColumns = 11;  // table columns 14-24
  // Largest goods id the id-to-index table accepts.
  static constexpr int kMaxId = 65535;

  int id = 0;
  std::string name;                    // a text key, stored as written
  int inputA = -1;                     // first input of a secondary-sector product
  int inputB = -1;                     // second input, -1 for a one-input product
  int flags = 0;                       // 0x04 weapon, 0x08 armour, 0x10/0x20 demand classes, 0x100 fixed demand
  int baseOutput = 0;                  // units a day at an operating rate of 100
  int unitCost = 0;                    // money per unit produced or processed
  double transportFactor = 0;          // times the goods-graph path cost gives a link's cost per unit
  int marketPercent = 0;               // a market's price = base price x this / 100
  int attack = 0;                      // of a weapon
  int defence = 0;                     // of an armour
  int levelThreshold = 0;              // level value a colony needs to ask for it
  int priceTable[kPriceColumns] = {};  // columns 14-24: thresholds at even, prices at odd columns
  int index = -1;
  int sourceRow = -1;

  // The base price (column 19).
  int GetBasePrice() const { return priceTable[19 - 14]; }

  // Price step 0-2 of the first of the thresholds in columns 18, 16, 14 that,
  // times the factor and truncated, is zero or more; else 3.
  static int GetPriceStep(double factor, const CZVGoodsType* record);
  // Price of that step (columns 19, 17, 15), 0 for step 3.
  static int GetStepPrice(const CZVGoodsType* record, double factor);

  static CZVGoodsRegistry& GetRegistry();
  // Empties the registry, loads the "goods" table and builds the id table.
  // 0, or -1 (with a message) when the table has no rows or a record row
  // fails its check; the registry is then left empty.
  static int LoadAll();
  // The record of a goods id through the id-to-index table, null.
  static const CZVGoodsType* Find(int id, const CZVGoodsRegistry* registry);
  static const CZVGoodsType* Find(int id);
};

class CZVGoodsRegistry : public CZVTypeRegistry<CZVGoodsType> {
 public:
  // Registry index of the goods id, -1 when the id is outside the table or
  // names no goods.
  int IndexOfId(int id) const {
    if (id < 0 || id >= static_cast<int>(m_idToIndex.size())) return -1;
    return m_idToIndex[static_cast<size_t>(id)];
  }
  int GetIdTableSize() const { return static_cast<int>(m_idToIndex.size()); }

  void Clear() {
    CZVTypeRegistry<CZVGoodsType>::Clear();
    m_idToIndex.clear();
  }
  // Sizes the id table to the largest id + 1 and fills it from the records.
  void BuildIdTable();

 private:
  std::vector<int> m_idToIndex;
};
