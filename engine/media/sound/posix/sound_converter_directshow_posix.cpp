// The native tree has no DirectShow: MP3 that the ACM refuses finds no decoder.
#include "engine/media/sound/sound_converter_kinds.h"

int OpenDirectShowMp3Converter(SoundConverter*) { return -1; }
