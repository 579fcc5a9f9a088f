#include "game/ui/frame/frame_time_log.h"

#include <algorithm>

bool CZVFrameTimeLog::Add(double milliseconds) {
  m_frames.push_back(milliseconds);
  if (static_cast<int>(m_frames.size()) < kGroupFrames) return false;
  std::sort(m_frames.begin(), m_frames.end());
  const size_t half = m_frames.size() / 2;
  m_median = m_frames.size() % 2 != 0 ? m_frames[half] : (m_frames[half - 1] + m_frames[half]) / 2.0;
  m_longest = m_frames.back();
  m_frames.clear();
  return true;
}
