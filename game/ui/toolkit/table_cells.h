// Reading the cells of the toolkit's tables. A whole number is read with the model's
// ParseIntCell, as every data table reads its numbers; which rows of the layout tables
// are controls, and how a control's id is written, is the model's rule for them
// (game/model/tables/layout_rows.h), which the tutorial holds its steps to as well.
#pragma once

#include "game/model/base/string_utils.h"

// No window or control of a layout table is larger, or lies further out, than this many
// pixels: beyond it a number is a mistake of the table (and drawing it would tile a
// skin millions of times).
const int kMaxLayoutExtent = 16384;
