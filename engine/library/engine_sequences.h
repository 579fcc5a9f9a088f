// The library's start-up and end sequences, without the lock, and the hooks through
// which the core's window reaches graphics, sound, MIDI and movies. The public entry
// points (game_library.h) run the sequences under the lock. Start-up is in
// win32/engine_startup.cpp, the end in win32/engine_shutdown.cpp, the hooks in
// win32/library_hooks.cpp.
#pragma once

int InitializeEngine();
int TerminateEngine();

// Gives the window its hooks (engine/core/system/window_hooks.h) and registers the end
// sequence that a fatal stop runs. Start-up does it first.
void InstallLibraryHooks();
