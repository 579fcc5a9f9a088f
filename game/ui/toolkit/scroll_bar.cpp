#include "game/ui/toolkit/scroll_bar.h"

#include <algorithm>
#include <climits>

#include "game/ui/toolkit/skin_drawing.h"

namespace {

bool Inside(int value, int low, int high) { return low <= value && value <= high; }

int ClampToInt(long long value) { return int(std::min<long long>(INT_MAX, std::max<long long>(INT_MIN, value))); }

}  // namespace

int CUI_ScrollBar::CreateBar(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
                             const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) {
  m_enabled = 0;
  m_owner = owner;
  m_repeat.Reset(kRepeatDelay, kRepeatInterval);
  m_forwardState = m_backState = m_trackState = m_thumbState = 0;
  SetRange(0, 0, 0, 0, 0);
  const CUI_Skin* normal = style ? style->skins[kVisualNormal] : nullptr;
  if (normal) {
    if (m_vertical)
      width = normal->w[0];
    else
      height = normal->h[0];
  }
  return CUI_Control::Create(owner, handle, id, x, y, width, height, style, cursors, text);
}

int CUI_HScrollBar::Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
                           const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) {
  return CreateBar(owner, handle, id, x, y, width, height, style, cursors, text);
}

int CUI_VScrollBar::Create(CUI_MessageNotify* owner, int handle, int id, int x, int y, int width, int height,
                           const CUI_ControlStyle* style, CUI_CursorTable* cursors, const char* text) {
  return CreateBar(owner, handle, id, x, y, width, height, style, cursors, text);
}

int CUI_ScrollBar::SetRect(int x, int y, int width, int height) {
  const CUI_Skin* normal = GetSkin(kVisualNormal);
  if (normal) {
    const int* w = normal->w;
    const int* h = normal->h;
    m_back = {x, y, w[0], h[0]};
    if (m_vertical) {
      m_forward = {x, y + height - h[2], w[2], h[2]};
      m_track = {x, y + h[0], w[1], height - h[0] - h[2]};
    } else {
      m_forward = {x + width - w[2], y, w[2], h[2]};
      m_track = {x + w[0], y, width - w[0] - w[2], h[1]};
    }
  }
  CUI_Control::SetRect(x, y, width, height);
  UpdateThumb();
  m_dragX = m_dragY = -1;
  return 0;
}

int CUI_ScrollBar::SetEnabled(bool enabled) {
  m_enabled = enabled ? (m_enabled | kEnabled) : (m_enabled & ~kEnabled);
  return 0;
}

int CUI_ScrollBar::UpdateThumb() {
  const long long range = static_cast<long long>(m_max) - m_min;
  const int trackLength = GetTrackLength();
  if (m_page < range) {
    const long long length = m_page * static_cast<long long>(trackLength) / range;
    const long long offset = (trackLength - length) * (static_cast<long long>(m_pos) - m_min) / (range - m_page);
    if (m_vertical)
      m_thumb = {m_back.x, ClampToInt(m_track.y + offset), m_back.width, ClampToInt(length)};
    else
      m_thumb = {ClampToInt(m_track.x + offset), m_back.y, ClampToInt(length), m_back.height};
  } else {
    m_thumb = {m_track.x, m_track.y, 0, 0};
  }
  return 0;
}

int CUI_ScrollBar::SetRange(int min, int max, int page, int lineStep, int pageStep) {
  m_min = min;
  m_max = max;
  m_page = ClampToInt(std::max<long long>(0, std::min<long long>(page, static_cast<long long>(max) - min)));
  m_lineStep = lineStep;
  m_pageStep = pageStep;
  SetPos(min);
  if (m_page < static_cast<long long>(m_max) - m_min)
    m_enabled |= kScrollable;
  else
    m_enabled &= ~kScrollable;
  return 0;
}

int CUI_ScrollBar::SetPos(int position) {
  const long long last = static_cast<long long>(m_max) - m_page;
  if (position < m_min)
    position = m_min;
  else if (position > last)
    position = ClampToInt(last);
  m_pos = position;
  UpdateThumb();
  if (m_owner) m_owner->OnScroll(this, 0, m_pos);
  return 0;
}

int CUI_ScrollBar::PosFromDrag(int x, int y) const {
  const long long room = static_cast<long long>(GetTrackLength()) - GetThumbLength();
  if (room <= 0) return 0;
  const long long moved = m_vertical ? static_cast<long long>(y) - m_dragY : static_cast<long long>(x) - m_dragX;
  return ClampToInt((static_cast<long long>(m_max) - m_page - m_min) * moved / room);
}

bool CUI_ScrollBar::HitTestPageBack(int x, int y) const {
  if (m_vertical) return Inside(y, m_track.y, m_thumb.y) && Inside(x, m_track.x, m_track.x + m_track.width);
  return Inside(x, m_track.x, m_thumb.x) && Inside(y, m_track.y, m_track.y + m_track.height);
}

