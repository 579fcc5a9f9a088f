// The events of one game day: a code and two values each, in the order they happened.
#pragma once

#include <cstddef>
#include <vector>

enum CZVEventCode : int {
  kEventWarWon = 1000,
  kEventWarLost = 1001,  // first value -1: bankruptcy posted by the daily step
  kEventColonyHeldByHero = 1002,
  kEventNationHeldByHero = 1003,
  kEventColonyHeldByEvil = 1004,  // second value: casualties
  kEventNationHeldByEvil = 1005,
  kEventHeroBeatsEvil = 1006,
  kEventEvilBeatsHero = 1007,
  kEventHeroReachedColony = 1008,
  kEventEvilReachedColony = 1009,
  kEventLackingFunds = 1010,
  kEventScenarioDecided = 1100,  // first value: -1 failed, 1 victory, 2 perfect victory
};

class CZVEventQueue {
 public:
  void Clear();
  void Post(int code, int first, int second);
  int GetCount() const { return int(m_codes.size()); }
  // 0 and the event, or -1 for an index outside the queue (outputs untouched).
  int Get(int index, int* code, int* first, int* second) const;
  // The queue's reserve stays, so that a day posts events without allocating.
  void Reserve(int count);

 private:
  std::vector<int> m_codes;
  std::vector<int> m_firsts;
  std::vector<int> m_seconds;
};
