// The on/off switch (type 5): a button that shows one of eight skins, the style's four
// while off and, while on, the four its style names in its extras (on + normal, hover,
// pressed, disabled). A press tells the owner, which decides and sets the new state: the
// button never changes it itself. Disabled, it shows the disabled skin whether on or off.
#pragma once

#include "game/ui/toolkit/control.h"

class CUI_OnOffButton : public CUI_Control {
 public:
  // The base Create, off, with the four "on" skins added.
  int Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
             const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) override;
  // The base drawing, with the visual state raised by 4 while on.
  int Draw() override;
  // Over the button: the owner's OnToggle (this, on) and 0; elsewhere -1.
  int OnLButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;

  bool IsOn() const { return m_on; }
  void SetOn(bool on) { m_on = on; }

 private:
  bool m_on = false;
};
