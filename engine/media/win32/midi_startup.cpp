// Not built yet: MIDI music. The pump and the window procedure (through the library's
// window hooks) and the end sequence call these; each does nothing until MIDI lands.
#include "engine/media/media_startup.h"

int ProcessMidi() { return 0; }
int StopMidiMusic() { return 0; }
int HandleMidiNotify() { return 0; }
