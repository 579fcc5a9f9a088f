#pragma once
// Transport kinds (road, fixed road, canal), from the "transport" table by the
// block convention: a head row per kind, then its picture rows.
#include <string>
#include <vector>

#include "game/model/tables/type_registry.h"

class CZVTransportType {
 public:
  struct Picture {
    int connectBits;  // two neighbouring tiles join when their bits share one
    int variant;      // 0-15 the set of joined neighbours; above 15 a picture of its own
    int x;            // position on the transport picture sheet
    int y;
    std::string name;  // text of the key in cell 4
    int row = -1;      // its row in the table
  };

  // Terrain ids whose laying costs the table gives, one column each;
  // terrains 104, 108, 109, 110 and 112 share column 11.
  static constexpr int kCostColumnCount = 8;

  int id = 0;
  int red = 0, green = 0, blue = 0;         // minimap colour
  int classMask = 0;                        // land classes it may be laid on
  double armyCost = 0.0;                    // replaces the land's army cost
  double goodsCost = 0.0;                   // replaces the land's goods cost
  int terrainCosts[kCostColumnCount] = {};  // table columns 8-15
  std::vector<Picture> pictures;
  int index = -1;
  int sourceRow = -1;

  static CZVTypeRegistry<CZVTransportType>& GetRegistry();
  // Empties the registry and loads the "transport" table. 0, or -1 when a row
  // was refused (with a message; the other rows are loaded).
  static int LoadAll();
  static int FindIndex(int id);
  static const CZVTransportType* Find(int id);
  static const CZVTransportType* GetAt(int index);

  // The cost of laying the kind on a terrain 101-112, -1 for any other
  // terrain id or without a record.
  static int GetTerrainCost(int terrainId, const CZVTransportType* record);
  // The table column (8-15) that holds the cost for a terrain, -1 for none.
  static int GetTerrainCostColumn(int terrainId);
};
