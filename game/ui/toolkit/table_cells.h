// Reading the cells of the toolkit's tables. A whole number is read with the model's
// ParseIntCell, as every data table reads its numbers.
#pragma once

#include "game/model/base/string_utils.h"

// No window or control of a layout table is larger, or lies further out, than this many
// pixels: beyond it a number is a mistake of the table (and drawing it would tile a
// skin millions of times).
const int kMaxLayoutExtent = 16384;

// A cell that opens a record (a layout, a group): not empty and no number, so "-1" is a
// name. A cell that is a number: digits with at most one inner point.
bool IsNameCell(const char* text);
bool IsNumberCell(const char* text);
