// The dialog box (type 8): the toolkit's window and the base of every game dialog. A
// skinned box with its title centred in the title band, a close button (id -1) and
// children in its own control manager; it can be dragged by its bare area, closes
// through a protocol that a dialog may cancel, and has eight hooks for game dialogs.
//
// Every mouse event the dialog hears, from a child (the child is the sender) or for
// itself, goes on to the owner of the manager that holds it, so the main frame and the
// current tool see every click with the clicked control as sender and act on its id. A
// release over a button in a dialog thus reaches that owner three times: with the button
// as sender, and twice with the dialog as sender (once forwarded by the dialog, once
// from the holding manager itself).
//
// A press on the bare area (no child under the pointer) captures the holding manager
// until the next left release, so that only the dialog and its children hear the mouse
// meanwhile; a draggable dialog follows the pointer in the passes where no child is
// under it.
//
// The style's extras give the title band's height, the close button's style, its
// distance from the right edge, its offset from the top, its width and its height.
#pragma once

#include "game/ui/toolkit/control.h"
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/fitted_text.h"

struct CUI_DialogLayout;

class CUI_DialogBox : public CUI_Control {
 public:
  // The id of the close button among the children.
  static constexpr int kCloseButtonId = -1;
  // Bits of the flags of a layout.
  static constexpr int kFlagVisible = 1;
  static constexpr int kFlagDraggable = 2;
  // The results OnDialogClosed carries besides a dialog's own.
  static constexpr int kResultCloseButton = -1;
  static constexpr int kResultHidden = -2;

  CUI_DialogBox();
  ~CUI_DialogBox() override;

  int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) override;
  int OnLButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;

  // The base creation (which shows the dialog and so runs OnShow), the children's
  // manager bound to this dialog, the close button, an empty title; then OnCreate. 0.
  int Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
             const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) override;
  // Moves every child by the change of position, puts the close button back at its
  // place and fits the title to the width left of the close button. 0.
  int SetRect(int x, int y, int width, int height) override;
  // true shows the dialog and runs OnShow (0); false is Close (-2) and its answer.
  int SetVisible(bool visible) override;
  // The title, fitted to its width; the alignments are not used. 0.
  int SetText(const char* text, int hAlign, int vAlign) override;
  int DispatchChildren(int x, int y, int buttons, int wheel) override;
  // The box, the title, the children, then OnDraw. The dialog's own lines are not drawn.
  int Draw() override;
  bool IsContainer() const override { return true; }

  // Makes the close button (id -1) in the children's manager from the style.
  int CreateCloseButton();
  // Rebuilds the dialog from a layout: children made anew (earlier child pointers and
  // handles are invalid afterwards), the rectangle (a negative x or y keeps the
  // current one), the title, and the visibility of the layout's flags, so a layout that
  // is not visible ends by closing the dialog with -2. 0, or -1 (nothing changed) for no
  // layout.
  int ApplyLayout(const CUI_DialogLayout* layout);
  // The close protocol: OnClosing may cancel (-1, nothing changes); otherwise the dialog
  // is hidden, the holding manager's capture released when it is this dialog, OnClosed
  // runs and the owner hears OnDialogClosed (this, result). 0.
  int Close(int result);
  // The child with the id, or null.
  CUI_Control* GetChildByID(int id) const;

  const CUI_FittedText& GetTitle() const { return m_title; }
  int GetTitleHeight() const { return m_titleHeight; }
  int GetFlags() const { return m_flags; }
  bool IsDragging() const { return m_dragX != -1; }
  CUI_ControlManager& GetInnerManager() { return m_inner; }
  const CUI_ControlManager& GetInnerManager() const { return m_inner; }

 protected:
  // The hooks for game dialogs. Every mouse move the dialog hears; every left press over
  // it; every left release over it, with a child or the dialog as sender (game dialogs
  // act on the sender's id).
  virtual int OnMouseMoveHook(CUI_Control* sender, int x, int y, int buttons, bool moved);
  virtual int OnLButtonDownHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble);
  virtual int OnCommandHook(CUI_Control* sender, int x, int y, int buttons, bool isDouble);
  // At the end of Create.
  virtual int OnCreate();
  // Each time the dialog is made visible.
  virtual int OnShow();
  // At the start of Close: setting cancel keeps the dialog as it is.
  virtual int OnClosing(bool& cancel);
  // After the dialog was hidden.
  virtual int OnClosed();
  // After the children were drawn.
  virtual void OnDraw();

  // The manager that holds this dialog (null for none).
  CUI_ControlManager* GetHoldingManager() const { return m_inner.GetParent(); }

 private:
  // The owner of the holding manager, who hears everything the dialog hears.
  CUI_MessageNotify* Forward() const;
  // The title's room: the width left of the close button, or the whole width when the
  // style makes no close button.
  int TitleWidth() const;

  CUI_FittedText m_title;
  CUI_ControlManager m_inner;
  int m_titleHeight = 0;
  int m_closeDistance = 0;
  int m_closeOffset = 0;
  int m_dragX = -1, m_dragY = -1;
  bool m_bareMove = false, m_barePress = false;
  int m_flags = 0;
};
