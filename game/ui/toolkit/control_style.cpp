#include "game/ui/toolkit/control_style.h"

#include "game/ui/toolkit/table_cells.h"

std::string CUI_ControlStyle::GetExtra(int index) const {
  return index >= 0 && index < int(extras.size()) ? extras[index] : std::string();
}

int CUI_ControlStyle::GetExtraInt(int index) const {
  int value = 0;
  return ParseIntCell(GetExtra(index).c_str(), &value) ? value : 0;
}
