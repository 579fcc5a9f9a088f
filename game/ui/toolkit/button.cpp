#include "game/ui/toolkit/button.h"

int CUI_Button::OnLButtonUp(CUI_Control*, int x, int y, int, bool) {
  if (!HitTest(x, y)) return -1;
  if (m_owner) m_owner->OnClick(this, 0);
  return 0;
}
