#include "game/ui/toolkit/cursor_table.h"

void* CUI_CursorTable::GetCursor(int index) const {
  return index >= 0 && index < int(m_cursors.size()) ? m_cursors[index] : nullptr;
}
