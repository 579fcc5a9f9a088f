// The main frame's services of the system: message boxes, the help viewer, the browser
// and the native edit box.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "engine/core/system/win32/main_window.h"
#include "game/ui/toolkit/win32/library_binding.h"
#include "game/ui/toolkit/win32/native_edit_box.h"

namespace {

// While boxes the game's window owns are shown: the hook that keeps them in front, how
// many are open, their owner and, once activated, the boxes. A box's own message loop
// runs the game's timers and window procedure, which may show a box over it: the
// innermost box's return leaves the hook in place for the boxes still open.
HHOOK g_ownedBoxHook = nullptr;
int g_ownedBoxDepth = 0;
HWND g_ownedBoxOwner = nullptr;
std::vector<HWND> g_ownedBoxes;

bool IsOwnedBoxShown() {
  for (HWND box : g_ownedBoxes)
    if (IsWindowVisible(box)) return true;
  return false;
}

LRESULT CALLBACK KeepOwnedBoxInFront(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (GetWindow(window, GW_OWNER) == g_ownedBoxOwner && lstrcmpA(className, "#32770") == 0) {
      if (std::find(g_ownedBoxes.begin(), g_ownedBoxes.end(), window) == g_ownedBoxes.end())
        g_ownedBoxes.push_back(window);
    } else if (window == g_ownedBoxOwner && IsOwnedBoxShown()) {
      return 1;  // the owner stays behind its boxes
    }
  }
  return CallNextHookEx(g_ownedBoxHook, code, wParam, lParam);
}

int ShowMessageBox(const char* text, const char* caption, int okCancel, int ownedByWindow) {
  const UINT buttons = okCancel == kMessageBoxOkCancelDefault ? MB_OKCANCEL | MB_DEFBUTTON2
                       : okCancel                             ? MB_OKCANCEL
                                                              : MB_OK;
  HWND owner = ownedByWindow ? GetMainWindow() : nullptr;
  // A box the game's window owns must not end up behind it: activated, the window (which
  // the box disables) is raised over the box where no window manager keeps owned windows
  // above their owner (Wine without one, on a click or a switch to the game), and the
  // player sees a black window that takes no input. So the owner is not activated while
  // a box shows; once the last box is gone, it is again.
  if (owner && g_ownedBoxDepth++ == 0) {
    g_ownedBoxOwner = owner;
    g_ownedBoxes.clear();
    g_ownedBoxHook = SetWindowsHookExA(WH_CBT, KeepOwnedBoxInFront, nullptr, GetCurrentThreadId());
  }
  const size_t boxesBefore = g_ownedBoxes.size();
  const int answer = MessageBoxA(owner, text ? text : "", caption ? caption : "", buttons);
  if (owner) {
    // This box (and any shown over it, gone already) is no longer one to keep in front.
    if (g_ownedBoxes.size() > boxesBefore) g_ownedBoxes.resize(boxesBefore);
    if (--g_ownedBoxDepth == 0) {
      if (g_ownedBoxHook) UnhookWindowsHookEx(g_ownedBoxHook);
      g_ownedBoxHook = nullptr;
      g_ownedBoxOwner = nullptr;
      g_ownedBoxes.clear();
    }
  }
  if (answer == IDOK) return kMessageBoxOk;
  if (answer == IDCANCEL) return kMessageBoxCancel;
  return -1;
}

// The HTML Help viewer's entry, taken from its control when first asked for; the
// control stays loaded for the rest of the run.
typedef HWND(WINAPI* HtmlHelpFunction)(HWND owner, const char* file, UINT command, DWORD_PTR data);
const UINT kHelpDisplayTopic = 0;

int OpenHelpFile(const char* path) {
  static HtmlHelpFunction htmlHelp = nullptr;
  // The viewer draws its pages with the system's HTML engine: without it (a Wine without
  // its browser engine) it would open an empty window, so the caller is told instead.
  static HMODULE htmlEngine = LoadLibraryA("mshtml.dll");
  if (!htmlEngine) return -1;
  if (!htmlHelp) {
    HMODULE control = LoadLibraryA("hhctrl.ocx");
    if (control)
      htmlHelp = reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void (*)()>(GetProcAddress(control, "HtmlHelpA")));
  }
  if (!htmlHelp || !path) return -1;
  // Owned by the game's window, the viewer stays above it instead of opening behind it.
  return htmlHelp(GetMainWindow(), path, kHelpDisplayTopic, 0) ? 0 : -1;
}

int OpenWebAddress(const char* address) {
  if (!address || !address[0]) return -1;
  // ShellExecute reports success with a value above 32.
  const INT_PTR result = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", address, nullptr, "", SW_SHOW));
  return result > 32 ? 0 : -1;
}

int CreateProgramEditBox() { return CreateNativeEditBox(GetModuleHandleA(nullptr)); }

}  // namespace

void BindFrameServices(CUI_LibraryCalls& calls) {
  calls.ShowMessageBox = ShowMessageBox;
  calls.OpenHelpFile = OpenHelpFile;
  calls.OpenWebAddress = OpenWebAddress;
  calls.CreateNativeEditBox = CreateProgramEditBox;
  calls.DestroyNativeEditBox = DestroyNativeEditBox;
}
