// Reading whole numbers from the cells of the toolkit's tables.
#pragma once

// A cell that holds a decimal integer (blanks around it and a leading sign allowed) that
// fits an int: true and the value. Anything else, an empty or missing cell included, is
// false and leaves the value alone.
bool ParseIntCell(const char* text, int* value);
