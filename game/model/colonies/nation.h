// A nation: a group of colonies whose territory is the nation layer of the tile map.
#pragma once

#include <memory>
#include <vector>

#include "game/model/colonies/colony.h"
#include "game/model/tables/type_registry.h"

class CZVChunkNode;
class CZVFacilityType;
class CZVGoodsRegistry;

class CZVNation {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kNameSize = 64;

  CZVNation(const CZVGoodsRegistry* goods, const CZVTypeRegistry<CZVFacilityType>* facilityTypes);

  const char* GetName() const { return m_name; }
  // Copies at most 63 bytes of the name.
  void SetName(const char* name);
  int GetId() const { return m_id; }
  const CZVGoodsRegistry* GetGoodsRegistry() const { return m_goods; }
  const CZVTypeRegistry<CZVFacilityType>* GetFacilityTypes() const { return m_facilityTypes; }
  void SetId(int id) { m_id = id; }

  // Colony slots, a slot possibly empty.
  std::vector<std::unique_ptr<CZVColony>>& Colonies() { return m_colonies; }
  const std::vector<std::unique_ptr<CZVColony>>& GetColonies() const { return m_colonies; }

  // False when a colony is in the evil army's hands (hero-side with flag 32, or
  // evil-side without it); true otherwise, also without colonies. Colonies of neither
  // side do not count.
  bool IsHeldByHero() const;

  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // -1 (nation unchanged) for a newer version, a name not terminated in its field, a
  // slot list that names more colonies than the node has children, or a colony that
  // does not read.
  int LoadFromNode(const CZVChunkNode* node);

 private:
  const CZVGoodsRegistry* m_goods;
  const CZVTypeRegistry<CZVFacilityType>* m_facilityTypes;
  std::vector<std::unique_ptr<CZVColony>> m_colonies;
  char m_name[kNameSize] = {};
  int m_id = -1;
};
