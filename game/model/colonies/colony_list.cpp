#include "game/model/colonies/colony_list.h"

#include <algorithm>
#include <cstdint>

#include "game/model/base/model_messages.h"
#include "game/model/files/chunk_node.h"
#include "game/model/files/map_file.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"

CZVColonyList::CZVColonyList() : CZVColonyList(&CZVGoodsType::GetRegistry(), &CZVFacilityType::GetRegistry()) {}

CZVColonyList::CZVColonyList(const CZVGoodsRegistry* goods, const CZVTypeRegistry<CZVFacilityType>* facilityTypes)
    : m_goods(goods), m_facilityTypes(facilityTypes) {}

int CZVColonyList::NewGame(const CZVEvilArmyPosition* invasion, const CZVMapFile& map) {
  m_nations.clear();
  m_invasion = invasion;
  m_nations.resize(map.GetNations().size());
  for (const CZVMapNation& record : map.GetNations()) {
    const int nationId = AddNation(record);
    for (const CZVMapColony& colony : record.colonies) {
      AddColony(nationId, colony, colony.GetColumn(), colony.GetRow(), colony.GetFlags(), colony.GetPopulation(),
                colony.GetLevelValue());
    }
  }
  return 0;
}

int CZVColonyList::AddNation(const CZVMapNation& record) {
  for (size_t i = 0; i < m_nations.size(); ++i) {
    if (m_nations[i]) continue;
    auto nation = std::make_unique<CZVNation>(m_goods, m_facilityTypes);
    nation->SetName(record.GetName());
    nation->SetId(int(i));
    m_nations[i] = std::move(nation);
    return int(i);
  }
  return -1;
}

int CZVColonyList::AddColony(int nationId, const CZVMapColony& record, int column, int row, int flags, int population,
                             int levelValue) {
  CZVNation* nation = GetNationAt(nationId);
  if (!nation) return -1;

  std::vector<int> used;
  for (const auto& n : m_nations) {
    if (!n) continue;
    for (const auto& c : n->GetColonies()) {
      if (c) used.push_back(c->id);
    }
  }
  std::sort(used.begin(), used.end());
  int id = 0;
  for (int u : used) {
    if (u == id)
      ++id;
    else if (u > id)
      break;
  }

  auto colony = std::make_unique<CZVColony>(m_goods);
  colony->name = record.GetName();
  colony->id = id;
  colony->nationId = nationId;
  colony->column = column;
  colony->row = row;
  colony->population = population;
  colony->flags = flags;
  colony->levelValue = levelValue;
  colony->demandFactor = population / 100.0;

  auto& slots = nation->Colonies();
  auto empty = std::find(slots.begin(), slots.end(), nullptr);
  if (empty != slots.end())
    *empty = std::move(colony);
  else
    slots.push_back(std::move(colony));
  return id;
}

CZVNation* CZVColonyList::GetNationAt(int index) const {
  if (index < 0 || size_t(index) >= m_nations.size()) return nullptr;
  return m_nations[size_t(index)].get();
}

CZVColony* CZVColonyList::FindById(int colonyId) const {
  for (const auto& n : m_nations) {
    if (!n) continue;
    for (const auto& c : n->GetColonies()) {
      if (c && c->id == colonyId) return c.get();
    }
  }
  return nullptr;
}

CZVColony* CZVColonyList::FindAt(int column, int row) const {
  for (const auto& n : m_nations) {
    if (!n) continue;
    for (const auto& c : n->GetColonies()) {
      if (c && c->column == column && c->row == row) return c.get();
    }
  }
  return nullptr;
}

int CZVColonyList::FindSealColony() const {
  int best = 0, id = -1;
  for (const auto& n : m_nations) {
    if (!n) continue;
    for (const auto& c : n->GetColonies()) {
      if (c && c->levelValue > best) {
        best = c->levelValue;
        id = c->id;
      }
    }
  }
  return id;
}

int CZVColonyList::GetNationState(int nationIndex) const {
  const CZVNation* nation = GetNationAt(nationIndex);
  if (!nation) return 0;
  if (m_invasion && m_invasion->IsEvilInNation(nationIndex)) return -1;
  return nation->IsHeldByHero() ? 1 : 0;
}

std::unique_ptr<CZVChunkNode> CZVColonyList::SaveToNode() const {
  std::vector<uint8_t> slots;
  for (const auto& n : m_nations) slots.push_back(n ? 1 : 0);
  auto node = std::make_unique<CZVChunkNode>(4 + 4 + int(slots.size()));
  int cursor = 0;
  node->WriteInt(&cursor, kVersion);
  WriteBytesToNode(node.get(), slots, &cursor);
  for (const auto& n : m_nations) {
    if (n) node->AddChild(n->SaveToNode());
  }
  return node;
}

int CZVColonyList::LoadFromNode(const CZVChunkNode* node, const CZVEvilArmyPosition* invasion) {
  int cursor = 0;
  int32_t version = 0;
  node->ReadInt(&cursor, &version);
  std::vector<uint8_t> slots;
  if (version > kVersion || ReadBytesFromNode(node, &slots, &cursor) != 0) {
    ReportModelMessage("セーブデータの国の一覧を読めません");
    return -1;
  }

  std::vector<std::unique_ptr<CZVNation>> nations(slots.size());
  size_t child = 0;
  for (size_t s = 0; s < slots.size(); ++s) {
    if (!slots[s]) continue;
    auto nation = std::make_unique<CZVNation>(m_goods, m_facilityTypes);
    // Nation ids are their slots: the nation layer and the colonies refer to them.
    if (child >= node->GetChildCount() || nation->LoadFromNode(node->GetChild(child++)) != 0 ||
        nation->GetId() != int(s)) {
      ReportModelMessage("セーブデータの国 %d を読めません", int(s));
      return -1;
    }
    nations[s] = std::move(nation);
  }
  if (child != node->GetChildCount()) {
    ReportModelMessage("セーブデータの国が %d あるはずが %d です", int(child), int(node->GetChildCount()));
    return -1;
  }
  m_nations.swap(nations);
  m_invasion = invasion;
  return 0;
}
