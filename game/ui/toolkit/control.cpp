#include "game/ui/toolkit/control.h"

#include "game/ui/toolkit/library_calls.h"
#include "game/ui/toolkit/skin_drawing.h"

namespace {

// One state's colour, or all four for state -1. 0.
int SetStateColor(int* colors, int color, int state) {
  for (int s = 0; s < 4; ++s)
    if (state == -1 || state == s) colors[s] = color;
  return 0;
}

}  // namespace

int CUI_Control::OnMouseMove(CUI_Control*, int x, int y, int buttons, bool) {
  if (!HitTest(x, y)) return -1;
  m_visualState = (buttons & 1) ? kVisualPressed : kVisualHover;
  return 0;
}

int CUI_Control::OnLButtonDown(CUI_Control*, int x, int y, int, bool) { return HitTest(x, y) ? 0 : -1; }
int CUI_Control::OnLButtonUp(CUI_Control*, int x, int y, int, bool) { return HitTest(x, y) ? 0 : -1; }
int CUI_Control::OnRButtonDown(CUI_Control*, int x, int y, int, bool) { return HitTest(x, y) ? 0 : -1; }
int CUI_Control::OnRButtonUp(CUI_Control*, int x, int y, int, bool) { return HitTest(x, y) ? 0 : -1; }
int CUI_Control::OnMouseWheel(CUI_Control*, int x, int y, int, int) { return HitTest(x, y) ? 0 : -1; }

int CUI_Control::Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
                        const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) {
  m_owner = owner;
  m_handle = handle;
  m_id = id;
  m_style = style;
  m_cursors = cursors;
  m_createText = text ? text : "";
  m_zOrder = id;
  m_skins.assign(4, nullptr);
  if (style)
    for (int state = 0; state < 4; ++state) m_skins[state] = style->skins[state];
  m_visualState = kVisualNormal;
  for (int state = 0; state < 4; ++state) {
    m_textColors[state] = SkinTextColor(m_skins[state]);
    m_edgeColors[state] = SkinEdgeColor(m_skins[state]);
  }
  m_font = style ? style->font : -1;
  int size = 0;
  m_lineHeight = g_UILibrary.GetFontInfo(nullptr, &size, nullptr, m_font) == 0 ? size : 16;
  const CUI_Skin* normal = m_skins[kVisualNormal];
  m_marginLeft = normal ? normal->w[3] : 0;
  m_marginRight = normal ? normal->w[5] : 0;
  m_marginTop = normal ? normal->h[1] : 0;
  m_marginBottom = normal ? normal->h[7] : 0;
  SetRect(x, y, width, height);
  SetEnabled(true);
  SetVisible(true);
  return 0;
}

int CUI_Control::SetRect(int x, int y, int width, int height) {
  m_x = x;
  m_y = y;
  m_width = width;
  m_height = height;
  return 0;
}

int CUI_Control::SetEnabled(bool enabled) {
  m_enabled = enabled ? 1 : 0;
  return 0;
}

int CUI_Control::SetVisible(bool visible) {
  m_visible = visible;
  return 0;
}

bool CUI_Control::IsEnabled() const { return m_enabled != 0; }
bool CUI_Control::IsVisible() const { return m_visible; }
bool CUI_Control::IsActive() const { return IsEnabled() && IsVisible(); }

int CUI_Control::SetTextColor(int color, int state) { return SetStateColor(m_textColors, color, state); }
int CUI_Control::SetEdgeColor(int color, int state) { return SetStateColor(m_edgeColors, color, state); }

int CUI_Control::SetMargins(int left, int right, int top, int bottom) {
  m_marginLeft = left;
  m_marginRight = right;
  m_marginTop = top;
  m_marginBottom = bottom;
  return 0;
}

int CUI_Control::SetText(const char* text, int hAlign, int vAlign) {
  m_text.SetText(m_font, text, GetClientWidth());
  if (hAlign != -1) m_hAlign = hAlign;
  if (vAlign != -1) m_vAlign = vAlign;
  return 0;
}

std::string CUI_Control::GetText() const { return m_text.Join(); }
int CUI_Control::CopyText(char* buffer, int size) const { return m_text.CopyTo(buffer, size); }
int CUI_Control::GetLineHeight() const { return m_lineHeight; }
int CUI_Control::GetFont() const { return m_font; }
int CUI_Control::GetLineSpacing() const { return m_lineHeight; }
int CUI_Control::GetHAlign() const { return m_hAlign; }
int CUI_Control::GetVAlign() const { return m_vAlign; }

bool CUI_Control::HitTest(int x, int y) const {
  return m_x <= x && x <= m_x + m_width && m_y <= y && y <= m_y + m_height;
}

int CUI_Control::DispatchChildren(int, int, int, int) { return 0; }

int CUI_Control::Draw() {
  if (!IsVisible()) return 0;
  if (!IsEnabled()) m_visualState = kVisualDisabled;
  const CUI_Skin* skin = GetSkin(m_visualState);
  DrawSkinBox(m_x, m_y, m_width, m_height, skin);
  const int spacing = GetLineSpacing();
  const int lines = m_text.GetLineCount();
  int top = 0;
  if (m_vAlign == kAlignCentre)
    top = (GetClientHeight() - lines * spacing) / 2;
  else if (m_vAlign == kAlignEnd)
    top = GetClientHeight() - lines * spacing;
  const int textColor = SkinTextColor(skin);
  const int edgeColor = SkinEdgeColor(skin);
  for (int i = 0; i < lines; ++i) {
    const int room = m_text.GetWrapWidth() - m_text.GetLineWidth(i);
    const int left = m_hAlign == kAlignCentre ? room / 2 : (m_hAlign == kAlignEnd ? room : 0);
    g_UILibrary.DrawTextWithFont(GetClientX() + left, GetClientY() + top + i * spacing, m_text.GetLine(i).c_str(),
                                 textColor, m_font, edgeColor, 0);
  }
  m_visualState = kVisualNormal;
  return 0;
}

int CUI_Control::GetHandle() const { return m_handle; }
int CUI_Control::GetID() const { return m_id; }
int CUI_Control::GetType() const { return m_style ? m_style->type : -1; }
int CUI_Control::GetX() const { return m_x; }
int CUI_Control::GetY() const { return m_y; }
int CUI_Control::GetWidth() const { return m_width; }
int CUI_Control::GetHeight() const { return m_height; }
int CUI_Control::GetClientX() const { return m_x + m_marginLeft; }
int CUI_Control::GetClientY() const { return m_y + m_marginTop; }
int CUI_Control::GetClientWidth() const { return m_width - m_marginLeft - m_marginRight; }
int CUI_Control::GetClientHeight() const { return m_height - m_marginTop - m_marginBottom; }
int CUI_Control::GetMarginLeft() const { return m_marginLeft; }
int CUI_Control::GetMarginRight() const { return m_marginRight; }
int CUI_Control::GetMarginTop() const { return m_marginTop; }
int CUI_Control::GetMarginBottom() const { return m_marginBottom; }
const std::string& CUI_Control::GetCreateText() const { return m_createText; }
bool CUI_Control::IsContainer() const { return false; }
int CUI_Control::GetZOrder() const { return m_zOrder; }

int CUI_Control::SetZOrder(int zOrder) {
  m_zOrder = zOrder;
  return 0;
}

const CUI_Skin* CUI_Control::GetSkin(int state) const {
  return state >= 0 && state < int(m_skins.size()) ? m_skins[state] : nullptr;
}
