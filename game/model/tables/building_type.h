#pragma once
// Buildings (colony buildings and the buildings of primary facilities), from
// the "buildings" table: one record per row whose cell 0 is meant as an id (a heading or
// a note is none); an id not written in digits alone is refused with its row.
#include <string>

#include "game/model/tables/type_registry.h"

class CZVBuildingType {
 public:
  int id = 0;
  std::string name;                  // text of the key in cell 1
  int x = 0, y = 0;                  // position on the buildings picture sheet
  int red = 0, green = 0, blue = 0;  // minimap colour
  int classMask = 0;                 // land classes it may stand on
  int index = -1;
  int sourceRow = -1;

  static CZVTypeRegistry<CZVBuildingType>& GetRegistry();
  // Empties the registry and loads the "buildings" table. 0, or -1 when a row
  // was refused (with a message; the other rows are loaded).
  static int LoadAll();
  static int FindIndex(int id);
  static const CZVBuildingType* Find(int id);
  static const CZVBuildingType* GetAt(int index);
};
