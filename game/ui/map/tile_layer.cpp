#include "game/ui/map/tile_layer.h"

CZVPictureSet::CZVPictureSet(int kind, int group, int halfWidth, int halfHeight)
    : m_kind(kind), m_group(group), m_halfWidth(halfWidth), m_halfHeight(halfHeight) {}

int CZVPictureSet::AddPattern(int code, int x, int y) {
  if (code < 0 || code >= kCodes) return -1;
  m_quarters[kUpLeft][code] = std::make_unique<CZVQuarter>(CZVQuarter{x, y});
  m_quarters[kUpRight][code] = std::make_unique<CZVQuarter>(CZVQuarter{x + m_halfWidth, y});
  m_quarters[kDownLeft][code] = std::make_unique<CZVQuarter>(CZVQuarter{x, y + m_halfHeight});
  m_quarters[kDownRight][code] = std::make_unique<CZVQuarter>(CZVQuarter{x + m_halfWidth, y + m_halfHeight});
  return 0;
}

void CZVPictureSet::Clear() {
  for (auto& table : m_quarters)
    for (auto& entry : table) entry.reset();
}

const CZVQuarter* CZVPictureSet::GetQuarter(int quarter, int code) const {
  if (quarter < 0 || quarter > kDownRight || code < 0 || code >= kCodes) return nullptr;
  return m_quarters[quarter][code].get();
}

void CZVTileLayer::SetSheetTileSize(int width, int height) {
  m_sheetWidth = width;
  m_sheetHeight = height;
}

int CZVTileLayer::AddPattern(int kind, int code, int x, int y, int group) {
  const int index = FindSet(kind);
  if (index != -1) return m_sets[size_t(index)]->AddPattern(code, x, y);
  auto set = std::make_unique<CZVPictureSet>(kind, group, m_sheetWidth / 2, m_sheetHeight / 2);
  const int result = set->AddPattern(code, x, y);
  m_sets.push_back(std::move(set));
  return result;
}

int CZVTileLayer::FindSet(int kind) const {
  for (size_t i = 0; i < m_sets.size(); ++i)
    if (m_sets[i]->GetKind() == kind) return int(i);
  return -1;
}

const CZVPictureSet* CZVTileLayer::GetSet(int index) const {
  if (index < 0 || index >= GetSetCount()) return nullptr;
  return m_sets[size_t(index)].get();
}

void CZVTileLayer::DestroySets() {
  m_sets.clear();
  Resize(0, 0);
}

void CZVTileLayer::Resize(int width, int height) {
  m_kinds.Resize(width, height);
  m_setIndices.Resize(width, height);
  m_patterns.Resize(width, height);
  m_groups.Resize(width, height);
}

int CZVTileLayer::SetTerrain(int column, int row, int kind, bool refresh) {
  if (!IsInside(column, row)) return -1;
  if (refresh) kind = GetKind(column, row);
  m_kinds.Set(column, row, kind);
  const int set = FindSet(kind);
  m_setIndices.Set(column, row, set);
  if (set != -1) m_groups.Set(column, row, m_sets[size_t(set)]->GetGroup());
  m_patterns.Set(column, row, Pattern(column, row, GetGroup(column, row)));
  if (!refresh) {
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc)
        if (dc != 0 || dr != 0) SetTerrain(column + dc, row + dr, -1, true);
  }
  return 0;
}

const CZVQuarter* CZVTileLayer::GetQuarter(int column, int row, int quarter) const {
  const CZVPictureSet* set = GetSet(GetSetIndex(column, row));
  if (!set) return nullptr;
  static const int kShift[] = {0, 3, 6, 9};
  if (quarter < 0 || quarter > CZVPictureSet::kDownRight) return nullptr;
  return set->GetQuarter(quarter, (GetPattern(column, row) >> kShift[quarter]) & 7);
}

const CZVQuarter* CZVTileLayer::QuarterUpLeft(int column, int row) const {
  return GetQuarter(column, row, CZVPictureSet::kUpLeft);
}
const CZVQuarter* CZVTileLayer::QuarterUpRight(int column, int row) const {
  return GetQuarter(column, row, CZVPictureSet::kUpRight);
}
const CZVQuarter* CZVTileLayer::QuarterDownLeft(int column, int row) const {
  return GetQuarter(column, row, CZVPictureSet::kDownLeft);
}
const CZVQuarter* CZVTileLayer::QuarterDownRight(int column, int row) const {
  return GetQuarter(column, row, CZVPictureSet::kDownRight);
}

bool CZVTileLayer::Matches(int column, int row, int group) const {
  return !IsInside(column, row) || GetGroup(column, row) == group;
}

int CZVTileLayer::Corner(int column, int row, int dc, int dr, int group) const {
  if (group == -1) group = GetGroup(column, row);
  const bool vertical = Matches(column, row + dr, group);
  const bool horizontal = Matches(column + dc, row, group);
  if (!vertical && !horizontal) return 0;
  if (!horizontal) return 1;
  if (!vertical) return 2;
  return Matches(column + dc, row + dr, group) ? 4 : 3;
}

int CZVTileLayer::CornerUpLeft(int column, int row, int group) const { return Corner(column, row, -1, -1, group); }
int CZVTileLayer::CornerUpRight(int column, int row, int group) const { return Corner(column, row, 1, -1, group); }
int CZVTileLayer::CornerDownLeft(int column, int row, int group) const { return Corner(column, row, -1, 1, group); }
int CZVTileLayer::CornerDownRight(int column, int row, int group) const { return Corner(column, row, 1, 1, group); }

int CZVTileLayer::Pattern(int column, int row, int group) const {
  return CornerUpLeft(column, row, group) + 8 * CornerUpRight(column, row, group) +
         64 * CornerDownLeft(column, row, group) + 512 * CornerDownRight(column, row, group);
}
