#include "game/ui/tools/normal_state.h"

#include "game/ui/map/map_view.h"

int CZVState_Normal::OnEnter() {
  View().RefreshCash();
  return 0;
}

int CZVState_Normal::OnLeave() { return LeaveNormal(); }
