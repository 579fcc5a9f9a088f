#include "game/ui/toolkit/input_state.h"

#include <cstring>

#include "game/ui/toolkit/library_calls.h"

CZVInputState::CZVInputState() { std::memset(m_keys, 0, sizeof m_keys); }

void CZVInputState::Init(int delay, int interval) {
  m_repeat.Reset(delay, interval);
  std::memset(m_keys, 0, sizeof m_keys);
  m_current = 0;
  m_repeatFired = false;
}

void CZVInputState::Update() {
  m_current ^= 1;
  // A frame without any key down is not a hold: the record is not asked and so forgets
  // the hold at the end of the frame.
  if (g_UILibrary.CheckAnyInput(1) != 0)
    m_repeatFired = m_repeat.Check();
  else
    m_repeatFired = false;
  if (g_UILibrary.GetAllKeyStates(m_keys[m_current]) != 0) std::memset(m_keys[m_current], 0, kKeyCount);
  m_repeat.EndFrame();
}

bool CZVInputState::IsKeyDown(int key) const { return key >= 0 && key < kKeyCount && m_keys[m_current][key] == 1; }

bool CZVInputState::IsKeyHit(int key) const {
  if (!IsKeyDown(key)) return false;
  return m_keys[m_current ^ 1][key] != 1 || m_repeatFired;
}
