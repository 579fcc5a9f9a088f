#include "game/ui/map/cell_grid.h"

#include <algorithm>

void CZVCellGrid::Resize(int width, int height) {
  if (width <= 0 || height <= 0) width = height = 0;
  m_width = width;
  m_height = height;
  m_cells.assign(size_t(width) * size_t(height), -1);
}

int CZVCellGrid::Set(int column, int row, int value) {
  if (!IsInside(column, row)) return -1;
  m_cells[size_t(column + row * m_width)] = value;
  return 0;
}

void CZVCellGrid::Fill(int value) { std::fill(m_cells.begin(), m_cells.end(), value); }
