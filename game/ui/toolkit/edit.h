// The text field (type 4). Its text is edited in the program's one native edit box,
// shown over the control while it is the active edit: a press on the control opens it
// (ending any other edit first), and Enter, a press elsewhere or a press on the
// control's margins ends it, which is when the typed text becomes the control's text.
// Each change meanwhile reaches the owner as OnEditNotify (kEditNotifyChange).
#pragma once

#include <string>

#include "game/ui/toolkit/control.h"

class CUI_Edit : public CUI_Control {
 public:
  // An edit that is being edited ends first, so the box never points at a dead control.
  ~CUI_Edit() override;

  // Over the control: on the native box itself -1 (the box takes the press); otherwise
  // opens the edit (0), or ends it when already active (a press on the margins, -1).
  // Elsewhere: ends the edit when active; -1.
  int OnLButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  // Passes the notification on to the owner. 0.
  int OnEditNotify(CUI_Control* sender, int code) override;
  // As the base, but a horizontal alignment with tens (12, 21...) also sets the vertical
  // alignment to tens - 1 unless a vertical alignment is given; the horizontal value is
  // kept whole (and so draws left-aligned).
  int SetText(const char* text, int hAlign, int vAlign) override;

  // The text of the box while this edit is active, else the control's own.
  int GetEditText(std::string& out) const;
  // What a press on the control does: any other edit ends, and the box opens over this
  // one with its text, all of it selected, taking the typing. 0; -1 when the program has
  // no box.
  int BeginEdit();
  // The box's text becomes the control's, the box is closed and no edit is active. 0, or
  // -1 (nothing done) when this edit is not the active one.
  int EndEdit();
  bool IsActiveEdit() const { return GetActiveEdit() == this; }

  // The edit being edited, or null.
  static CUI_Edit* GetActiveEdit();
};
