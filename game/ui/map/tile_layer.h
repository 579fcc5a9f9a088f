// The terrain as the map view draws it: every cell is four quarter tiles, each taken
// from the tile picture of its own corner code, which comes from comparing the cell with
// the three neighbours around that corner (autotiling). An area of one terrain thus shows
// continuous edges and corners from five tile pictures per terrain kind.
//
// Corner codes: 0 outer corner (neither the vertical nor the horizontal neighbour
// matches), 1 an edge running up and down (only the vertical one matches), 2 an edge
// running left and right (only the horizontal one), 3 an inner corner (both but not the
// diagonal), 4 interior (all three). A neighbour matches when it lies off the map or has
// the cell's connect group, so the map border continues every terrain. A cell's pattern
// packs its four codes as octal digits: upper-left + 8 upper-right + 64 lower-left + 512
// lower-right (2340 inside a uniform area).
#pragma once

#include <memory>
#include <vector>

#include "game/ui/map/cell_grid.h"

// A position in the land sheet.
struct CZVQuarter {
  int x;
  int y;
};

// The pictures of one terrain kind: for each quarter (upper-left, upper-right, lower-left,
// lower-right) the source of that quarter in the tile picture of each corner code 0-4.
class CZVPictureSet {
 public:
  static constexpr int kCodes = 5;
  enum Quarter { kUpLeft, kUpRight, kDownLeft, kDownRight };

  CZVPictureSet(int kind, int group, int halfWidth, int halfHeight);

  // Registers the whole tile picture at (x, y) for a corner code: its four quarters.
  // Adding a code again replaces it. -1 (nothing stored) for a code outside 0-4.
  int AddPattern(int code, int x, int y);
  // Drops every quarter.
  void Clear();
  // The quarter to draw for a corner code, or null when the code has no picture.
  const CZVQuarter* GetQuarter(int quarter, int code) const;

  int GetKind() const { return m_kind; }
  int GetGroup() const { return m_group; }

 private:
  int m_kind;
  int m_group;
  int m_halfWidth;
  int m_halfHeight;
  std::unique_ptr<CZVQuarter> m_quarters[4][kCodes];
};

class CZVTileLayer {
 public:
  // Sheet tile size: the size the pictures are drawn at in the land sheet. Set before the
  // first set is made; a set keeps the halves it was made with.
  void SetSheetTileSize(int width, int height);
  // The tile picture of a kind's corner code, making the kind's set (with that connect
  // group) on first use; later groups for the same kind are ignored. The set's AddPattern.
  int AddPattern(int kind, int code, int x, int y, int group);
  // The index of the first set of the kind, or -1.
  int FindSet(int kind) const;
  int GetSetCount() const { return int(m_sets.size()); }
  const CZVPictureSet* GetSet(int index) const;
  // Deletes every set; the layer becomes 0 x 0.
  void DestroySets();

  // Width x height cells with kind, set, pattern and group all -1.
  void Resize(int width, int height);
  int GetWidth() const { return m_kinds.GetWidth(); }
  int GetHeight() const { return m_kinds.GetHeight(); }
  bool IsInside(int column, int row) const { return m_kinds.IsInside(column, row); }

  // Stores the kind of a cell and recomputes the patterns of the cell and its eight
  // neighbours. With refresh the kind argument is ignored and the cell's pattern alone is
  // recomputed from the kind it holds (a cell's pattern depends on its eight neighbours
  // only, so one level of refresh is enough). A kind without a set keeps the cell's
  // previous connect group and draws nothing. 0, or -1 off the map.
  int SetTerrain(int column, int row, int kind, bool refresh);

  // Per-cell state; -1 off the map.
  int GetKind(int column, int row) const { return m_kinds.Get(column, row); }
  int GetSetIndex(int column, int row) const { return m_setIndices.Get(column, row); }
  int GetPattern(int column, int row) const { return m_patterns.Get(column, row); }
  int GetGroup(int column, int row) const { return m_groups.Get(column, row); }

  // The quarter picture to draw for that quarter of the cell; null off the map, for a
  // kind without a set or a corner code without a picture.
  const CZVQuarter* QuarterUpLeft(int column, int row) const;
  const CZVQuarter* QuarterUpRight(int column, int row) const;
  const CZVQuarter* QuarterDownLeft(int column, int row) const;
  const CZVQuarter* QuarterDownRight(int column, int row) const;
  // The quarter by number (CZVPictureSet::Quarter).
  const CZVQuarter* GetQuarter(int column, int row, int quarter) const;

  // Corner codes of a cell against a connect group; group -1 takes the cell's own.
  int CornerUpLeft(int column, int row, int group) const;
  int CornerUpRight(int column, int row, int group) const;
  int CornerDownLeft(int column, int row, int group) const;
  int CornerDownRight(int column, int row, int group) const;
  // The four codes packed as octal digits.
  int Pattern(int column, int row, int group) const;

 private:
  // A neighbour off the map counts as a match, so the border continues every terrain.
  bool Matches(int column, int row, int group) const;
  // The code of the corner whose neighbours lie dc columns and dr rows away.
  int Corner(int column, int row, int dc, int dr, int group) const;

  std::vector<std::unique_ptr<CZVPictureSet>> m_sets;
  CZVCellGrid m_kinds;
  CZVCellGrid m_setIndices;
  CZVCellGrid m_patterns;
  CZVCellGrid m_groups;
  int m_sheetWidth = 0;
  int m_sheetHeight = 0;
};
