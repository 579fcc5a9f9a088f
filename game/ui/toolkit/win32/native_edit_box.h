// The program's one native edit box: an EDIT window in a modeless dialog of its own,
// shown over the edit control being edited (game/ui/toolkit/edit.h). The dialog's messages go
// through the library's message pump, which gives Enter to the dialog as IDOK.
#pragma once

#include <windows.h>

// Creates the hidden dialog and its EDIT child, switches the input method on for the
// game window and installs the box for the edit controls. Once for the program. 0, or -1
// when the dialog cannot be made.
int CreateNativeEditBox(HINSTANCE instance);
// Ends any edit, uninstalls the box and destroys its windows. 0.
int DestroyNativeEditBox();

// Enter (IDOK) ends the active edit; a change of the text (EN_CHANGE) is told to the
// active edit. Handles nothing else.
INT_PTR CALLBACK NativeEditDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Whether the point (the game window's client area) lies on the shown box, edges
// included.
int IsPointOnNativeEditBox(int x, int y);

// The dialog and its EDIT window, null before creation.
HWND GetNativeEditDialog();
HWND GetNativeEditWindow();
