// Without a window system there are no cursors: the table holds only empty entries, and
// putting one in place just records its index.
#include "game/ui/toolkit/cursor_table.h"

int CUI_CursorTable::Load() {
  m_cursors.assign(kCursorCount, nullptr);
  m_savedClassCursor = nullptr;
  m_current = -2;
  return 0;
}

int CUI_CursorTable::Put(int index) {
  if (index < 0 || index >= int(m_cursors.size())) return -1;
  m_current = index;
  return 0;
}
