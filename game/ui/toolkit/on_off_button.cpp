#include "game/ui/toolkit/on_off_button.h"

#include "game/ui/toolkit/resource_manager.h"

int CUI_OnOffButton::Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
                            const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) {
  CUI_Control::Create(owner, handle, id, x, y, width, height, style, cursors, text);
  m_on = false;
  for (int i = 0; i < 4; ++i) {
    const CUI_Skin* skin = nullptr;
    if (style && style->resources && i < int(style->extras.size())) skin = style->resources->FindSkin(style->extras[i]);
    m_skins.push_back(skin);
  }
  return 0;
}

int CUI_OnOffButton::Draw() {
  if (m_on && IsVisible() && IsEnabled()) m_visualState += 4;
  return CUI_Control::Draw();
}

int CUI_OnOffButton::OnLButtonDown(CUI_Control*, int x, int y, int, bool) {
  if (!HitTest(x, y)) return -1;
  if (m_owner) m_owner->OnToggle(this, m_on);
  return 0;
}
