// Players for the headless simulation: a scripted bot that plays the way a sensible
// player would (a farm, bakery and market chain in every friendly town, roads along the
// hero's way and spears and shields for the forts' armouries when the scenario wants the
// hero to win), and a random bot that tries any command at any tile, for long soak runs
// and the balance table.
#pragma once

#include <cstdint>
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

class ScriptedBot : public SimBot {
 public:
  void Act(CZVGameModel& model, std::vector<std::string>* actions) override;

 private:
  void Open(CZVGameModel& model, std::vector<std::string>* actions);
  void Expand(CZVGameModel& model, std::vector<std::string>* actions);
};

class RandomBot : public SimBot {
 public:
  explicit RandomBot(uint64_t seed) : m_random(seed) {}
  void Act(CZVGameModel& model, std::vector<std::string>* actions) override;

 private:
  SimRandom m_random;
};

// A road path from one tile to another over tiles that can take a road (existing roads
// included), shortest in tiles; empty when there is none.
CZVTilePath FindRoadPath(const CZVGameModel& model, int fromColumn, int fromRow, int toColumn, int toRow);
