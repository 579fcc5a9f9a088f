// Not built yet: MIDI music. The pump, the window procedure and the end sequence call
// these; each does nothing until MIDI lands.
#include "engine/media/media_startup.h"

int ProcessMidi() { return 0; }
int StopMidiMusic() { return 0; }
int HandleMidiNotify() { return 0; }
