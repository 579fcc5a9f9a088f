// A plain grid of ints over the map, one per cell, stored row by row (index = column +
// row x width). The map view keeps its building grid and its overlay grid in two of them.
#pragma once

#include <cstddef>
#include <vector>

class CZVCellGrid {
 public:
  // Width x height cells of -1; a negative size gives an empty grid.
  void Resize(int width, int height);
  bool IsInside(int column, int row) const { return column >= 0 && row >= 0 && column < m_width && row < m_height; }
  // The cell's value; -1 outside the grid.
  int Get(int column, int row) const {
    return IsInside(column, row) ? m_cells[std::size_t(column + row * m_width)] : -1;
  }
  // 0, or -1 (nothing written) outside the grid.
  int Set(int column, int row, int value);
  // Every cell := value.
  void Fill(int value);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }

 private:
  std::vector<int> m_cells;
  int m_width = 0;
  int m_height = 0;
};
