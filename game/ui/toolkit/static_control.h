// Static text (type 0): a control with nothing of its own but its text at the top.
#pragma once

#include "game/ui/toolkit/control.h"

class CUI_Static : public CUI_Control {
 public:
  CUI_Static() { m_vAlign = kAlignStart; }
};
