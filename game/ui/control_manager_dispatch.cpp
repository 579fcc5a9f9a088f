// The frame's mouse pass of a control manager.
#include "game/ui/control_manager.h"
#include "game/ui/library_calls.h"

template <class Visit>
void CUI_ControlManager::WalkDown(Visit visit) {
  const unsigned changes = m_listChanges;
  for (int i = int(m_controls.size()) - 1; i >= 0; --i) {
    CUI_Control* control = m_controls[i].get();
    if (!control || !control->IsActive()) continue;
    if (visit(control) || changes != m_listChanges) return;
  }
}

bool CUI_ControlManager::IsDoubleClick(int button, int now) const {
  if (!m_released[button]) return false;
  // The clock is 31 bits wide and wraps; the difference stays right across the wrap.
  const unsigned elapsed = (static_cast<unsigned>(now) - static_cast<unsigned>(m_lastRelease[button])) & 0x7FFFFFFFu;
  return elapsed <= g_UILibrary.GetDoubleClickTime();
}

void CUI_ControlManager::RecordPass(int x, int y, int buttons) {
  m_previousX = x;
  m_previousY = y;
  m_previousButtons = buttons;
}

int CUI_ControlManager::DispatchCaptured(int x, int y, int buttons, int wheel, bool moved) {
  CUI_Control* captured = m_captured;
  captured->DispatchChildren(x, y, buttons, wheel);
  // Released meanwhile (the dialog closed): this pass is not recorded, so the next one
  // sees the same button changes again.
  if (m_captured != captured || !captured->IsActive()) return 0;
  captured->OnMouseMove(captured, x, y, buttons, moved);
  captured->OnMouseWheel(captured, x, y, buttons, wheel);
  const int now = g_UILibrary.GetNowMilliseconds(0);
  for (int button : {kLeft, kRight}) {
    const int bit = 1 << button;
    const bool isDouble = IsDoubleClick(button, now);
    const bool wasDown = (m_previousButtons & bit) != 0, isDown = (buttons & bit) != 0;
    if (!wasDown && isDown) {
      if (button == kLeft)
        captured->OnLButtonDown(captured, x, y, buttons, isDouble);
      else
        captured->OnRButtonDown(captured, x, y, buttons, isDouble);
    } else if (wasDown && !isDown) {
      if (button == kLeft)
        captured->OnLButtonUp(captured, x, y, buttons, isDouble);
      else
        captured->OnRButtonUp(captured, x, y, buttons, isDouble);
      m_lastRelease[button] = now;
      m_released[button] = true;
    }
  }
  RecordPass(x, y, buttons);
  return 0;
}

int CUI_ControlManager::DispatchMouse(int x, int y, int buttons, int wheel) {
  const bool moved = x != m_previousX || y != m_previousY;
  if (m_captured) return DispatchCaptured(x, y, buttons, wheel, moved);

  CUI_MessageNotify* owner = m_owner;
  // Every control from the top hears the move and the wheel until one is under the
  // pointer (the owner then hears them with it as sender) or one of them concerns it.
  WalkDown([&](CUI_Control* c) {
    if (c->IsContainer()) c->DispatchChildren(x, y, buttons, wheel);
    const int a = c->OnMouseMove(c, x, y, buttons, moved);
    const int b = c->OnMouseWheel(c, x, y, buttons, wheel);
    if (c->HitTest(x, y)) {
      if (owner) {
        owner->OnMouseMove(c, x, y, buttons, moved);
        owner->OnMouseWheel(c, x, y, buttons, wheel);
      }
      return true;
    }
    return a + b > -2;
  });

  const int now = g_UILibrary.GetNowMilliseconds(0);
  const bool leftDouble = IsDoubleClick(kLeft, now);
  const bool leftWasDown = (m_previousButtons & 1) != 0, leftIsDown = (buttons & 1) != 0;
  if (!leftWasDown && leftIsDown) {
    // A press stops at the control under the pointer, or at one that it concerns.
    WalkDown([&](CUI_Control* c) {
      const int r = c->OnLButtonDown(c, x, y, buttons, leftDouble);
      if (c->HitTest(x, y)) {
        if (owner) owner->OnLButtonDown(c, x, y, buttons, leftDouble);
        return true;
      }
      return r == 0;
    });
  }
  if (leftWasDown && !leftIsDown) {
    // A release stops only at a control it concerns: one under the pointer that answers
    // -1 lets the controls beneath hear it too.
    WalkDown([&](CUI_Control* c) {
      const int r = c->OnLButtonUp(c, x, y, buttons, leftDouble);
      if (c->HitTest(x, y) && owner) owner->OnLButtonUp(c, x, y, buttons, leftDouble);
      return r == 0;
    });
    m_lastRelease[kLeft] = now;
    m_released[kLeft] = true;
  }

  const bool rightDouble = IsDoubleClick(kRight, now);
  const bool rightWasDown = (m_previousButtons & 2) != 0, rightIsDown = (buttons & 2) != 0;
  if (!rightWasDown && rightIsDown) {
    WalkDown([&](CUI_Control* c) {
      const int r = c->OnRButtonDown(c, x, y, buttons, rightDouble);
      if (c->HitTest(x, y) && owner) owner->OnRButtonDown(c, x, y, buttons, rightDouble);
      return r == 0;
    });
  }
  if (rightWasDown && !rightIsDown) {
    WalkDown([&](CUI_Control* c) {
      const int r = c->OnRButtonUp(c, x, y, buttons, rightDouble);
      if (c->HitTest(x, y) && owner) owner->OnRButtonUp(c, x, y, buttons, rightDouble);
      return r == 0;
    });
    m_lastRelease[kRight] = now;
    m_released[kRight] = true;
  }
  RecordPass(x, y, buttons);
  return 0;
}
