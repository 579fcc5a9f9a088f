// The keyboard of the current and the previous frame, and one auto-repeat record shared
// by all keys, so that a handler can tell a key pressed in this frame or repeating from
// one merely held. The main frame updates it once per frame while the map tools are
// enabled; while they are not, the buffers keep the last state seen.
#pragma once

#include "game/ui/toolkit/auto_repeat.h"

class CZVInputState {
 public:
  static const int kKeyCount = 256;

  CZVInputState();

  // Both buffers empty, the repeat record idle with these timings (frames).
  void Init(int delay, int interval);
  // Once per frame: the other buffer becomes the current one and takes the keys of this
  // frame; the shared repeat record is asked while any key is down.
  void Update();

  // The key (DirectInput key code) is down in this frame and either was not down in the
  // previous one or the repeat fired in this frame.
  bool IsKeyHit(int key) const;
  bool IsKeyDown(int key) const;
  bool HasRepeatFired() const { return m_repeatFired; }

 private:
  CUI_AutoRepeat m_repeat;
  char m_keys[2][kKeyCount];
  int m_current = 0;
  bool m_repeatFired = false;
};
