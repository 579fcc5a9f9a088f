#pragma once
// Facility types, from the "facility" table: one record per row whose cell 0
// is a non-zero integer.
#include <string>
#include <vector>

#include "game/model/tables/type_registry.h"

class CZVFacilityType {
 public:
  static constexpr int kMinColumns = 10;
  static constexpr int kMaxNameBytes = 63;

  int id = 0;
  std::string name;        // a text key, stored as written (at most 63 bytes)
  int buildingId = -1;     // placed on the tile when built, -1 none
  int flags = 0;           // 0x08/0x10 primary, 0x20 secondary, 0x40/0x80 market, 0x100 warehouse, 0x200 evil side only
  int capacity = 0;        // stock limit of the product (per goods for a market)
  int price = 0;           // purchase price (the land price is added)
  int upkeep = 0;          // booked every day
  std::vector<int> goods;  // goods it may produce, sell or store
  int index = -1;
  int sourceRow = -1;

  static CZVTypeRegistry<CZVFacilityType>& GetRegistry();
  // Empties the registry and loads the "facility" table. 0, or -1 (with a
  // message) when the table has no rows or a record row fails its check;
  // the registry is then left empty.
  static int LoadAll();
  // First record with the id, null.
  static const CZVFacilityType* Find(int id, const CZVTypeRegistry<CZVFacilityType>* registry);
  static const CZVFacilityType* Find(int id);
};
