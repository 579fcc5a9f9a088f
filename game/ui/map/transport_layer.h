// Transport (roads, canals and the fixed road 202) as the map view draws it. A cell's
// picture is chosen by the orthogonal neighbours it connects to: bit 0 (1) left, bit 1 (2)
// up, bit 2 (4) right, bit 3 (8) down give the variant 0-15 of the kind's connection
// picture. Two cells connect when the neighbour's connect bits share a bit with the
// kind's. A fixed variant (a crossing with a road, 121 and 122; a water tile beside the
// fixed road, 101-104) overrides the connection picture and carries its own connect bits.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "game/ui/map/cell_grid.h"

// One picture of a transport kind: where it lies in the transport sheet, the connect bits
// it reports and its variant; slot is its index in the kind's list.
struct CZVTransportPicture {
  int x;
  int y;
  int connectBits;
  int variant;
  int slot;
};

// The pictures of one transport kind.
class CZVTransportPictures {
 public:
  static constexpr int kLastConnectionVariant = 15;

  explicit CZVTransportPictures(int kind) : m_kind(kind) {}

  // The first empty slot; with none, a new empty slot at the end.
  int FreeSlot();
  // Deletes every picture; the default connect bits become -1 again.
  void Reset();
  // A new picture in a free slot. A connection picture (variant 0-15) reports the kind's
  // default connect bits, which the first connection picture sets; a special picture
  // (variant 16 and up) keeps its own. The slot.
  int Add(int x, int y, int connectBits, int variant);
  // The first picture of the variant, or null.
  const CZVTransportPicture* FindVariant(int variant) const;
  // The picture in a slot, or null for an empty or missing slot.
  const CZVTransportPicture* GetAt(int slot) const;

  int GetKind() const { return m_kind; }
  int GetDefaultConnectBits() const { return m_defaultConnectBits; }

 private:
  std::vector<std::unique_ptr<CZVTransportPicture>> m_pictures;
  // A kind may have many pictures: the slots before this one are all taken, and each
  // variant's first slot is kept, so that neither adding a picture nor choosing a cell's
  // picture walks the list.
  size_t m_takenSlots = 0;
  std::unordered_map<int, int> m_firstSlots;
  int m_kind;
  int m_defaultConnectBits = -1;
};

class CZVTransportLayer {
 public:
  // Adds a picture to the kind's list, making the list on first use. The slot.
  int AddPicture(int kind, int connectBits, int variant, int x, int y);
  // The index of the kind's list, or -1.
  int FindKind(int kind) const;
  const CZVTransportPictures* GetList(int index) const;
  // Deletes every list and empties the grids; the layer becomes 0 x 0.
  void DestroyKinds();

  // Width x height cells with every per-cell value -1.
  void Resize(int width, int height);
  int GetWidth() const { return m_kinds.GetWidth(); }
  int GetHeight() const { return m_kinds.GetHeight(); }
  bool IsInside(int column, int row) const { return m_kinds.IsInside(column, row); }

  // Puts the kind (-1: none) on the cell, chooses its connection picture from its
  // neighbours and refreshes the four neighbours' pictures. With refresh the kind argument
  // is ignored and only the cell's picture is chosen again. Removing the transport also
  // removes a fixed variant; putting a kind keeps it. 0; -1 (cell unchanged) off the map,
  // for a kind without pictures or with no connection picture.
  int SetTransport(int column, int row, int kind, bool refresh);
  // Fixes the cell's picture to a variant of a kind and refreshes the four neighbours. 0;
  // -1 when the kind or its variant has no picture, and the cell's fixed variant is then
  // cleared.
  int SetTransportVariant(int column, int row, int kind, int variant);
  // Removes the cell's fixed variant. The neighbours are refreshed, since they may have
  // connected to it by bits its connection picture does not carry. 0; -1 off the map.
  int ClearTransportVariant(int column, int row);

  // The kind on the cell, -1 for none or off the map.
  int GetKind(int column, int row) const { return m_kinds.Get(column, row); }
  // The fixed variant's picture, else the connection picture, else null.
  const CZVTransportPicture* GetPicture(int column, int row) const;
  // The connect bits of the picture GetPicture gives; 0 without one.
  int GetConnectBits(int column, int row) const;
  // The slot of the connection picture (-1 none) and the fixed kind (-1 none).
  int GetConnectionSlot(int column, int row) const { return m_slots.Get(column, row); }
  int GetFixedKind(int column, int row) const { return m_fixedKinds.Get(column, row); }

 private:
  const CZVTransportPicture* FixedPicture(int column, int row) const;
  const CZVTransportPicture* ConnectionPicture(int column, int row) const;
  void RefreshNeighbours(int column, int row);
  // Clears the fixed variant without refreshing; whether there was one.
  bool ClearFixed(int column, int row);

  std::vector<std::unique_ptr<CZVTransportPictures>> m_lists;
  CZVCellGrid m_kinds;
  CZVCellGrid m_listIndices;
  CZVCellGrid m_slots;
  CZVCellGrid m_fixedKinds;
  CZVCellGrid m_fixedListIndices;
  CZVCellGrid m_fixedSlots;
};
