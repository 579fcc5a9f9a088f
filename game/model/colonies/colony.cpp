#include "game/model/colonies/colony.h"

#include <cstdint>

#include "game/model/files/chunk_node.h"
#include "game/model/files/map_file.h"
#include "game/model/tables/goods_type.h"

namespace {

constexpr int kDemandRecordSize = 40;

std::unique_ptr<CZVChunkNode> SaveDemandRecord(const CZVColonyDemand& d) {
  auto node = std::make_unique<CZVChunkNode>(kDemandRecordSize);
  int cursor = 0;
  node->WriteInt(&cursor, CZVColony::kDemandVersion);
  node->WriteInt(&cursor, d.goods ? d.goods->id : -1);
  node->WriteDouble(&cursor, d.demandFactor);
  for (int v : d.values) node->WriteInt(&cursor, v);
  return node;
}

}  // namespace

CZVColony::CZVColony(const CZVGoodsRegistry* goods) : goodsRegistry(goods) {
  demand.resize(goods ? size_t(goods->GetCount()) : 0);
}

bool CZVColony::IsHeroHeld() const {
  const bool held = (flags & kColonyFlagHeldByOtherSide) != 0;
  return ((flags & kColonyFlagHeroSide) && !held) || ((flags & kColonyFlagEvilSide) && held);
}

bool CZVColony::IsEvilHeld() const {
  const bool held = (flags & kColonyFlagHeldByOtherSide) != 0;
  return ((flags & kColonyFlagHeroSide) && held) || ((flags & kColonyFlagEvilSide) && !held);
}

std::unique_ptr<CZVChunkNode> CZVColony::SaveToNode() const {
  auto node = std::make_unique<CZVChunkNode>(8 * 4 + 4 + int(name.size()));
  int cursor = 0;
  node->WriteInt(&cursor, kVersion);
  node->WriteInt(&cursor, id);
  node->WriteInt(&cursor, nationId);
  node->WriteInt(&cursor, column);
  node->WriteInt(&cursor, row);
  node->WriteInt(&cursor, population);
  node->WriteInt(&cursor, flags);
  node->WriteInt(&cursor, levelValue);
  CZVChunkNode::WriteString(&cursor, node.get(), name);

  auto demandNode = std::make_unique<CZVChunkNode>(12);
  cursor = 0;
  demandNode->WriteInt(&cursor, kDemandVersion);
  demandNode->WriteDouble(&cursor, demandFactor);
  for (const auto& d : demand) {
    if (d) demandNode->AddChild(SaveDemandRecord(*d));
  }
  node->AddChild(std::move(demandNode));
  return node;
}

int CZVColony::LoadFromNode(const CZVChunkNode* node) {
  int cursor = 0;
  int32_t version = 0;
  node->ReadInt(&cursor, &version);
  if (version > kVersion) return -1;

  CZVColony c(goodsRegistry);
  node->ReadInt(&cursor, &c.id);
  node->ReadInt(&cursor, &c.nationId);
  node->ReadInt(&cursor, &c.column);
  node->ReadInt(&cursor, &c.row);
  node->ReadInt(&cursor, &c.population);
  node->ReadInt(&cursor, &c.flags);
  if (version >= kVersion) {
    node->ReadInt(&cursor, &c.levelValue);
  } else {
    // Older saves have no level value; the route followed the colony ids.
    c.levelValue = int32_t(uint32_t(c.id) * 100u);
  }
  CZVChunkNode::ReadString(node, &c.name, &cursor);
  // The ranges a map may give: beyond them the casualty total and the demand overflow.
  if (c.population < 0 || c.population > CZVMapFile::kMaxColonyPopulation) return -1;
  if (c.levelValue < 0 || c.levelValue > CZVMapFile::kMaxColonyLevelValue) return -1;

  c.demandFactor = 1.0;
  if (const CZVChunkNode* demandNode = node->GetChild(0)) {
    cursor = 0;
    int32_t demandVersion = 0;
    demandNode->ReadInt(&cursor, &demandVersion);
    if (demandVersion > kDemandVersion) return -1;
    demandNode->ReadDouble(&cursor, &c.demandFactor);
    for (size_t k = 0; k < demandNode->GetChildCount(); ++k) {
      const CZVChunkNode* r = demandNode->GetChild(k);
      int rc = 0;
      int32_t recordVersion = 0, goodsId = -1;
      r->ReadInt(&rc, &recordVersion);
      if (recordVersion > kDemandVersion) return -1;
      r->ReadInt(&rc, &goodsId);
      // A goods the registry no longer knows has no slot: its record is dropped.
      const int slot = goodsRegistry ? goodsRegistry->IndexOfId(goodsId) : -1;
      if (slot < 0 || size_t(slot) >= c.demand.size()) continue;
      auto d = std::make_unique<CZVColonyDemand>();
      d->goods = goodsRegistry->GetAt(slot);
      r->ReadDouble(&rc, &d->demandFactor);
      for (int& v : d->values) r->ReadInt(&rc, &v);
      c.demand[size_t(slot)] = std::move(d);
    }
  }

  demand.swap(c.demand);
  demandFactor = c.demandFactor;
  name.swap(c.name);
  id = c.id;
  nationId = c.nationId;
  column = c.column;
  row = c.row;
  population = c.population;
  flags = c.flags;
  levelValue = c.levelValue;
  return 0;
}
