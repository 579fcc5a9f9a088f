// A line of map tiles: two parallel lists, the columns and the rows, one entry per tile
// in the order of the line. The map tools fill it; the tile map's path operations read it.
#pragma once

#include <algorithm>
#include <vector>

struct CZVTilePath {
  std::vector<int> columns;
  std::vector<int> rows;

  int GetCount() const { return int(std::min(columns.size(), rows.size())); }
  void Add(int column, int row) {
    columns.push_back(column);
    rows.push_back(row);
  }
  void Clear() {
    columns.clear();
    rows.clear();
  }
};
