// What the toolkit's parts tell each other: the mouse events a control manager delivers
// once per frame and the notifications a control sends its owner. Controls, dialog
// boxes, the main frame and the map tools implement it; every default does nothing and
// answers 0.
//
// The six mouse operations carry the pointer in logical screen pixels and the button
// bits of the frame (bit 0 left, bit 1 right, bit 2 middle). A control answers 0 when the
// event concerns it (the pointer is over it, or it is dragging) and -1 when it does not;
// the manager decides by that whether the controls beneath hear it too. A manager calls
// each control with the control itself as sender, and its own owner with the control
// under the pointer as sender; what an owner answers is not looked at.
#pragma once

class CUI_Control;
class CUI_DialogBox;

// The change notification of the native edit box.
const int kEditNotifyChange = 768;

class CUI_MessageNotify {
 public:
  virtual ~CUI_MessageNotify() = default;

  // Every dispatch pass; moved: the pointer differs from the previous pass.
  virtual int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved);
  // The button went down or was released since the last pass; isDouble: within the
  // system's double-click time of the previous release of the same button.
  virtual int OnLButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble);
  virtual int OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble);
  virtual int OnRButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble);
  virtual int OnRButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble);
  // Every dispatch pass: the wheel notches of the frame, positive away from the user.
  virtual int OnMouseWheel(CUI_Control* sender, int x, int y, int buttons, int wheel);

  // A scroll bar's position was set (also to the same value).
  virtual int OnScroll(CUI_Control* sender, int unused, int position);
  // The native edit box over an edit control reports a change (kEditNotifyChange).
  virtual int OnEditNotify(CUI_Control* sender, int code);
  // An on/off button was pressed; on is its state now: the owner decides the new one.
  virtual int OnToggle(CUI_Control* sender, bool on);
  // A button was released over (index 0), or a column header was clicked (its column).
  virtual int OnClick(CUI_Control* sender, int index);
  // A column separator was dragged; next is the following column or -1.
  virtual int OnColumnResize(CUI_Control* sender, int column, int next);
  virtual int OnListSelect(CUI_Control* sender, int rowKey, bool isDouble);
  virtual int OnListColumnClick(CUI_Control* sender, int column);
  // A dialog closed: -1 by its close button, -2 hidden, or its own result.
  virtual int OnDialogClosed(CUI_DialogBox* dialog, int result);
};
