#include "game/model/base/event_queue.h"

void CZVEventQueue::Clear() {
  m_codes.clear();
  m_firsts.clear();
  m_seconds.clear();
}

void CZVEventQueue::Post(int code, int first, int second) {
  m_codes.push_back(code);
  m_firsts.push_back(first);
  m_seconds.push_back(second);
}

int CZVEventQueue::Get(int index, int* code, int* first, int* second) const {
  if (index < 0 || index >= GetCount()) return -1;
  if (code) *code = m_codes[size_t(index)];
  if (first) *first = m_firsts[size_t(index)];
  if (second) *second = m_seconds[size_t(index)];
  return 0;
}

void CZVEventQueue::Reserve(int count) {
  if (count <= 0) return;
  m_codes.reserve(size_t(count));
  m_firsts.reserve(size_t(count));
  m_seconds.reserve(size_t(count));
}
