// The main frame's list of tool states.
#include "game/ui/frame/main_frame.h"
#include "game/ui/tools/facility_tools.h"
#include "game/ui/tools/normal_state.h"
#include "game/ui/tools/transport_tools.h"
#include "game/ui/tools/view_tools.h"

void CMainFrame::ResetToolStates() {
  m_state = nullptr;
  m_states.clear();
  m_states.resize(kStateCount);
}

int CMainFrame::CreateToolStates() {
  ResetToolStates();
  m_states[CZVState::kNormal] = std::make_unique<CZVState_Normal>();
  m_states[CZVState::kRoad] = std::make_unique<CZVState_Road>();
  m_states[CZVState::kCanal] = std::make_unique<CZVState_Canal>();
  m_states[CZVState::kFarm] = std::make_unique<CZVState_Farm>();
  m_states[CZVState::kMine] = std::make_unique<CZVState_Mine>();
  m_states[CZVState::kLumbermill] = std::make_unique<CZVState_Lumbermill>();
  m_states[CZVState::kRemoveTransport] = std::make_unique<CZVState_RemoveTransport>();
  m_states[CZVState::kRemove] = std::make_unique<CZVState_Remove>();
  m_states[CZVState::kBorder] = std::make_unique<CZVState_Border>();
  m_states[CZVState::kInvasionRoute] = std::make_unique<CZVState_InvasionRoute>();
  m_states[CZVState::kTradeRoute] = std::make_unique<CZVState_TradeRoute>();
  m_states[CZVState::kVein] = std::make_unique<CZVState_Vein>();
  for (int i = 0; i < kStateCount; ++i) m_states[size_t(i)]->Bind(this, i);
  return 0;
}
