// Players for the headless simulation: planned players that play the way a sensible
// player would (a farm, bakery and market chain in every friendly town, roads along the
// hero's way, spears and shields for the forts' armouries when the scenario wants the
// hero to win, iron swords from the veins when it asks for them), the same with one of
// the game's systems left alone, one that builds the first chain and then only waits,
// and a random bot that tries any command at any tile, for long soak runs and the
// balance table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CZVGameModel;
struct CZVTilePath;

// A small deterministic generator, the same on every platform.
class SimRandom {
 public:
  explicit SimRandom(uint64_t seed) : m_state(seed * 2862933555777941757ull + 3037000493ull) {}
  uint32_t Next();
  // 0 .. n-1 (0 for n <= 0).
  int Below(int n);

 private:
  uint64_t m_state;
};

class SimBot {
 public:
  virtual ~SimBot() = default;
  // Called before each day's step; the commands it issues are logged to `actions`.
  virtual void Act(CZVGameModel& model, std::vector<std::string>* actions) = 0;
};

// What a planned player does. The scripted player does all of it; the others leave one
// thing out.
struct SimPlayerKind {
  std::string name;
  // Bread chains (farm, bakery, market) in all; -1: one in every friendly town.
  int chains = -1;
  // Chains in the towns beyond the first capital.
  bool otherTowns = true;
  // Roads on the hero's way, so that he marches fast (only when the hero is wanted).
  bool heroRoads = true;
  // Spears and shields for armouries at the forts on the hero's way (when he is wanted).
  bool armsHero = true;
  // Mines on the veins, steel and iron swords for the capital's armoury, when the
  // scenario counts the swords sold.
  bool mines = true;
  // Liquor for the towns of freed nations, when the scenario counts it.
  bool liquor = true;
  // The capital's bread as four farms and four bakeries selling through one warehouse
  // to one market, instead of the two-farm chain: a warehouse lets one market take its
  // whole demand from several bakeries.
  bool warehouseChain = false;
};

// The kinds of player the balance table plays, by name: "scripted", "one-chain",
// "no-hero", "capital-only", "capital-warehouse", "no-mines". Null for an unknown name.
const SimPlayerKind* FindPlayerKind(const std::string& name);
const std::vector<SimPlayerKind>& PlayerKinds();

class PlannedBot : public SimBot {
 public:
  explicit PlannedBot(const SimPlayerKind& kind) : m_kind(kind) {}
  void Act(CZVGameModel& model, std::vector<std::string>* actions) override;

 private:
  void Open(CZVGameModel& model, std::vector<std::string>* actions);
  void Expand(CZVGameModel& model, std::vector<std::string>* actions);
  bool ChainAllowed(const CZVGameModel& model) const;

  SimPlayerKind m_kind;
};

// The player that does everything ("scripted").
class ScriptedBot : public PlannedBot {
 public:
  ScriptedBot() : PlannedBot(*FindPlayerKind("scripted")) {}
};

class RandomBot : public SimBot {
 public:
  explicit RandomBot(uint64_t seed) : m_random(seed) {}
  void Act(CZVGameModel& model, std::vector<std::string>* actions) override;

 private:
  SimRandom m_random;
};

// A player by name: a planned kind, "random" (with the seed) or "none"/"passive" (null).
std::unique_ptr<SimBot> MakeSimBot(const std::string& name, uint64_t seed);

// A road path from one tile to another over tiles that can take a road (existing roads
// included), shortest in tiles; empty when there is none.
CZVTilePath FindRoadPath(const CZVGameModel& model, int fromColumn, int fromRow, int toColumn, int toRow);
