// The program's frame time as a benchmark figure: the work of each frame (drawing and
// presenting, without the wait that paces the loop) gathered in groups of a fixed number
// of frames, each group summed up as its median and its longest frame.
#pragma once

#include <vector>

class CZVFrameTimeLog {
 public:
  static constexpr int kGroupFrames = 120;

  // Adds one frame's work in milliseconds. True when it completed a group: its figures
  // are then ready and the next frame begins a new group.
  bool Add(double milliseconds);
  double GetMedian() const { return m_median; }
  double GetLongest() const { return m_longest; }

 private:
  std::vector<double> m_frames;
  double m_median = 0.0;
  double m_longest = 0.0;
};
