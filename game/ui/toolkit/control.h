// The base of every control: rectangle, margins (from the normal skin), id and handle in
// its manager, enabled and visible flags, a visual state that lives for one frame, the
// skins of its style, its font, its text kept as wrapped lines with their alignment, the
// hit test and the drawing of its skin box and lines.
//
// The manager sets the hover (1) or pressed (2) state while it dispatches the mouse, and
// drawing resets the state to normal (0), so a highlight shows exactly in the frames in
// which the pointer is over the control. A disabled control draws in state 3.
#pragma once

#include <string>
#include <vector>

#include "game/ui/toolkit/control_style.h"
#include "game/ui/toolkit/message_notify.h"
#include "game/ui/toolkit/skin.h"
#include "game/ui/toolkit/text_lines.h"

class CUI_CursorTable;

enum CUI_VisualState {
  kVisualNormal = 0,
  kVisualHover = 1,
  kVisualPressed = 2,
  kVisualDisabled = 3,
};

// Horizontal: 0 left, 1 centre, 2 right (any other value draws as left). Vertical: 0 top,
// 1 centre, 2 bottom.
enum CUI_Alignment {
  kAlignStart = 0,
  kAlignCentre = 1,
  kAlignEnd = 2,
};

class CUI_Control : public CUI_MessageNotify {
 public:
  CUI_Control() = default;
  CUI_Control(const CUI_Control&) = delete;
  CUI_Control& operator=(const CUI_Control&) = delete;

  // Over the control: the hover state, or pressed while the left button is held, and 0;
  // elsewhere -1.
  int OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) override;
  // 0 when (x, y) is over the control, else -1; nothing else.
  int OnLButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnRButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnRButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) override;
  int OnMouseWheel(CUI_Control* sender, int x, int y, int buttons, int wheel) override;

  ~CUI_Control() override = default;

  // Stores what it is given (the z-order becomes the id), takes the style's skins, font
  // and line height and the margins of the normal skin, then sets the rectangle and the
  // enabled and visible flags through the virtual operations. The text given here is
  // kept, not shown: SetText shows text. 0.
  virtual int Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
                     const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text);
  // Stores the rectangle; the text is not wrapped again. 0.
  virtual int SetRect(int x, int y, int width, int height);
  virtual int SetEnabled(bool enabled);
  virtual int SetVisible(bool visible);
  virtual bool IsEnabled() const;
  virtual bool IsVisible() const;
  // Enabled and visible, both asked through the virtual operations: the manager passes
  // over controls that are not.
  virtual bool IsActive() const;
  // A screen colour for one visual state, or for all four with state -1. Drawing uses the
  // skin's colours, not these.
  virtual int SetTextColor(int color, int state);
  virtual int SetEdgeColor(int color, int state);
  virtual int SetMargins(int left, int right, int top, int bottom);
  // Wraps the text to the client width in the control's font; each alignment that is not
  // -1 is stored. 0.
  virtual int SetText(const char* text, int hAlign, int vAlign);
  // The lines run together.
  virtual std::string GetText() const;
  virtual int CopyText(char* buffer, int size) const;
  virtual int GetLineHeight() const;
  virtual int GetFont() const;
  // The step between drawn lines.
  virtual int GetLineSpacing() const;
  virtual int GetHAlign() const;
  virtual int GetVAlign() const;
  // All four edges included: the control is one pixel wider and higher for the pointer
  // than its drawn box.
  virtual bool HitTest(int x, int y) const;
  // Containers hand the frame's mouse to their own manager. 0.
  virtual int DispatchChildren(int x, int y, int buttons, int wheel);
  // The skin box of the visual state and the lines, then the state back to normal. 0.
  virtual int Draw();
  virtual int GetHandle() const;
  virtual int GetID() const;
  // The style's type code.
  virtual int GetType() const;
  virtual int GetX() const;
  virtual int GetY() const;
  virtual int GetWidth() const;
  virtual int GetHeight() const;
  // The rectangle inside the margins.
  virtual int GetClientX() const;
  virtual int GetClientY() const;
  virtual int GetClientWidth() const;
  virtual int GetClientHeight() const;
  virtual int GetMarginLeft() const;
  virtual int GetMarginRight() const;
  virtual int GetMarginTop() const;
  virtual int GetMarginBottom() const;
  virtual const std::string& GetCreateText() const;
  virtual bool IsContainer() const;
  virtual int GetZOrder() const;
  // The manager does not reorder for it: the order changes at its next creation.
  virtual int SetZOrder(int zOrder);

  int GetVisualState() const { return m_visualState; }
  const CUI_TextLines& GetTextLines() const { return m_text; }
  CUI_MessageNotify* GetOwner() const { return m_owner; }
  const CUI_ControlStyle* GetStyle() const { return m_style; }
  // The skin of a visual state (0-3, or more where a control adds its own), or null.
  const CUI_Skin* GetSkin(int state) const;
  int GetTextColor(int state) const { return m_textColors[state & 3]; }
  int GetEdgeColor(int state) const { return m_edgeColors[state & 3]; }

 protected:
  const CUI_ControlStyle* m_style = nullptr;
  CUI_CursorTable* m_cursors = nullptr;
  CUI_TextLines m_text;
  std::vector<const CUI_Skin*> m_skins;
  CUI_MessageNotify* m_owner = nullptr;
  int m_textColors[4] = {};
  int m_edgeColors[4] = {};
  std::string m_createText;
  int m_handle = -1;
  int m_id = 0;
  int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
  int m_visualState = kVisualNormal;
  int m_hAlign = kAlignStart;
  int m_vAlign = kAlignCentre;
  int m_marginLeft = 0, m_marginRight = 0, m_marginTop = 0, m_marginBottom = 0;
  int m_font = -1;
  int m_lineHeight = 16;
  // Non-zero while enabled; scroll bars keep two flags in it.
  int m_enabled = 0;
  bool m_visible = false;
  int m_zOrder = 0;
};
