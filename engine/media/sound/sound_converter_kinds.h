// The decoders behind the sound converter, one set of functions per kind. Each open fails
// quietly (no log line), releasing what it made, so that the next decoder can be tried;
// each block read returns the PCM bytes it put into the converter's block, 0 at the end
// of the data (a read error counts as the end).
//
// Each kind is in its own file: sound_converter_wave.cpp, sound_converter_acm.cpp,
// sound_converter_vorbis.cpp and sound_converter_memory.cpp (DirectShow's below). The two helpers at the end
// are in sound_converter.cpp.
#pragma once

#include "engine/media/sound/sound_converter.h"

int OpenWaveConverter(SoundConverter* converter);
int ReadWaveBlock(SoundConverter* converter);
int SeekWaveConverter(SoundConverter* converter, int64_t sample);
void CloseWaveConverter(SoundConverter* converter);
int64_t GetWaveConverterSize(const SoundConverter* converter);

int OpenAcmWaveConverter(SoundConverter* converter);
int OpenMp3AcmConverter(SoundConverter* converter);
int ReadAcmBlock(SoundConverter* converter);
int SeekAcmConverter(SoundConverter* converter, int64_t sample);
void CloseAcmConverter(SoundConverter* converter);
int64_t GetAcmConverterSize(const SoundConverter* converter);

int OpenOggVorbisConverter(SoundConverter* converter);
int ReadOggVorbisBlock(SoundConverter* converter);
int SeekOggVorbisConverter(SoundConverter* converter, int64_t sample);
void CloseOggVorbisConverter(SoundConverter* converter);
int64_t GetOggVorbisPcmSize(const SoundConverter* converter);

// MP3 decoded whole by a DirectShow graph into PCM in memory (kind 3); it logs why it
// fails. Windows only: in the native tree there is no DirectShow and it refuses quietly.
// In sound/win32/sound_converter_directshow.cpp and its posix/ counterpart.
int OpenDirectShowMp3Converter(SoundConverter* converter);

int ReadPcmMemoryBlock(SoundConverter* converter);
int SeekPcmMemoryConverter(SoundConverter* converter, int64_t sample);
void ClosePcmMemoryConverter(SoundConverter* converter);

// The output byte offset of a sample, clamped to what an int holds.
int SampleToOutputBytes(const SoundConverter* converter, int64_t sample);
// Empties the block after a seek.
void EmptyConverterBlock(SoundConverter* converter);
