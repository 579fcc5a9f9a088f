#include "game/model/colonies/nation.h"

#include <cstring>

#include "game/model/files/chunk_node.h"

CZVNation::CZVNation(const CZVGoodsRegistry* goods, const CZVTypeRegistry<CZVFacilityType>* facilityTypes)
    : m_goods(goods), m_facilityTypes(facilityTypes) {}

void CZVNation::SetName(const char* name) {
  std::memset(m_name, 0, sizeof m_name);
  if (!name) return;
  size_t n = std::strlen(name);
  if (n > sizeof m_name - 1) n = sizeof m_name - 1;
  std::memcpy(m_name, name, n);
}

bool CZVNation::IsHeldByHero() const {
  for (const auto& c : m_colonies) {
    if (!c) continue;
    const bool held = (c->flags & kColonyFlagHeldByOtherSide) != 0;
    if ((c->flags & kColonyFlagHeroSide) && held) return false;
    if ((c->flags & kColonyFlagEvilSide) && !held) return false;
  }
  return true;
}

std::unique_ptr<CZVChunkNode> CZVNation::SaveToNode() const {
  std::vector<uint8_t> slots;
  for (const auto& c : m_colonies) slots.push_back(c ? 1 : 0);
  auto node = std::make_unique<CZVChunkNode>(4 + kNameSize + 4 + 4 + int(slots.size()));
  int cursor = 0;
  node->WriteInt(&cursor, kVersion);
  node->WriteFixedText(&cursor, m_name, kNameSize);
  node->WriteInt(&cursor, m_id);
  WriteBytesToNode(node.get(), slots, &cursor);
  for (const auto& c : m_colonies) {
    if (c) node->AddChild(c->SaveToNode());
  }
  return node;
}

int CZVNation::LoadFromNode(const CZVChunkNode* node) {
  int cursor = 0;
  int32_t version = 0;
  node->ReadInt(&cursor, &version);
  if (version > kVersion) return -1;

  char name[kNameSize] = {};
  int32_t id = m_id;
  std::vector<uint8_t> slots;
  if (node->GetDataLength() >= cursor + kNameSize && node->ReadFixedText(&cursor, name, kNameSize) != 0) return -1;
  node->ReadInt(&cursor, &id);
  if (ReadBytesFromNode(node, &slots, &cursor) != 0) return -1;

  std::vector<std::unique_ptr<CZVColony>> colonies(slots.size());
  size_t child = 0;
  for (size_t s = 0; s < slots.size(); ++s) {
    if (!slots[s]) continue;
    if (child >= node->GetChildCount()) return -1;
    auto colony = std::make_unique<CZVColony>(m_goods);
    if (colony->LoadFromNode(node->GetChild(child++)) != 0) return -1;
    colonies[s] = std::move(colony);
  }
  if (child != node->GetChildCount()) return -1;

  std::memcpy(m_name, name, sizeof m_name);
  m_id = id;
  m_colonies.swap(colonies);
  return 0;
}
