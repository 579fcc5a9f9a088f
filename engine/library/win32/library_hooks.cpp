// The window's hooks: each window event is handed to the module it concerns, and the
// media steps run in a fixed order (movies, sounds, software sound players).
#include "engine/core/base/engine_status.h"
#include "engine/core/system/window_hooks.h"
#include "engine/graphics/graphics_startup.h"
#include "engine/graphics/screen_mode.h"
#include "engine/graphics/window_graphics.h"
#include "engine/library/engine_sequences.h"
#include "engine/media/media_startup.h"

namespace {

int ResumeMedia() {
  PlayAllMovies();
  SuspendSounds(0);
  SuspendSoftSoundPlayers(0);
  return 0;
}

int PauseMedia() {
  PauseAllMovies();
  SuspendSounds(1);
  SuspendSoftSoundPlayers(1);
  return 0;
}

int FollowDisplayChange() {
  CheckMovieSystem();
  PlayAllMovies();
  return 0;
}

int RefillSound() {
  RefillAllStreamSounds();
  FeedAllSoftSoundPlayers();
  return 0;
}

}  // namespace

void InstallLibraryHooks() {
  WindowHooks hooks = {};
  hooks.activateDevice = RestoreDeviceOnActivation;
  hooks.deactivateDevice = ReleaseDeviceOnDeactivation;
  hooks.resumeMedia = ResumeMedia;
  hooks.pauseMedia = PauseMedia;
  hooks.isBackScreenShown = IsBackScreenShown;
  hooks.redrawFromBackScreen = RedrawFromBackScreen;
  hooks.displayChanged = FollowDisplayChange;
  hooks.windowMoved = RefreshMaskAfterWindowMove;
  hooks.midiNotify = HandleMidiNotify;
  hooks.refillSound = RefillSound;
  hooks.processMidi = ProcessMidi;
  hooks.isScreenFlipInProgress = IsScreenFlipInProgress;
  hooks.isSoftwareRendering = IsSoftwareRendering;
  hooks.reapplyDialogBoxMode = ReapplyDialogBoxMode;
  hooks.hasDisplayMode = HasDisplayModeOfSize;
  hooks.reapplyScreenMode = ReapplyScreenMode;
  SetWindowHooks(&hooks);
  SetEndSequence(TerminateEngine);
}
