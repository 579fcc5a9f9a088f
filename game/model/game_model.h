// The whole state of one running game and the only way the rest of the program changes
// it: the tile map, the firm, the facility list, the colonies, the invasion, the victory
// conditions with their evaluator, the day's events, three status flags and the casualty
// count. It is initialised once with the data tables, filled from a map for a new game or
// from a save tree, advanced one game day at a time, and changed between days by the
// tool commands of the user interface.
//
// Where its functions are:
//   game_model.cpp       set-up, a new game, the events, the hero's gear, the invasion
//                        distances and the save tree
//   game_model_day.cpp   the daily step and the invasion's effects on the colonies
//   tool_commands.cpp    the map tools' checks and commands
//   tool_settings.cpp    the facility dialogs' settings and the figures the interface reads
#pragma once

#include <cstdint>
#include <memory>

#include "game/model/base/event_queue.h"
#include "game/model/colonies/colony_list.h"
#include "game/model/economy/facility_list.h"
#include "game/model/economy/firm.h"
#include "game/model/invasion/invasion.h"
#include "game/model/map/tile_map.h"
#include "game/model/map/tile_path.h"
#include "game/model/scenario/vc_val.h"
#include "game/model/scenario/victory_conditions.h"

class CZVChunkNode;
class CZVMapFile;

class CZVGameModel {
 public:
  static constexpr int kVersion = 10001;
  static constexpr int kRootDataSize = 15;
  static constexpr int kRootChildren = 7;
  static constexpr int64_t kOpeningCapital = 20000;
  static constexpr int64_t kBankruptcyLimit = -10000;
  static constexpr int64_t kSealPrice = 10000;

  // Results of AdvanceDay.
  static constexpr int kGameOver = -1;
  static constexpr int kNothing = 0;
  static constexpr int kHeroWon = 1;
  static constexpr int kEvilWon = 2;
  static constexpr int kBankrupt = 3;

  CZVGameModel();
  ~CZVGameModel();
  CZVGameModel(const CZVGameModel&) = delete;
  CZVGameModel& operator=(const CZVGameModel&) = delete;

  // One-time set-up of the program-wide registries from the data tables; every call
  // empties the event queue. 0.
  int Initialize();
  // Builds the registries again from the data tables just loaded: for the program's
  // start, while no game exists (every facility and tile of a game points into them).
  static void RebuildRegistries();
  // A fresh game from a loaded map record. -1 when the tile map cannot hold the map's
  // size or grids; the tile map is then empty and nothing else has changed, so callers
  // build into a model they can throw away (the session does).
  int NewGame(const CZVMapFile& map);
  int AdvanceDay();

  void ClearEvents() { m_events.Clear(); }
  void PostEvent(int code, int first, int second) { m_events.Post(code, first, second); }
  int GetEventCount() const { return m_events.GetCount(); }
  int GetEvent(int index, int* code, int* first, int* second) const;

  void EquipHero();
  // Whether the firm's arms have reached the hero: he has carried gear, and the gear of a
  // stop is the best weapon and armour in stock at the firm's armoury there (EquipHero);
  // nothing else gives any. Arms at an armoury he never took them from do not count.
  bool HasSuppliedTheHero() const;
  void UpdateInvasionDistances();
  int ApplyInvasionEvents();

  // The save tree; null when a part outgrows the format's sizes.
  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // Restores a game. -1 (with a message naming the part) when the root's version is
  // above 10001, it does not have exactly the seven parts in their shapes, its day lies
  // outside 0..kMaxDay or its casualties outside their range, any part does not read,
  // or the game read breaks an invariant of model_checks.h; the parts already read are
  // then replaced, so callers load into a model they can throw away.
  int LoadFromNode(const CZVChunkNode* root);

