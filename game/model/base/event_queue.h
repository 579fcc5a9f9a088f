// The events of one game day: a code and two values each, in the order they happened.
#pragma once

#include <cstddef>
#include <vector>

#include "game/model/base/event_code.h"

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
