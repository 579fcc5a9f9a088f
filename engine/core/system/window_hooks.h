// The window's way up to the modules above the core. The window procedure, the pump and
// the window services are the core's; what they set off in graphics, sound, MIDI and
// movies goes through this one table, which the library installs at start-up. Every
// hook may be null: the step is then skipped (a query reads 0), as in a program of the
// core alone. Hooks run on the main thread, from inside the window's message handling.
#pragma once

struct WindowHooks {
  // Activation, in this order: the device, then the media.
  // The window became active: a lost or scene-holding device is brought back.
  int (*activateDevice)(int windowed);
  // The window became inactive. 1 when a full-screen device is still held through
  // DirectDraw: the media then pause whatever the run-while-inactive setting, and the
  // input devices are left as they are.
  int (*deactivateDevice)(int windowed);
  int (*resumeMedia)();
  int (*pauseMedia)();

  // The window's picture.
  // 1 when the window shows the back screen (it is the render target), so that a
  // repaint can be served from it.
  int (*isBackScreenShown)();
  // Puts the back screen into the window again, keeping it; noVSyncWait presents without
  // waiting for the vertical blank.
  int (*redrawFromBackScreen)(int noVSyncWait);
  // The display changed to a mode the library can follow.
  int (*displayChanged)();
  // The window moved (windowed mode).
  int (*windowMoved)();

  // Messages and the frame.
  int (*midiNotify)();
  // Stream and software sound refills (the pump does them on a single processor, where
  // no sound thread would get to run).
  int (*refillSound)();
  int (*processMidi)();
  int (*isScreenFlipInProgress)();
  int (*isSoftwareRendering)();
  // Full screen: the dialog-box mode is applied again every frame.
  int (*reapplyDialogBoxMode)();

  // Window-mode changes.
  int (*hasDisplayMode)(int width, int height);
  // After a change between windowed and full screen: the screen mode is set again.
  int (*reapplyScreenMode)();
};

// Copies the table; null removes every hook.
void SetWindowHooks(const WindowHooks* hooks);
const WindowHooks& GetWindowHooks();

// The hook's result, or 0 when it is not installed.
template <typename... Args>
int CallWindowHook(int (*hook)(Args...), Args... args) {
  return hook != nullptr ? hook(args...) : 0;
}
