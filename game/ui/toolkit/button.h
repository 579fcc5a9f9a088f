// The push button (type 1), its text centred. A release over it is a click, wherever the
// press happened: the button keeps no record of the press.
#pragma once

#include "game/ui/toolkit/control.h"

class CUI_Button : public CUI_Control {
 public:
  CUI_Button() { m_hAlign = kAlignCentre; }

  // Over the button: the owner's OnClick (this, 0) and 0; elsewhere -1.
  int OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
};
