// The war that frames the trading game. Every colony of the map is a stop of one route,
// ordered by level value. The hero marches forward from the first stop, staying at
// friendly colonies and fighting the garrisons of evil-side colonies and the evil army;
// the evil army waits sealed at the last stop until it is released, then marches back
// taking hero-side colonies. The game model calls AdvanceDay once a game day and turns
// the day's events into colony changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/model/base/event_queue.h"
#include "game/model/colonies/colony_list.h"
#include "game/model/invasion/force.h"

class CZVChunkNode;
class CZVCsvTable;

struct CZVInvasionStop {
  static constexpr int kRecordSize = 28;

  CZVForce garrison;
  int32_t colonyId = -1;
  int32_t nationId = -1;
  uint8_t heroSide = 0;    // colony flag 1
  int32_t legLength = 0;   // army-graph distance from the previous stop's colony
  int32_t levelValue = 0;  // the route's sort key
  int32_t gearAttack = 0;  // what the hero carries after leaving this stop
  int32_t gearDefence = 0;
};

class CZVInvasion : public CZVEvilArmyPosition {
 public:
  static constexpr int kVersion = 10000;
  static constexpr int kArmyId = 10000;
  static constexpr int kArmySpeed = 10;
  static constexpr int kRestWait = 3;
  static constexpr int kFixedDataSize = 48;

  // Results of AdvanceDay.
  static constexpr int kNothingToDo = -1;
  static constexpr int kRunning = 0;
  static constexpr int kHeroWon = 1;
  static constexpr int kEvilWon = 2;

  struct Entry {
    int32_t strength;
    int32_t attack;
    int32_t defence;
  };

  CZVInvasion();

  // Appends the rows of a table (the program-wide "invasiondata" by default) to the
  // four level tables: every row whose first cell is not empty feeds all four.
  void LoadTables();
  void LoadTables(const CZVCsvTable& table);
  void Reset();
  // The route of a new game from the colonies of the list. An empty route is allowed:
  // the war then has nothing to do.
  int NewGame(const CZVColonyList& colonies);
  int AddStop(bool heroSide, int nationId, int colonyId, int levelValue);

  int AdvanceDay();
  // One blow; returns the defender's strength.
  int Strike(CZVForce& defender, const CZVForce& attacker) const;
  void LevelUp(CZVForce& force) const;
  bool ArmiesMeet(int extraDistance) const;
  int ApplyBonuses(bool attackFlag, bool defenceFlag);
  int SetStopGear(int colonyId, int attack, int defence);

  int GetEventCount() const { return m_events.GetCount(); }
  // 0 and the event, or -1 for an index outside the day's events (outputs untouched).
  int GetEvent(int index, int* code, int* first, int* second) const;

  int FindStopIndex(int colonyId) const;
  int FindNationStart(int nationId) const;
  bool IsLastOfNation(int colonyId) const;
  bool IsFirstOfNation(int colonyId) const;
  int GetNextNationId(int nationId) const;
  int GetPrevNationId(int nationId) const;
  int GetStopColonyId(int index) const;
  // Whether the colony is that of the route's last stop, where the evil army starts.
  bool IsLastStopColony(int colonyId) const;
  int GetHeroNextStop() const;
  int GetHeroLegLength() const;
  int GetHeroLegProgress() const;
  int GetEvilLegProgress() const;
  int GetHeroStepInNation() const;
  int GetEvilStepInNation() const;
  int GetEvilNationId() const;
  bool IsEvilInNation(int nationId) const override;
  bool IsLastNation(int nationId) const;
  int GetStopLevel(int colonyId) const;
  bool IsFinalPhase() const;
  // Whether the hero has carried gear: taken at a stop on his way (kept in the save), or
  // carried now (which a game saved before that was kept may still show).
  bool HasHeroCarriedGear() const;
  // The evil army while the armies meet, else the next stop's garrison while the hero
  // is fighting, else null.
  const CZVForce* GetEngagedForce() const;

  std::unique_ptr<CZVChunkNode> SaveToNode() const;
  // Restores a saved war; the level tables are read afresh. -1 (invasion unchanged)
  // for a newer version, a node that does not hold its route, stop indices outside the
  // route, progress values outside 0..1 or a force that does not read.
  int LoadFromNode(const CZVChunkNode* node);

  // State, for the game model and the user interface.
  CZVForce& Hero() { return m_hero; }
  CZVForce& EvilArmy() { return m_evil; }
  const CZVForce& GetHero() const { return m_hero; }
  const CZVForce& GetEvilArmy() const { return m_evil; }
  int GetStopCount() const { return int(m_stops.size()); }
  CZVInvasionStop* GetStop(int index);
  const CZVInvasionStop* GetStop(int index) const;
  int GetHeroStop() const { return m_heroStop; }
  int GetEvilStop() const { return m_evilStop; }
  double GetHeroProgress() const { return m_heroProgress; }
  double GetEvilProgress() const { return m_evilProgress; }
  int GetHeroWait() const { return m_heroWait; }
  int GetEvilWait() const { return m_evilWait; }
  bool IsFinished() const { return m_finished != 0; }
  bool IsSealed() const { return m_sealed != 0; }
  void SetSealed(bool sealed) { m_sealed = sealed ? 1 : 0; }
  int GetLastColony() const { return m_lastColony; }
  const std::vector<Entry>& GetTable(int t) const { return m_tables[t]; }

  // For tests and tools that stage a war.
  void SetHeroStop(int stop, double progress);
  void SetEvilStop(int stop, double progress);
  void SetLegLength(int index, int length);

 private:
  int LegOf(int index) const;
  int NationOf(int index) const;
  int ColonyOf(int index) const;
  void Record(int code, int first);
  void TakeGear(int stop);
  // The hero's march and battles; kRunning to go on with the evil army's part, else
  // the day's result.
  int HeroPart(bool* met);
  void EvilPart(bool met);
  static Entry EntryAt(const std::vector<Entry>& table, int index);

  std::vector<Entry> m_tables[4];  // hero, evil, hero-side garrisons, evil-side garrisons
  CZVForce m_hero;
  CZVForce m_evil;
  std::vector<std::unique_ptr<CZVInvasionStop>> m_stops;
  int32_t m_heroStop = 0;
  int32_t m_evilStop = -1;
  double m_heroProgress = 0.0;
  double m_evilProgress = 0.0;
  int32_t m_heroWait = kRestWait;
  int32_t m_evilWait = kRestWait;
  uint8_t m_finished = 0;
  uint8_t m_sealed = 1;
  uint8_t m_gearCarried = 0;  // the hero has taken gear above 0 at a stop
  int32_t m_lastColony = -1;
  CZVEventQueue m_events;
};
