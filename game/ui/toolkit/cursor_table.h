// The system cursors the controls show: entries 0-12 of a table of 100 hold the arrow,
// I-beam, wait, cross, up arrow, the four resize cursors (NW-SE, NE-SW, W-E, N-S), the
// move cursor, the no-entry cursor, the arrow with hourglass and the help cursor; the
// other entries stay empty. The main frame loads it once; every control is handed it.
//
// Load and Put are the platform's (win32/cursor_table_win32.cpp and
// posix/cursor_table_posix.cpp), the rest is in cursor_table.cpp.
#pragma once

#include <vector>

enum CUI_CursorIndex {
  kCursorArrow = 0,
  kCursorIBeam = 1,
  kCursorWait = 2,
  kCursorCross = 3,
  kCursorUpArrow = 4,
  kCursorSizeNwse = 5,
  kCursorSizeNesw = 6,
  kCursorSizeWe = 7,
  kCursorSizeNs = 8,
  kCursorSizeAll = 9,
  kCursorNo = 10,
  kCursorAppStarting = 11,
  kCursorHelp = 12,
};

class CUI_CursorTable {
 public:
  static const int kCursorCount = 100;
  static const int kSystemCursorCount = 13;

  // Refills the table: the main window's class cursor is kept, the current index becomes
  // -2 and the system cursors are loaded. 0.
  int Load();
  // Makes entry index the main window's class cursor and the current cursor; the current
  // index becomes index. -1 (nothing changed) for an index outside the table or an empty
  // entry. Without a window system (the native build) every entry is empty and only the
  // index is recorded.
  int Put(int index);

  // The cursor handle of an entry (null when empty or outside the table).
  void* GetCursor(int index) const;
  // The class cursor the main window had when the table was loaded.
  void* GetSavedClassCursor() const { return m_savedClassCursor; }
  // The index of the cursor last put in place; -2 after loading.
  int GetCurrent() const { return m_current; }

 private:
  std::vector<void*> m_cursors;
  void* m_savedClassCursor = nullptr;
  int m_current = -2;
};
