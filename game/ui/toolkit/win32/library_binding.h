// Binding the interface's table of library calls (game/ui/toolkit/library_calls.h) to
// the game library in the program. BindToolkitLibrary is in library_binding.cpp,
// BindFrameServices in frame_services.cpp.
#pragma once

#include "game/ui/toolkit/library_calls.h"

// Fills g_UILibrary with the library's functions. 0.
int BindToolkitLibrary();

// The main frame's services (message boxes, the help viewer, the browser, the native
// edit box). Set by BindToolkitLibrary.
void BindFrameServices(CUI_LibraryCalls& calls);
