// The library's three public entry points and the start-up and end sequences behind
// them.
//
// The game makes its settings (title, icon, window mode, screen mode, running while
// inactive), calls EngineStartup once, then ServiceWindowMessages once a frame until it
// returns -1, and EngineShutdown once at exit. All three run under the library lock, on
// the thread that then pumps the window's messages.
#pragma once

// 0, or -1 when start-up failed (the caller then ends without EngineShutdown). 0 at
// once when the library is already started.
int EngineStartup();
// 0. Does nothing when the library is not started; otherwise runs the end sequence and
// closes the library lock.
int EngineShutdown();
// The frame's message pump: 0 to go on, -1 once the window is destroyed or WM_QUIT was
// seen.
int ServiceWindowMessages();

// The sequences themselves, without the lock.
int InitializeEngine();
int TerminateEngine();

// The system report written to the log at start-up; also fills the Windows version
// code, the processor count and the MMX flag.
int LogSystemInformation();

// COM on the calling thread. -1 when already started (not started) or when it fails.
int InitializeCom();
int TerminateCom();