  // Tool commands and queries.
  bool IsOffMap(int column, int row) const;
  bool CanBuildRoadAt(int column, int row, bool allowExisting) const;
  bool CanBuildRoadPath(const CZVTilePath& path) const;
  bool CanBuildCanalAt(int column, int row, bool allowExisting) const;
  bool CanBuildCanalPath(const CZVTilePath& path) const;
  bool CanBuildFacilityAt(int column, int row, int facilityTypeId) const;
  bool CanRemoveTransportAt(int column, int row) const;
  bool CanRemoveTransportPath(const CZVTilePath& path) const;
  bool CanRemoveFacilityAt(int column, int row) const;
  int BuildRoadAt(int column, int row);
  int BuildRoadPath(const CZVTilePath& path);
  int BuildCanalAt(int column, int row);
  int BuildCanalPath(const CZVTilePath& path);
  int BuildFacilityAt(int column, int row, int facilityTypeId);
  int RemoveTransportAt(int column, int row);
  int RemoveTransportPath(const CZVTilePath& path);
  int RemoveFacilityAt(int column, int row);
  int RemoveFacilityById(int facilityId);
  int BreakSeal(bool pay);
  int SetFacilityProduct(int goodsId, int facilityId);
  // Creates the trade link from the supplier to the buyer for the goods and gives it the
  // transport cost of the goods-graph path between them. 0, whether or not a link was
  // created.
  int SetLinkTransportCost(int goodsId, int supplierId, int buyerId);
  int GetTransportCost(int supplierId, int buyerId, int goodsId);
  int GetGoodsBaseOutput(int goodsId, int column, int row) const;
  int GetNationState(int nationIndex) const;
  int64_t GetCash() const;
  int64_t GetTotalAssets();

  // Parts and flags.
  CZVTileMap& GetTileMap() { return m_tileMap; }
  CZVFirm& GetFirm() { return m_firm; }
  CZVFacilityList& GetFacilityList() { return m_facilities; }
  CZVColonyList& GetColonyList() { return m_colonies; }
  CZVInvasion& GetInvasion() { return m_invasion; }
  CZVVictoryConditions& GetVictoryConditions() { return m_victory; }
  CZVVCVal& GetEvaluator() { return m_evaluator; }
  const CZVTileMap& GetTileMap() const { return m_tileMap; }
  const CZVFirm& GetFirm() const { return m_firm; }
  const CZVFacilityList& GetFacilityList() const { return m_facilities; }
  const CZVColonyList& GetColonyList() const { return m_colonies; }
  const CZVInvasion& GetInvasion() const { return m_invasion; }
  const CZVVictoryConditions& GetVictoryConditions() const { return m_victory; }
  const CZVVCVal& GetEvaluator() const { return m_evaluator; }
  int GetDay() const { return *m_day; }
  bool IsInitialized() const { return m_initialized; }
  bool IsCashNegativeReported() const { return m_cashNegativeReported; }
  bool IsGameOver() const { return m_gameOver; }
  bool IsEvilSealed() const { return m_invasion.IsSealed(); }
  int GetCasualties() const { return m_casualties; }

 private:
  void DecideScenario(int* outcome);
  void DecideAfterTheWar();
  // The scenario decided today with the result: the event when there is one to tell, the
  // result kept in the victory conditions.
  void SettleScenario(int result);
  void TestCash(int* bankrupt);
  int PassToHero(CZVColony& colony);
  int PassToEvil(CZVColony& colony);
  void RemoveNationFacilities(int nationId);
  int Book(int code, int64_t amount);
  bool Affordable(int64_t amount) const;
  bool CanBuildPath(const CZVTilePath& path, bool canal) const;
  const CZVFacilityType* FindType(int typeId) const;
  static bool IsPrimaryType(const CZVFacilityType& type);

  CZVTileMap m_tileMap;
  CZVFirm m_firm;
  CZVFacilityList m_facilities;
  CZVColonyList m_colonies;
  CZVInvasion m_invasion;
  CZVVictoryConditions m_victory;
  int* m_day;
  CZVVCVal m_evaluator;
  CZVEventQueue m_events;
  bool m_initialized = false;
  bool m_cashNegativeReported = false;
  bool m_gameOver = false;
  int m_casualties = 0;
};
