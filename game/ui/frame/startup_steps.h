// The start's work that the first screen does not need, run after it has been shown: a
// step a frame, or every step still waiting at once when something needs its result
// first. Each step runs exactly once, in the order it was added.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

class CZVStartupSteps {
 public:
  // Queues a step; its index (the order of adding) names it for RunThrough.
  size_t Add(std::function<void()> step);
  // Runs the next step still waiting. Whether one ran.
  bool RunNext();
  // Runs every waiting step up to and including the index.
  void RunThrough(size_t index);
  void RunAll() { RunThrough(m_steps.size()); }
  bool IsDone() const { return m_next >= m_steps.size(); }
  // Forgets every step, run or not.
  void Clear();

 private:
  std::vector<std::function<void()>> m_steps;
  // A step that needs another step's result runs it from inside itself: the index moves
  // on before a step runs, so that nothing runs twice.
  size_t m_next = 0;
};
