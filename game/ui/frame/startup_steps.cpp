#include "game/ui/frame/startup_steps.h"

#include <utility>

size_t CZVStartupSteps::Add(std::function<void()> step) {
  m_steps.push_back(std::move(step));
  return m_steps.size() - 1;
}

bool CZVStartupSteps::RunNext() {
  if (IsDone()) return false;
  // A step may add steps while it runs, which moves the vector's items.
  const std::function<void()> step = m_steps[m_next++];
  step();
  return true;
}

void CZVStartupSteps::RunThrough(size_t index) {
  while (m_next <= index && RunNext()) {
  }
}

void CZVStartupSteps::Clear() {
  m_steps.clear();
  m_next = 0;
}