bool CUI_ScrollBar::HitTestPageForward(int x, int y) const {
  if (m_vertical)
    return Inside(y, m_thumb.y + m_thumb.height, m_track.y + m_track.height) &&
           Inside(x, m_track.x, m_track.x + m_track.width);
  return Inside(x, m_thumb.x + m_thumb.width, m_track.x + m_track.width) &&
         Inside(y, m_track.y, m_track.y + m_track.height);
}

bool CUI_ScrollBar::HitTestThumb(int x, int y) const {
  return Inside(x, m_thumb.x, m_thumb.x + m_thumb.width) && Inside(y, m_thumb.y, m_thumb.y + m_thumb.height);
}

bool CUI_ScrollBar::HitTestForwardArrow(int x, int y) const {
  return Inside(x, m_forward.x, m_forward.x + m_forward.width) &&
         Inside(y, m_forward.y, m_forward.y + m_forward.height);
}

bool CUI_ScrollBar::HitTestBackArrow(int x, int y) const {
  return Inside(x, m_back.x, m_back.x + m_back.width) && Inside(y, m_back.y, m_back.y + m_back.height);
}

void CUI_ScrollBar::HoldPart(int* state, bool held, int step) {
  if (!held) {
    *state = kVisualHover;
    return;
  }
  *state = kVisualPressed;
  if (m_repeat.Check()) SetPos(ClampToInt(static_cast<long long>(m_pos) + step));
}

int CUI_ScrollBar::OnMouseMove(CUI_Control*, int x, int y, int buttons, bool) {
  const bool held = (buttons & 1) != 0;
  if (IsDragging() && held) {
    m_thumbState = kVisualPressed;
    // A track no longer than its thumb has nothing to drag along: the position stays.
    if (GetTrackLength() > GetThumbLength()) SetPos(ClampToInt(static_cast<long long>(PosFromDrag(x, y)) + m_dragPos));
    return 0;
  }
  if (!HitTest(x, y)) return -1;
  if (HitTestBackArrow(x, y))
    HoldPart(&m_backState, held, -m_lineStep);
  else if (HitTestForwardArrow(x, y))
    HoldPart(&m_forwardState, held, m_lineStep);
  else if (HitTestPageBack(x, y))
    HoldPart(&m_trackState, held, -m_pageStep);
  else if (HitTestPageForward(x, y))
    HoldPart(&m_trackState, held, m_pageStep);
  else if (HitTestThumb(x, y))
    m_thumbState = held ? kVisualPressed : kVisualHover;
  return 0;
}

int CUI_ScrollBar::OnLButtonDown(CUI_Control*, int x, int y, int, bool) {
  if (!HitTest(x, y)) return -1;
  if (HitTestThumb(x, y)) {
    m_dragX = x;
    m_dragY = y;
    m_dragPos = m_pos;
  }
  UpdateThumb();
  return 0;
}

int CUI_ScrollBar::OnLButtonUp(CUI_Control*, int x, int y, int, bool) {
  m_dragX = m_dragY = -1;
  return HitTest(x, y) ? 0 : -1;
}

int CUI_ScrollBar::OnMouseWheel(CUI_Control*, int x, int y, int, int wheel) {
  if (!HitTest(x, y)) return -1;
  if (wheel != 0) SetPos(ClampToInt(static_cast<long long>(m_pos) - wheel));
  return 0;
}

int CUI_ScrollBar::Draw() {
  if (!IsVisible()) return 0;
  if ((m_enabled & (kEnabled | kScrollable)) != (kEnabled | kScrollable))
    m_forwardState = m_backState = m_trackState = m_thumbState = kVisualDisabled;
  DrawSkinSlice(GetSkin(m_backState), 0, m_back.x, m_back.y);
  if (m_vertical)
    DrawSkinTileColumn(GetSkin(m_trackState), 1, m_track.x, m_track.y, m_track.height);
  else
    DrawSkinTileRow(GetSkin(m_trackState), 1, m_track.x, m_track.y, m_track.width);
  DrawSkinSlice(GetSkin(m_forwardState), 2, m_forward.x, m_forward.y);
  if (m_vertical)
    DrawSkinThumbV(GetSkin(m_thumbState), m_thumb.x, m_thumb.y, m_thumb.height);
  else
    DrawSkinThumbH(GetSkin(m_thumbState), m_thumb.x, m_thumb.y, m_thumb.width);
  m_forwardState = m_backState = m_trackState = m_thumbState = kVisualNormal;
  // The frame ends here for the bar's repeat: a hold asked in this frame is remembered.
  m_repeat.EndFrame();
  return 0;
}
