// The nations of a game and their colonies, created from the map file when a game
// starts and saved and restored with the game. A nation's slot index is its id; colony
// ids are unique over all nations.
#pragma once

#include <memory>
#include <vector>

#include "game/model/colonies/colony.h"
#include "game/model/colonies/nation.h"
#include "game/model/tables/type_registry.h"

class CZVChunkNode;
class CZVFacilityType;
class CZVGoodsRegistry;
class CZVMapColony;
class CZVMapFile;
class CZVMapNation;

// What the colony list asks of the invasion for a nation's state: whether the released
// evil army stands at a route stop of that nation. The invasion implements it.
class CZVEvilArmyPosition {
 public:
  virtual ~CZVEvilArmyPosition() = default;
  virtual bool IsEvilInNation(int nationId) const = 0;
};

class CZVColonyList {
 public:
  static constexpr int kVersion = 10000;

  // Bound to the program-wide goods and facility-type registries.
  CZVColonyList();
  CZVColonyList(const CZVGoodsRegistry* goods, const CZVTypeRegistry<CZVFacilityType>* facilityTypes);

  // Builds the nations and colonies of a new game: one nation per nation record of the
  // map in file order (ids 0, 1, ...), each with its colonies (ids 0, 1, 2, ... over all
  // nations in file order). 0.
  int NewGame(const CZVEvilArmyPosition* invasion, const CZVMapFile& map);
  // Fills the first empty nation slot from a map nation record: its id, or -1 when no
  // slot is free.
  int AddNation(const CZVMapNation& record);
  // A new colony in a nation, with the smallest id no colony has yet: its id, or -1 when
  // the nation index has no nation.
  int AddColony(int nationId, const CZVMapColony& record, int column, int row, int flags, int population,
                int levelValue);

  int GetNationCount() const { return int(m_nations.size()); }
  // The nation in that slot; null for an empty slot or an index outside the list.
  CZVNation* GetNationAt(int index) const;
  // The first colony with the id / on the tile, in nation order and colony order.
  CZVColony* FindById(int colonyId) const;
  CZVColony* FindAt(int column, int row) const;
  // The id of the colony with the largest level value (the first one met on a tie), or
  // -1 when no level value exceeds 0: where the evil army waits sealed.
  int FindSealColony() const;
  // -1 when the released evil army stands in the nation, else 1 when the nation is held
  // by the hero, else 0 (also for an index without a nation).
  int GetNationState(int nationIndex) const;

  const CZVEvilArmyPosition* GetInvasion() const { return m_invasion; }
  const CZVGoodsRegistry* GetGoodsRegistry() const { return m_goods; }
  const CZVTypeRegistry<CZVFacilityType>* GetFacilityTypes() const { return m_facilityTypes; }

  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // -1 (list unchanged) for a newer version anywhere in the tree, a nation whose id is
  // not its slot, or a slot list that names more nations than the node has children.
  int LoadFromNode(const CZVChunkNode* node, const CZVEvilArmyPosition* invasion);

 private:
  const CZVEvilArmyPosition* m_invasion = nullptr;
  const CZVGoodsRegistry* m_goods;
  const CZVTypeRegistry<CZVFacilityType>* m_facilityTypes;
  std::vector<std::unique_ptr<CZVNation>> m_nations;
};
