#include <windows.h>

#include "engine/core/system/win32/main_window.h"
#include "game/ui/toolkit/cursor_table.h"

namespace {

// By CUI_CursorIndex.
LPCSTR const kSystemCursors[CUI_CursorTable::kSystemCursorCount] = {
    IDC_ARROW,  IDC_IBEAM,  IDC_WAIT,    IDC_CROSS, IDC_UPARROW,     IDC_SIZENWSE, IDC_SIZENESW,
    IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO,    IDC_APPSTARTING, IDC_HELP,
};

}  // namespace

int CUI_CursorTable::Load() {
  m_cursors.assign(kCursorCount, nullptr);
  // A cursor handle is pointer-sized: on 64-bit Windows the class cursor must be read
  // through the pointer-wide class field, or the handle's top half would be lost.
  HWND window = GetMainWindow();
  m_savedClassCursor = window ? reinterpret_cast<void*>(GetClassLongPtrA(window, GCLP_HCURSOR)) : nullptr;
  m_current = -2;
  for (int i = 0; i < kSystemCursorCount; ++i) m_cursors[i] = LoadCursorA(nullptr, kSystemCursors[i]);
  return 0;
}

int CUI_CursorTable::Put(int index) {
  HCURSOR cursor = static_cast<HCURSOR>(GetCursor(index));
  if (!cursor) return -1;
  m_current = index;
  HWND window = GetMainWindow();
  if (window) SetClassLongPtrA(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
  SetCursor(cursor);
  return 0;
}
