#include "game/ui/toolkit/auto_repeat.h"

void CUI_AutoRepeat::Reset(int delay, int interval) {
  m_state = 0;
  m_counter = -1;
  m_firstDelay = false;
  m_delay = delay;
  m_interval = interval;
}

bool CUI_AutoRepeat::Check() {
  const int old = m_state;
  m_state |= kPolled;
  if ((old & kHeld) == 0) {
    m_counter = 0;
    m_firstDelay = true;
    return true;
  }
  if (m_firstDelay && m_counter >= m_delay) {
    m_counter = 0;
    m_firstDelay = false;
    return true;
  }
  if (!m_firstDelay && m_counter >= m_interval) {
    m_counter = 0;
    return true;
  }
  return false;
}

void CUI_AutoRepeat::EndFrame() {
  if (m_state & kPolled) {
    m_state = kHeld;
  } else {
    m_state = 0;
    m_counter = -1;
  }
  if (m_counter != -1) ++m_counter;
}
