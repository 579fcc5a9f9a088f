// Binding the interface's table of library calls (game/ui/library_calls.h) to the game
// library in the program.
#pragma once

#include "game/ui/library_calls.h"

// Fills g_UILibrary with the library's functions. 0.
int BindToolkitLibrary();

// The entries whose library functions the program does not have yet (loading image
// files, blank and soft images, presenting): each answers -1 and does nothing. Set by
// BindToolkitLibrary; to go once those parts of the library are there.
void BindPendingLibraryCalls(CUI_LibraryCalls& calls);
