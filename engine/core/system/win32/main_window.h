// The library's window as Windows sees it: its handle, its procedure and the calls that
// take window handles or message parameters. The rest of the window is in
// engine/core/system/window.h.
//
// GetMainWindow and GetDrawWindow are in main_window_create.cpp, the procedure and
// activation in window_proc.cpp, the dialog and foreground calls in window_services.cpp.
#pragma once

#include <windows.h>

#include "engine/core/system/message_pump.h"
#include "engine/core/system/window.h"

HWND GetMainWindow();
HWND GetDrawWindow();

// Window procedure and activation.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int HandleActivation(WPARAM wParam, int fromActivateApp);
int OnWindowMove(LPARAM lParam);

int SetModelessDialog(HWND dialog);
int ForceForegroundWindow(HWND window, int topmost);
// LocalDateFromFileTime lives with the file listings (file_find_data.h).
