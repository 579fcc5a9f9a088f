// The message pump and the per-frame work of the library, the local date and time, and
// conversions between wide and multi-byte text.
#pragma once

#include <cstddef>

#include "engine/core/files/file_find_data.h"  // LocalDateTime

// Dispatches the waiting window messages in passes of at most five, pauses while the
// window is inactive (unless the game runs while inactive), delivers the activation
// changes that arrived meanwhile and runs the per-frame work. 0, or -1 once the window
// is destroyed or WM_QUIT was seen.
//
// A call made from inside a dispatched message (the IME's open-status handling pumps
// from the window procedure) only dispatches: the outer call still delivers the
// activation changes and runs the per-frame work.
int PumpMessages();
// Called at the top of drawing operations: while the window is inactive and the game
// does not run while inactive, pumps until it is active again (or quit is seen).
void WaitWhileInactive();
// 1 when WaitWhileInactive would wait.
int ShouldWaitWhileInactive();

int GetLocalDateTime(LocalDateTime* out);

// Conversions through the system, text terminated; the system's results (0 on failure).
int WideToMultiByte(int codePage, const wchar_t* text, char* out, int outSize);
int MultiByteToWide(int codePage, const char* text, wchar_t* out, int outSize);
