#include "game/ui/win32/library_binding.h"

#include <windows.h>

#include "engine/core/base/clock.h"
#include "engine/core/base/handle_manager.h"
#include "engine/core/input/input.h"
#include "engine/core/input/win32/text_input.h"
#include "engine/core/system/window.h"
#include "engine/graphics/screen_settings.h"

namespace {

unsigned DoubleClickTime() { return GetDoubleClickTime(); }

}  // namespace

int BindToolkitLibrary() {
  CUI_LibraryCalls& calls = g_UILibrary;
  calls = CUI_LibraryCalls{};
  BindPendingLibraryCalls(calls);

  calls.SetScreenMode = SetScreenMode;
  calls.DeleteHandle = DeleteHandle;

  calls.CheckAnyInput = CheckAnyInput;
  calls.GetAllKeyStates = GetAllKeyStates;
  calls.IsKeyDown = IsKeyDown;
  calls.GetMouseButtons = GetMouseButtons;
  calls.GetCursorPosition = GetCursorPosition;
  calls.TakeWheelNotches = TakeWheelNotches;

  calls.GetClientRectOnScreen = GetClientRectOnScreen;
  calls.SetMainWindowTitle = SetMainWindowTitle;
  calls.SetMainWindowIcon = SetMainWindowIcon;
  calls.ChangeWindowMode = ChangeWindowMode;
  calls.SetRunWhileInactive = SetRunWhileInactive;
  calls.EnableIme = EnableIme;

  calls.GetNowMilliseconds = GetNowMilliseconds;
  calls.GetDoubleClickTime = DoubleClickTime;

  BindFrameServices(calls);
  return 0;
}
