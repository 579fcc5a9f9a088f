#include "game/ui/toolkit/table_cells.h"

#include "game/model/base/string_utils.h"

bool IsNameCell(const char* text) { return text && *text && IsNumberString(text) == -1; }
bool IsNumberCell(const char* text) { return text && *text && IsNumberString(text) != -1; }
