// The tools that place one building on the tile under the pointer: a farm, a mine or a
// lumbermill (each a kind of facility, with the price of the kind and the land shown
// before the click), and the tool that removes a facility.
#pragma once

#include "game/ui/tools/state.h"

class CZVState_Facility : public CZVState {
 public:
  // Facility kinds.
  static constexpr int kFarm = 401;
  static constexpr int kLumbermill = 411;
  static constexpr int kMine = 421;

  int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) override;
  // On the map: the facility built or refused. -1; the dispatcher's answer for other
  // controls.
  int OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnLeave() override { return LeaveNormal(); }

  int GetKind() const { return m_kind; }

 protected:
  int m_kind = -1;
};

class CZVState_Farm : public CZVState_Facility {
 public:
  int OnEnter() override;
};

class CZVState_Mine : public CZVState_Facility {
 public:
  int OnEnter() override;
};

class CZVState_Lumbermill : public CZVState_Facility {
 public:
  int OnEnter() override;
};

// Marks whether the facility under the pointer can be removed; the release removes it.
class CZVState_Remove : public CZVState {
 public:
  int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) override;
  int OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnEnter() override;
  int OnLeave() override { return LeaveNormal(); }
};
