#include "game/ui/toolkit/win32/native_edit_box.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "engine/core/input/win32/text_input.h"
#include "engine/core/system/win32/main_window.h"
#include "engine/core/system/window.h"
#include "game/ui/toolkit/edit.h"
#include "game/ui/toolkit/native_edit_box.h"

namespace {

HWND g_dialog = nullptr;
HWND g_edit = nullptr;

// The dialog's template, made in memory: a popup without caption or controls, centred,
// hidden until an edit opens it. The system wants it aligned to 4 bytes.
struct alignas(4) DialogTemplate {
  DLGTEMPLATE header;
  WORD menu;
  WORD windowClass;
  WORD title;
};

// The game's texts are Shift-JIS; the box is a Unicode window, so that typed and
// composed double-byte characters reach it whole.
const UINT kGameCodePage = 932;

std::wstring ToWide(const std::string& text) {
  const int length = MultiByteToWideChar(kGameCodePage, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(length > 0 ? length : 1, L'\0');
  if (length > 0) MultiByteToWideChar(kGameCodePage, 0, text.c_str(), -1, &wide[0], length);
  wide.resize(wcslen(wide.c_str()));
  return wide;
}

std::string FromWide(const wchar_t* wide) {
  const int length = WideCharToMultiByte(kGameCodePage, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(length > 0 ? length : 1, '\0');
  if (length > 0) WideCharToMultiByte(kGameCodePage, 0, wide, -1, &text[0], length, nullptr, nullptr);
  text.resize(strlen(text.c_str()));
  return text;
}

POINT ClientOrigin() {
  int client[4] = {};
  GetClientRectOnScreen(client);
  return POINT{client[0], client[1]};
}

class NativeEditBoxWin32 : public CUI_NativeEditBox {
 public:
  void Open(int x, int y, int width, int height, const std::string& text) override {
    const POINT origin = ClientOrigin();
    // The box takes its size before it takes the text: the edit scrolls its text to show
    // the selection's end at the width it has then, and keeps that scroll when it grows,
    // so a name set into the narrow box of the start would show only its tail.
    MoveWindow(g_edit, 0, 0, width, height, FALSE);
    SetWindowTextW(g_edit, ToWide(text).c_str());
    SendMessageA(g_edit, EM_SETSEL, 0, -1);
    SetWindowPos(g_dialog, HWND_TOP, origin.x + x, origin.y + y, width, height, SWP_SHOWWINDOW);
    // The typing must reach the box, not the game window behind it.
    SetFocus(g_edit);
  }
  void Close() override {
    MoveWindow(g_dialog, -1, -1, 1, 1, FALSE);
    ShowWindow(g_dialog, SW_HIDE);
  }
  std::string GetText() const override {
    std::vector<wchar_t> text(GetWindowTextLengthW(g_edit) + 1);
    GetWindowTextW(g_edit, text.data(), int(text.size()));
    return FromWide(text.data());
  }
  bool ContainsPoint(int x, int y) const override { return IsPointOnNativeEditBox(x, y) != 0; }
};

NativeEditBoxWin32 g_box;

}  // namespace

INT_PTR CALLBACK NativeEditDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_COMMAND) return 0;
  CUI_Edit* edit = CUI_Edit::GetActiveEdit();
  if (!edit) return 0;
  if (LOWORD(wParam) == IDOK)
    edit->EndEdit();
  else if (HIWORD(wParam) == EN_CHANGE)
    edit->OnEditNotify(edit, kEditNotifyChange);
  return 0;
}

int CreateNativeEditBox(HINSTANCE instance) {
  if (g_dialog) return 0;
  EnableIme(1);
  DialogTemplate layout = {};
  layout.header.style = WS_POPUP | DS_CENTER;
  layout.header.cx = 100;
  layout.header.cy = 20;
  g_dialog = CreateDialogIndirectParamA(instance, &layout.header, nullptr, NativeEditDialogProc, 0);
  if (!g_dialog) return -1;
  SetModelessDialog(g_dialog);
  ShowWindow(g_dialog, SW_HIDE);
  g_edit = CreateWindowExW(0, L"EDIT", L"edit test", WS_CHILD | WS_VISIBLE, 0, 0, 16, 16, g_dialog, nullptr, instance,
                           nullptr);
  SetWindowLongPtrA(g_dialog, GWL_EXSTYLE, GetWindowLongPtrA(g_dialog, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  SetNativeEditBox(&g_box);
  return 0;
}

int DestroyNativeEditBox() {
  if (GetNativeEditBox() == &g_box) SetNativeEditBox(nullptr);
  if (g_dialog) {
    SetModelessDialog(nullptr);
    DestroyWindow(g_dialog);
  }
  g_dialog = g_edit = nullptr;
  return 0;
}

int IsPointOnNativeEditBox(int x, int y) {
  if (!g_dialog || !IsWindowVisible(g_dialog)) return 0;
  RECT box;
  GetWindowRect(g_dialog, &box);
  const POINT origin = ClientOrigin();
  const int sx = x + origin.x, sy = y + origin.y;
  return box.left <= sx && sx <= box.right && box.top <= sy && sy <= box.bottom ? 1 : 0;
}

HWND GetNativeEditDialog() { return g_dialog; }
HWND GetNativeEditWindow() { return g_edit; }
