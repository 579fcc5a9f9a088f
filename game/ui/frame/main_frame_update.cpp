// One frame of the main frame: the mouse, the keys, the drawing, the music and the game
// clock.
#include "game/model/game_model.h"
#include "game/model/tables/settings.h"
#include "game/ui/frame/main_frame.h"
#include "game/ui/toolkit/button_passes.h"
#include "game/ui/toolkit/control.h"
#include "game/ui/toolkit/dialog_box.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/tools/state.h"

namespace {

// Pixels the title ticker rises each frame.
const int kTickerStep = 2;

}  // namespace

int CMainFrame::UpdateFrame() {
  int x = 0, y = 0;
  g_UILibrary.GetCursorPosition(&x, &y);
  if (m_windowWidth > 0) x = LogicalScreenWidth * x / m_windowWidth;
  if (m_windowHeight > 0) y = LogicalScreenHeight * y / m_windowHeight;

  const int wheel = g_UILibrary.TakeWheelNotches(1);
  int clockInterval = kSpeedPause;
  if (m_toolsEnabled) {
    // Toward the user gives smaller tiles; one step a frame whatever the notches.
    if (wheel < 0) m_mapView.Zoom(1, x, y);
    if (wheel > 0) m_mapView.Zoom(-1, x, y);
    clockInterval = m_tickInterval;
  }

  DispatchMousePasses(x, y, wheel);

  if (m_toolsEnabled) {
    m_keys.Update();
    if (m_state) m_state->OnKeyInput(m_keys);
    CUI_Control* tutorial = m_controls.GetControlByID(kTutorialId);
    m_mapView.UpdateMouse(x, y, tutorial && tutorial->IsVisible());
  }
  if (!m_titleMode) RefreshCashLine();
  if (m_titleMode) ShowTitleHint();

  if (!m_titleMode) m_windows->FollowTutorialMarkers(m_mapView);

  g_UILibrary.ClearRenderScreen(nullptr);
  ScrollTitleTicker();
  m_mapView.Draw();
  m_controls.DrawAll();
  if (m_titleMode) return 0;

  ChooseMusic();
  m_music.Update();
  m_session.Tick(clockInterval);
  if (GetModel().IsGameOver()) SetGameSpeed(kSpeedPause);
  return 0;
}

void CMainFrame::DispatchMousePasses(int x, int y, int wheel) {
  // The buttons first, then what the window heard: the library pumps the window's
  // messages before it reads the buttons, and a release heard in that pump but taken
  // after the count would leave its press without a release in this frame and the
  // release without its press in the next, a click lost (or a double click taken as one).
  const int buttons = g_UILibrary.GetMouseButtons();
  CUI_ButtonEvents events;
  for (int b = 0; b < 2; ++b)
    if (g_UILibrary.TakeMouseButtonEvents(b, &events.presses[b], &events.releases[b]) != 0)
      events.presses[b] = events.releases[b] = 0;
  int passes[kMaxButtonPasses];
  const int count = MakeButtonPasses(m_lastButtons, buttons, events, passes);
  const bool outside = x < 0 || y < 0 || x >= LogicalScreenWidth || y >= LogicalScreenHeight;
  for (int i = 0; i < count; ++i) {
    m_hoverHandled = false;
    ++m_mousePass;
    m_controls.DispatchMouse(x, y, passes[i], i == 0 ? wheel : 0);
    // No control lies outside the screen: a left release there reaches the tool this way.
    const bool released = (m_lastButtons & 1) != 0 && (passes[i] & 1) == 0;
    m_lastButtons = passes[i];
    if (released && outside && m_state) m_state->OnLButtonUpOutside();
  }
}

void CMainFrame::ScrollTitleTicker() {
  if (m_tickerOffset < 0 || !m_ticker) return;
  if (m_ticker->GetClientHeight() + m_tickerStartY < m_tickerOffset) {
    StopTitleTicker();
    return;
  }
  m_tickerOffset += kTickerStep;
  m_ticker->SetRect(m_ticker->GetClientX(), m_tickerStartY - m_tickerOffset, m_ticker->GetClientWidth(),
                    m_ticker->GetClientHeight());
}

void CMainFrame::RefreshCashLine() {
  if (m_cashShown && GetModel().GetCash() == m_shownCash) return;
  RefreshCash();
}

void CMainFrame::ShowTitleHint() {
  CUI_Control* hint = m_controls.GetControlByID(kTitleHintId);
  if (!hint || m_tickerOffset >= 0) return;
  bool windowOpen = false;
  for (int id : kTitleWindowIds)
    if (const CUI_DialogBox* window = FindDialog(id)) windowOpen = windowOpen || window->IsVisible();
  hint->SetVisible(!windowOpen);
}

void CMainFrame::ChooseMusic() {
  const CZVGameModel& model = GetModel();
  CZVMusicChoice::Situation situation = CZVMusicChoice::kSituationNormal;
  if (model.GetInvasion().IsFinalPhase())
    situation = CZVMusicChoice::kSituationFinalPhase;
  else if (model.IsEvilSealed())
    situation = CZVMusicChoice::kSituationSealed;
  m_musicChoice.Choose(m_music, situation);
}
