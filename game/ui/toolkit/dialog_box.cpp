#include "game/ui/toolkit/dialog_box.h"

#include "game/ui/toolkit/dialog_layout.h"
#include "game/ui/toolkit/edit.h"
#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/skin_drawing.h"

namespace {

// The extras of a dialog box's style.
enum DialogExtra {
  kTitleHeight = 0,
  kCloseStyle = 1,
  kCloseDistance = 2,
  kCloseOffset = 3,
  kCloseWidth = 4,
  kCloseHeight = 5,
};

}  // namespace

CUI_DialogBox::CUI_DialogBox() = default;

CUI_DialogBox::~CUI_DialogBox() {
  // The holding manager must not keep a capture on a dialog that is gone.
  CUI_ControlManager* holder = GetHoldingManager();
  if (holder && holder->GetCapture() == this) holder->ReleaseCapture();
}

int CUI_DialogBox::Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
                          const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) {
  CUI_Control::Create(owner, handle, id, x, y, width, height, style, cursors, text);
  m_inner.ResetInner(style ? style->resources : nullptr, this, cursors);
  m_titleHeight = style ? style->GetExtraInt(kTitleHeight) : 0;
  m_closeDistance = style ? style->GetExtraInt(kCloseDistance) : 0;
  m_closeOffset = style ? style->GetExtraInt(kCloseOffset) : 0;
  CreateCloseButton();
  m_dragX = m_dragY = -1;
  m_title.Set("", TitleWidth(), m_font);
  OnCreate();
  return 0;
}

int CUI_DialogBox::CreateCloseButton() {
  if (!m_style) return -1;
  return m_inner.CreateControl(m_style->GetExtra(kCloseStyle), kCloseButtonId, m_x + m_width - m_closeDistance,
                               m_y + m_closeOffset, m_style->GetExtraInt(kCloseWidth),
                               m_style->GetExtraInt(kCloseHeight), nullptr);
}

int CUI_DialogBox::TitleWidth() const { return GetChildByID(kCloseButtonId) ? m_width - m_closeDistance : m_width; }

int CUI_DialogBox::SetRect(int x, int y, int width, int height) {
  const int dx = x - m_x, dy = y - m_y;
  CUI_Control::SetRect(x, y, width, height);
  m_inner.MoveAll(dx, dy);
  if (CUI_Control* close = GetChildByID(kCloseButtonId))
    close->SetRect(x + width - m_closeDistance, y + m_closeOffset, close->GetWidth(), close->GetHeight());
  m_title.Refit(TitleWidth());
  return 0;
}

int CUI_DialogBox::SetVisible(bool visible) {
  if (!visible) return Close(kResultHidden);
  m_visible = true;
  OnShow();
  return 0;
}

int CUI_DialogBox::SetText(const char* text, int, int) { return m_title.Set(text, TitleWidth(), m_font); }

CUI_Control* CUI_DialogBox::GetChildByID(int id) const { return m_inner.GetControlByID(id); }

int CUI_DialogBox::ApplyLayout(const CUI_DialogLayout* layout) {
  if (!layout) return -1;
  m_inner.DestroyAll();
  CreateCloseButton();
  const int x = layout->x < 0 ? m_x : layout->x;
  const int y = layout->y < 0 ? m_y : layout->y;
  SetRect(x, y, layout->width, layout->height);
  SetText(layout->title.c_str(), -1, -1);
  for (const CUI_DialogLayoutItem& item : layout->items) {
    const int handle =
        m_inner.CreateControl(item.style, item.id, m_x + item.x, m_y + item.y, item.width, item.height, nullptr);
    if (handle < 0) continue;
    m_inner.GetControlAt(m_inner.FindIndexByHandle(handle))->SetText(item.text.c_str(), item.hAlign, -1);
  }
  m_flags = layout->flags;
  SetVisible((m_flags & kFlagVisible) != 0);
  return 0;
}

