// The window's part in drawing: while the window is inactive (and the game does not run
// while inactive) drawing waits, pumping messages, until it is active again. Nothing
// waits on a system without the window.
#pragma once

void WaitBeforeDrawing();
