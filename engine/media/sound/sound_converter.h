// Turns a sound file read through a StreamData into PCM: RIFF WAVE with PCM or 32-bit float
// samples, WAVE of any other format and MP3 through the Audio Compression Manager, Ogg
// Vorbis through vorbisfile, MP3 the ACM refuses through DirectShow, and PCM already in
// memory. The converter delivers PCM in
// blocks, seeks by sample, reports the whole sound's PCM size and converts a whole sound
// into one block. It is owned by its user, who embeds it by value.
#pragma once

#include <cstdint>

#include "engine/core/files/stream_data.h"
#include "engine/media/sound/sound_format.h"

// Decoder kinds.
enum SoundConverterKind {
  kConverterWave = 0,         // WAVE PCM or float
  kConverterAcm = 1,          // compressed WAVE or MP3 through the ACM
  kConverterOggVorbis = 2,    //
  kConverterPcmInMemory = 3,  // PCM another decoder made whole
};

// Exclusion flags: a set bit skips that decoder.
const int kExcludeWave = 1;
const int kExcludeAcmWave = 2;
const int kExcludeOggVorbis = 4;
const int kExcludeMp3Acm = 8;
const int kExcludeMp3DirectShow = 16;

// Conversion steps hand the ACM this many source bytes, or one block when a format's
// blocks are larger.
const int kAcmStepBytes = 2048;
const int kOggVorbisBlockSize = 4096;
// Seeks that land this close to the current output position change nothing.
const int kSeekToleranceBytes = 15;

struct WaveDecoderState {
  uint8_t* floatBuffer;   // null for PCM sources
  int floatBufferSize;    // one second of source bytes
  uint8_t* sourceFormat;  // the whole "fmt " chunk (at least 18 bytes)
};

struct AcmDecoderState {
  uint8_t* sourceFormat;  // the "fmt " chunk, or the MPEG Layer-3 format built for MP3
  void* stream;           // the conversion stream in use
  void* spareStream;      // one at its start, for seeking backwards
  uint8_t* sourceData;    // the whole source data
  int sourceSize;
  int sourcePosition;
  int64_t totalSamples;  // MP3: summed from the frame headers; -1 for WAVE
  int stepBytes;         // source bytes per conversion step
  uint8_t* spareOutput;  // one block
};

struct OggVorbisDecoderState {
  int opened;
  void* file;  // the vorbisfile decoder (an OggVorbis_File)
  int bytesPerSample;
};

struct PcmMemoryState {
  uint8_t* pcm;  // owned
  int size;
  int position;
};

struct SoundConverter {
  int initialised;
  int endOfData;  // 1 once a read found no more data; a seek that moves clears it
  int kind;
  StreamData stream;  // the caller's stream, copied
  int formatChunkPosition;
  int formatChunkSize;
  int dataStart;
  int dataSize;              // source bytes (WAVE, MP3); for Ogg Vorbis the total PCM bytes
  SoundFormat outputFormat;  // always PCM
  WaveDecoderState wave;
  AcmDecoderState acm;
  OggVorbisDecoderState vorbis;
  PcmMemoryState memory;
  uint8_t* block;  // one block of converted PCM
  int blockSize;
  int blockBytesLeft;
  int blockReadOffset;
  int outputPosition;     // PCM bytes handed out since the start, or since a seek's target
  int oggBytesPerSample;  // 2: 16-bit signed output; 1: 8-bit unsigned
  int oggVariant;
};

// Tries the decoders in the order WAVE, ACM WAVE, Ogg Vorbis, MP3 through the ACM, MP3
// through DirectShow (Windows only), skipping those whose exclusion bit is set. The stream
// is copied; the caller keeps owning it. 0, or -1 when no decoder takes the data or the
// block buffer cannot be allocated.
int OpenSoundConverter(SoundConverter* converter, const StreamData* stream, int exclusionFlags, int oggBytesPerSample,
                       int oggVariant);
// Makes a converter of kind 3 over a PCM block, which it then owns. 0, or -1 (the block is
// freed) when the format is not PCM or the block buffer cannot be allocated.
int OpenPcmMemoryConverter(SoundConverter* converter, const SoundFormat& format, uint8_t* pcm, int size);
// 0; -1 when not open.
int CloseSoundConverter(SoundConverter* converter);
// Bytes delivered: fewer at the end of the data, 0 once the end was reached; -1 when not
// open.
int ReadSoundConverter(SoundConverter* converter, void* buffer, int bytes);
// 0, or the decoder's failure (-1). A target within kSeekToleranceBytes of the output
// position changes nothing, not even the end-of-data flag.
int SeekSoundConverter(SoundConverter* converter, int64_t sample);
// The total PCM bytes of the whole sound (an estimate where the decoder only knows one).
int64_t GetSoundConverterSize(const SoundConverter* converter);
int GetSoundConverterFormat(const SoundConverter* converter, SoundFormat* format);
// Converts the whole sound from its start into one MemAlloc block that the caller owns.
// 0, or -1 when the block cannot be allocated.
int ConvertSoundToMemory(SoundConverter* converter, SoundFormat* format, uint8_t** pcm, int* size);
