// The window's part in drawing and in making images: while the window is inactive (and
// the game does not run while inactive) the caller waits, pumping messages, until it is
// active again. Nothing waits on a system without the window. Only the main thread may
// wait: work on a loading worker never calls this.
#pragma once

void WaitBeforeDrawing();

// What the wait does: the platform's (pumping the window's messages) unless a test binds
// a wait of its own; null binds the platform's again.
typedef void (*InactiveWait)();
void WaitWhileInactiveOnPlatform();
void SetInactiveWait(InactiveWait wait);
