#include "game/model/session_host.h"

#include "game/model/base/os_seam.h"

uint32_t CZVSessionHost::GetMilliseconds() { return uint32_t(OsGetMilliseconds()); }

void CZVSessionHost::LogEvent(int, int, int) {}
void CZVSessionHost::SizeMapView(int, int) {}
void CZVSessionHost::RebuildMapView() {}
void CZVSessionHost::RefreshCash() {}
void CZVSessionHost::ShowScenarioResult(int) {}
void CZVSessionHost::OpenGameOver(bool, bool) {}

CZVSessionHost* GetNullSessionHost() {
  static CZVSessionHost host;
  return &host;
}

bool CZVStepTimer::Tick(int interval, uint32_t now) {
  if (interval < 0) {
    if (!m_started) {
      m_lastStep = now;
      m_started = true;
    } else {
      m_lastStep += now - m_lastCall;
    }
    m_lastCall = now;
    return false;
  }
  m_lastCall = now;
  if (!m_started) {
    m_lastStep = now;
    m_started = true;
  }
  if (uint32_t(now - m_lastStep) <= uint32_t(interval)) return false;
  m_lastStep = now;
  return true;
}
