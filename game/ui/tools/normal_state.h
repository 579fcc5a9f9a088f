// The default tool (the cursor): the normal hover, the dispatcher, the cash line on
// entering; leaving closes the game menu and clears the map's marks.
#pragma once

#include "game/ui/tools/state.h"

class CZVState_Normal : public CZVState {
 public:
  int OnEnter() override;
  int OnLeave() override;
};
