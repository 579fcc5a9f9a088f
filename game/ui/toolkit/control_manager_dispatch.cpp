// The frame's mouse pass of a control manager.
#include "game/ui/toolkit/control_manager.h"
#include "game/ui/toolkit/library_calls.h"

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

namespace {

// The notification of a button change, as a control and the owner receive it.
using ButtonEvent = int (CUI_MessageNotify::*)(CUI_Control* sender, int x, int y, int buttons, bool isDouble);

struct ButtonEvents {
  int bit;
  ButtonEvent down, up;
};
const ButtonEvents kButtons[2] = {
    {1, &CUI_MessageNotify::OnLButtonDown, &CUI_MessageNotify::OnLButtonUp},
    {2, &CUI_MessageNotify::OnRButtonDown, &CUI_MessageNotify::OnRButtonUp},
};

}  // namespace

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
    const ButtonEvents& events = kButtons[button];
    const bool isDouble = IsDoubleClick(button, now);
    const bool wasDown = (m_previousButtons & events.bit) != 0, isDown = (buttons & events.bit) != 0;
    if (!wasDown && isDown) (captured->*events.down)(captured, x, y, buttons, isDouble);
    if (wasDown && !isDown) {
      (captured->*events.up)(captured, x, y, buttons, isDouble);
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
  for (int button : {kLeft, kRight}) {
    const ButtonEvents& events = kButtons[button];
    const bool isDouble = IsDoubleClick(button, now);
    const bool wasDown = (m_previousButtons & events.bit) != 0, isDown = (buttons & events.bit) != 0;
    // A walk stops at a control the event concerns (it answers 0). Only a left press
    // also stops at the control under the pointer whatever it answers; for the others a
    // control under the pointer that answers -1 lets the controls beneath hear it too.
    auto walk = [&](ButtonEvent event, bool stopUnderPointer) {
      WalkDown([&](CUI_Control* c) {
        const int answer = (c->*event)(c, x, y, buttons, isDouble);
        if (c->HitTest(x, y)) {
          if (owner) (owner->*event)(c, x, y, buttons, isDouble);
          if (stopUnderPointer) return true;
        }
        return answer == 0;
      });
    };
    if (!wasDown && isDown) walk(events.down, button == kLeft);
    if (wasDown && !isDown) {
      walk(events.up, false);
      m_lastRelease[button] = now;
      m_released[button] = true;
    }
  }
  RecordPass(x, y, buttons);
  return 0;
}
