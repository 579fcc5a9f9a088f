#include "game/ui/map/transport_layer.h"

int CZVTransportPictures::FreeSlot() {
  while (m_takenSlots < m_pictures.size() && m_pictures[m_takenSlots]) ++m_takenSlots;
  if (m_takenSlots < m_pictures.size()) return int(m_takenSlots);
  m_pictures.emplace_back();
  return int(m_pictures.size()) - 1;
}

void CZVTransportPictures::Reset() {
  m_pictures.clear();
  m_takenSlots = 0;
  m_firstSlots.clear();
  m_defaultConnectBits = -1;
}

int CZVTransportPictures::Add(int x, int y, int connectBits, int variant) {
  const int slot = FreeSlot();
  if (variant <= kLastConnectionVariant) {
    if (m_defaultConnectBits == -1) m_defaultConnectBits = connectBits;
    connectBits = m_defaultConnectBits;
  }
  m_pictures[size_t(slot)] =
      std::make_unique<CZVTransportPicture>(CZVTransportPicture{x, y, connectBits, variant, slot});
  const auto first = m_firstSlots.emplace(variant, slot).first;
  if (slot < first->second) first->second = slot;
  return slot;
}

const CZVTransportPicture* CZVTransportPictures::FindVariant(int variant) const {
  const auto first = m_firstSlots.find(variant);
  return first == m_firstSlots.end() ? nullptr : GetAt(first->second);
}

const CZVTransportPicture* CZVTransportPictures::GetAt(int slot) const {
  if (slot < 0 || slot >= int(m_pictures.size())) return nullptr;
  return m_pictures[size_t(slot)].get();
}

int CZVTransportLayer::AddPicture(int kind, int connectBits, int variant, int x, int y) {
  int index = FindKind(kind);
  if (index == -1) {
    m_lists.push_back(std::make_unique<CZVTransportPictures>(kind));
    index = int(m_lists.size()) - 1;
  }
  return m_lists[size_t(index)]->Add(x, y, connectBits, variant);
}

int CZVTransportLayer::FindKind(int kind) const {
  for (size_t i = 0; i < m_lists.size(); ++i)
    if (m_lists[i]->GetKind() == kind) return int(i);
  return -1;
}

const CZVTransportPictures* CZVTransportLayer::GetList(int index) const {
  if (index < 0 || index >= int(m_lists.size())) return nullptr;
  return m_lists[size_t(index)].get();
}

void CZVTransportLayer::DestroyKinds() {
  m_lists.clear();
  Resize(0, 0);
}

void CZVTransportLayer::Resize(int width, int height) {
  for (CZVCellGrid* grid : {&m_kinds, &m_listIndices, &m_slots, &m_fixedKinds, &m_fixedListIndices, &m_fixedSlots})
    grid->Resize(width, height);
}

int CZVTransportLayer::SetTransport(int column, int row, int kind, bool refresh) {
  if (!IsInside(column, row)) return -1;
  if (refresh) kind = GetKind(column, row);
  if (kind == -1 && !refresh) {
    m_kinds.Set(column, row, -1);
    m_listIndices.Set(column, row, -1);
    m_slots.Set(column, row, -1);
    ClearFixed(column, row);
  } else {
    const int index = FindKind(kind);
    if (index == -1) return -1;
    const CZVTransportPictures& list = *m_lists[size_t(index)];
    const int bits = list.GetDefaultConnectBits();
    if (bits == -1) return -1;
    static const int kNeighbours[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    int mask = 0;
    for (int k = 0; k < 4; ++k) {
      const int c = column + kNeighbours[k][0], r = row + kNeighbours[k][1];
      if (IsInside(c, r) && (bits & GetConnectBits(c, r)) != 0) mask |= 1 << k;
    }
    const CZVTransportPicture* picture = list.FindVariant(mask);
    m_kinds.Set(column, row, kind);
    m_listIndices.Set(column, row, index);
    m_slots.Set(column, row, picture ? picture->slot : -1);
    if (refresh) return 0;
  }
  RefreshNeighbours(column, row);
  return 0;
}

int CZVTransportLayer::SetTransportVariant(int column, int row, int kind, int variant) {
  const int index = FindKind(kind);
  const CZVTransportPicture* picture = index == -1 ? nullptr : m_lists[size_t(index)]->FindVariant(variant);
  if (!picture) {
    ClearTransportVariant(column, row);
    return -1;
  }
  if (!IsInside(column, row)) return -1;
  m_fixedKinds.Set(column, row, kind);
  m_fixedListIndices.Set(column, row, index);
  m_fixedSlots.Set(column, row, picture->slot);
  RefreshNeighbours(column, row);
  return 0;
}

const CZVTransportPicture* CZVTransportLayer::FixedPicture(int column, int row) const {
  const CZVTransportPictures* list = GetList(m_fixedListIndices.Get(column, row));
  return list ? list->GetAt(m_fixedSlots.Get(column, row)) : nullptr;
}

const CZVTransportPicture* CZVTransportLayer::ConnectionPicture(int column, int row) const {
  const CZVTransportPictures* list = GetList(m_listIndices.Get(column, row));
  return list ? list->GetAt(m_slots.Get(column, row)) : nullptr;
}

const CZVTransportPicture* CZVTransportLayer::GetPicture(int column, int row) const {
  if (const CZVTransportPicture* fixed = FixedPicture(column, row)) return fixed;
  return ConnectionPicture(column, row);
}

int CZVTransportLayer::GetConnectBits(int column, int row) const {
  const CZVTransportPicture* picture = GetPicture(column, row);
  return picture ? picture->connectBits : 0;
}

void CZVTransportLayer::RefreshNeighbours(int column, int row) {
  SetTransport(column - 1, row, -1, true);
  SetTransport(column, row - 1, -1, true);
  SetTransport(column + 1, row, -1, true);
  SetTransport(column, row + 1, -1, true);
}

int CZVTransportLayer::ClearTransportVariant(int column, int row) {
  if (!IsInside(column, row)) return -1;
  if (ClearFixed(column, row)) RefreshNeighbours(column, row);
  return 0;
}

bool CZVTransportLayer::ClearFixed(int column, int row) {
  const bool had = m_fixedListIndices.Get(column, row) != -1;
  m_fixedKinds.Set(column, row, -1);
  m_fixedListIndices.Set(column, row, -1);
  m_fixedSlots.Set(column, row, -1);
  return had;
}
