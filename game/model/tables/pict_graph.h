#pragma once
// Map pictograms, from the "pictgraph" table: every row with a non-empty
// cell 0 is one, addressed by its registry index.
#include <string>

#include "game/model/tables/type_registry.h"

class CZVPictGraph {
 public:
  std::string label;  // cell 0, kept for readers of the table
  int x = 0, y = 0;   // position on the pictogram sheet
  int index = -1;
  int sourceRow = -1;

  static CZVTypeRegistry<CZVPictGraph>& GetRegistry();
  // Empties the registry and loads the "pictgraph" table. 0, or -1 when a row
  // was refused (with a message; the other rows are loaded).
  static int LoadAll();
  static const CZVPictGraph* GetAt(int index);
};
