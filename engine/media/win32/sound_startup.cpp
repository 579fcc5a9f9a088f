// Not built yet: sound and sound conversion. The library's start-up, shut-down,
// per-frame and activation steps call these; each does nothing until sound lands.
#include "engine/media/media_startup.h"

int LoadAcmFunctions() { return 0; }
int FreeAcmFunctions() { return 0; }
int InitSound() { return 0; }
int TerminateSound() { return 0; }
int RefillAllStreamSounds() { return 0; }
int FeedAllSoftSoundPlayers() { return 0; }
int SuspendSounds(int) { return 0; }
int SuspendSoftSoundPlayers(int) { return 0; }
