// What the game session asks of the user interface around a game day: the clock that
// times the days, the log lines, the map redraws, the cash line and the result and
// game-over dialogs. The main frame implements it; a program without a screen uses the
// null host, whose clock is the system's and whose other operations do nothing.
#pragma once

#include <cstdint>

class CZVSessionHost {
 public:
  virtual ~CZVSessionHost() = default;
  // A millisecond clock that wraps at 32 bits, like the system's timer.
  virtual uint32_t GetMilliseconds();
  virtual void LogEvent(int code, int first, int second);
  // The model's map size changed (new game or load): size the view's layers.
  virtual void SizeMapView(int width, int height);
  virtual void RebuildMapView();
  virtual void RefreshCash();
  virtual void ShowScenarioResult(int result);
  virtual void OpenGameOver(bool heroWon, bool bankrupt);
};

// The host of a session without a user interface.
CZVSessionHost* GetNullSessionHost();

// Times the daily step on a 32-bit millisecond clock. A negative interval pauses: the
// time spent paused is added to the reference, so no day is owed when play resumes.
// Differences are taken modulo 2^32, so the clock's wrap after 49.7 days changes nothing.
class CZVStepTimer {
 public:
  // True when a day is due now (the reference then moves to now).
  bool Tick(int interval, uint32_t now);
  bool IsStarted() const { return m_started; }
  uint32_t GetLastStep() const { return m_lastStep; }

 private:
  uint32_t m_lastStep = 0;
  uint32_t m_lastCall = 0;
  bool m_started = false;
};
