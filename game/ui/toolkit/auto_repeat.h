// Turns a held condition into single triggers: one on the first frame of the hold, one
// after a longer first delay, then one every interval. Everything counts frames. With
// delay D and interval I a hold that starts in frame 1 triggers in frames 1, D + 1,
// D + 1 + I, D + 1 + 2I...; a frame without the hold starts over.
//
// Its owner asks Check in each frame while the condition holds, and calls EndFrame once
// at the end of every frame, held or not.
#pragma once

class CUI_AutoRepeat {
 public:
  CUI_AutoRepeat() = default;
  CUI_AutoRepeat(int delay, int interval) { Reset(delay, interval); }

  // Not held, idle, with new timings.
  void Reset(int delay, int interval);
  // Whether the held condition triggers in this frame.
  bool Check();
  // The end of a frame: a record asked in this frame remembers the hold and counts the
  // frame; one that was not asked forgets it.
  void EndFrame();

  int GetDelay() const { return m_delay; }
  int GetInterval() const { return m_interval; }
  // Frames since the last trigger; -1 while idle.
  int GetCounter() const { return m_counter; }

 private:
  static const int kPolled = 1;  // asked in this frame
  static const int kHeld = 2;    // held in the previous frame

  int m_state = 0;
  int m_counter = -1;
  int m_delay = 0;
  int m_interval = 0;
  bool m_firstDelay = false;  // from the first trigger of a hold until the first repeat
};
