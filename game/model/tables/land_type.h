#pragma once
// Land kinds (terrain), from the "land" table by the block convention: a head
// row per kind, then one picture row per autotile pattern.
#include <string>
#include <vector>

#include "game/model/tables/type_registry.h"

class CZVLandType {
 public:
  struct Pattern {
    int number;  // autotile pattern (corner code)
    int x;       // position on the land picture sheet
    int y;
    int row = -1;  // its row in the table
  };

  std::string name;                  // text of the key in cell 0
  int id = 0;                        // terrain code
  int red = 0, green = 0, blue = 0;  // minimap colour
  int classMask = 0;                 // shared with transport and building masks; low 7 bits: autotile group
  double armyCost = 0.0;             // cost for an army to enter a tile without transport
  double goodsCost = 0.0;            // cost for goods to enter such a tile
  int landPrice = 0;                 // added to a facility's price
  std::vector<Pattern> patterns;
  int index = -1;      // registry index
  int sourceRow = -1;  // row of the head in the table

  static CZVTypeRegistry<CZVLandType>& GetRegistry();
  // Empties the registry and loads it from the "land" table. 0, or -1 when a
  // row was refused (with a message; the other rows are loaded).
  static int LoadAll();
  static int FindIndex(int id);
  static const CZVLandType* Find(int id);
  static const CZVLandType* GetAt(int index);
};