int CUI_DialogBox::Close(int result) {
  bool cancel = false;
  OnClosing(cancel);
  if (cancel) return -1;
  m_visible = false;
  CUI_ControlManager* holder = GetHoldingManager();
  if (holder && holder->GetCapture() == this) holder->ReleaseCapture();
  m_dragX = m_dragY = -1;
  // A name being typed into one of the dialog's edits ends with it: the typing box is a
  // window of its own and would stay open over the game.
  CUI_Edit* edit = CUI_Edit::GetActiveEdit();
  if (edit && edit->GetOwner() == this) edit->EndEdit();
  OnClosed();
  if (m_owner) m_owner->OnDialogClosed(this, result);
  return 0;
}

int CUI_DialogBox::Draw() {
  if (!IsVisible()) return 0;
  if (!IsEnabled()) m_visualState = kVisualDisabled;
  const CUI_Skin* skin = GetSkin(m_visualState);
  DrawSkinBox(m_x, m_y, m_width, m_height, skin);
  g_UILibrary.DrawTextWithFont(m_x + (m_title.GetWidth() - m_title.GetShownWidth()) / 2,
                               m_y + (m_titleHeight - GetLineSpacing()) / 2, m_title.GetShownText().c_str(),
                               SkinTextColor(skin), m_font, SkinEdgeColor(skin), 0);
  m_visualState = kVisualNormal;
  m_inner.DrawAll();
  OnDraw();
  return 0;
}

CUI_MessageNotify* CUI_DialogBox::Forward() const {
  CUI_ControlManager* holder = GetHoldingManager();
  return holder ? holder->GetOwner() : nullptr;
}

int CUI_DialogBox::DispatchChildren(int x, int y, int buttons, int wheel) {
  if (!IsVisible()) return 0;
  m_bareMove = m_barePress = true;
  m_inner.DispatchMouse(x, y, buttons, wheel);
  return 0;
}

int CUI_DialogBox::OnMouseMove(CUI_Control* sender, int x, int y, int buttons, bool moved) {
  if (moved && m_dragX != -1 && m_bareMove && (m_flags & kFlagDraggable)) {
    SetRect(m_x + x - m_dragX, m_y + y - m_dragY, m_width, m_height);
    m_dragX = x;
    m_dragY = y;
  }
  if (HitTest(x, y) && sender != this) m_bareMove = false;
  OnMouseMoveHook(sender, x, y, buttons, moved);
  CUI_MessageNotify* forward = Forward();
  return forward ? forward->OnMouseMove(sender, x, y, buttons, moved) : 0;
}

int CUI_DialogBox::OnLButtonDown(CUI_Control* sender, int x, int y, int buttons, bool isDouble) {
  if (!HitTest(x, y)) return -1;
  if (sender == this) {
    if (m_barePress) {
      m_dragX = x;
      m_dragY = y;
      CUI_ControlManager* holder = GetHoldingManager();
      if (holder && !holder->GetCapture()) holder->SetCapture(this);
    }
  } else {
    m_barePress = false;
  }
  OnLButtonDownHook(sender, x, y, buttons, isDouble);
  CUI_MessageNotify* forward = Forward();
  return forward ? forward->OnLButtonDown(sender, x, y, buttons, isDouble) : 0;
}

int CUI_DialogBox::OnLButtonUp(CUI_Control* sender, int x, int y, int buttons, bool isDouble) {
  m_dragX = m_dragY = -1;
  CUI_ControlManager* holder = GetHoldingManager();
  if (holder && holder->GetCapture() == this) holder->ReleaseCapture();
  if (!HitTest(x, y)) return -1;
  if (sender && sender != this && sender->GetID() == kCloseButtonId) Close(kResultCloseButton);
  OnCommandHook(sender, x, y, buttons, isDouble);
  CUI_MessageNotify* forward = Forward();
  return forward ? forward->OnLButtonUp(sender, x, y, buttons, isDouble) : 0;
}

int CUI_DialogBox::OnMouseMoveHook(CUI_Control*, int, int, int, bool) { return 0; }
int CUI_DialogBox::OnLButtonDownHook(CUI_Control*, int, int, int, bool) { return 0; }
int CUI_DialogBox::OnCommandHook(CUI_Control*, int, int, int, bool) { return 0; }
int CUI_DialogBox::OnCreate() { return 0; }
int CUI_DialogBox::OnShow() { return 0; }
int CUI_DialogBox::OnClosing(bool&) { return 0; }
int CUI_DialogBox::OnClosed() { return 0; }
void CUI_DialogBox::OnDraw() {}
