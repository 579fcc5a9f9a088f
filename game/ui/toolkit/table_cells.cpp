#include "game/ui/toolkit/table_cells.h"

#include <climits>

#include "game/model/base/string_utils.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ParseIntCell(const char* text, int* value) {
  if (!text) return false;
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  long long number = 0;
  while (*p >= '0' && *p <= '9') {
    number = number * 10 + (*p++ - '0');
    if (number > static_cast<long long>(INT_MAX) + 1) return false;
  }
  while (IsBlank(*p)) ++p;
  if (*p != 0) return false;
  if (negative) number = -number;
  if (number > INT_MAX || number < INT_MIN) return false;
  *value = static_cast<int>(number);
  return true;
}

bool IsNameCell(const char* text) { return text && *text && IsNumberString(text) == -1; }
bool IsNumberCell(const char* text) { return text && *text && IsNumberString(text) != -1; }
