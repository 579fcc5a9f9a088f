// Finds the audio frames of an MP3 file: the ID3v2 tag at the front and the ID3v1 "TAG"
// trailer are left out, and the frame headers between them are walked to find where the
// audio starts and ends and how many samples it holds.
#pragma once

#include <cstdint>

#include "engine/core/files/stream_data.h"
#include "engine/media/sound/mp3_frame_header.h"

struct Mp3ScanResult {
  int dataStart;         // stream position of the first frame
  int dataEnd;           // end of the last frame, at most the start of a "TAG" trailer
  int64_t totalSamples;  // samples per channel, summed over the frame headers
  Mp3FrameHeader first;
};

// The ID3v2 tag's length (header, body and, for version 4 with the footer flag, the
// footer) from the first ten bytes of a file; 0 when they are no ID3v2 header.
int64_t Id3v2TagLength(const uint8_t* bytes, int64_t size);

// Walks the stream from its start. 0; -1 when no frame is found, a sync pattern is followed
// by an invalid header or a frame of length 0, or the stream cannot be measured. The
// stream's position is left anywhere.
int ScanMp3Stream(StreamData* stream, Mp3ScanResult* result);
