// MPEG-1 and MPEG-2 audio frame headers (Layers I-III) as the MP3 scan reads them.
#pragma once

#include <cstdint>

struct Mp3FrameHeader {
  int layer;            // 0 Layer I, 1 Layer II, 2 Layer III
  int mpeg2;            // 0 MPEG-1, 1 MPEG-2
  int bitrateIndex;     // 1-14
  int sampleRateIndex;  // 0-2
  int padding;          // 0 or 1
  int channels;         // 1 for mono, else 2
  int sampleRate;       // Hz
  int bitrate;          // kbit/s
  int frameLength;      // bytes, header included
  int samplesPerFrame;
};

// Parses the four header bytes. 0; -2 when the bytes are no frame sync (byte 0 not 0xFF or
// the top four bits of byte 1 not all set: MPEG-2.5 is not taken); -1 for a reserved layer,
// a free-format or forbidden bitrate index, or a reserved sample-rate index.
int ParseMp3FrameHeader(const uint8_t* bytes, Mp3FrameHeader* header);
