// Typed text and the input method editor (IME) on the library's window: the steps that
// start-up, the window, its procedure and the pump call, and EnableIme for the game.
//
// The library takes over the IME messages of its window so that the system draws no
// composition or candidate windows of its own for it, tracks whether the IME is open,
// and, when the window becomes active again while the IME was open, closes and reopens
// the IME with the composition that was in progress.
//
// Where its functions are:
//   text_input_startup.cpp   the state's start and end, and switching the IME on and off
//   ime_messages.cpp         the IME messages of the window procedure
//   ime_reopen.cpp           the reopening after re-activation, run by the typed-text step
#pragma once

#include <windows.h>

// Start-up step: clears the whole text-input state. 0.
int InitCharBuffer();
// The typed-text step of the per-frame work: runs a pending reopening sequence. 0.
int ProcessTextInput();
// The IME messages of the window procedure (WM_IME_STARTCOMPOSITION, ENDCOMPOSITION,
// COMPOSITION, SETCONTEXT and NOTIFY).
LRESULT StoreImeCandidates(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// At window end: no text entry stays active (and the kept candidate list is released).
int DeleteAllStringEntries();
// 1 once the game has switched the IME on for its window.
int IsImeEnabled();
// On re-activation: when the IME is enabled and open, the next typed-text step closes
// and reopens it with the composition put back. 1 when requested.
int RequestImeReopen();

// Switches the IME on (1) or off (0) for the main window; the same value again does
// nothing. Switching off also drops the candidate list and the composition text. 0.
int EnableIme(int flag);
