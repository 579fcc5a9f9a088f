// Walks the frame headers of an MPEG audio file, to check that an encoded effect is a
// well-formed stream of the expected kind and length without decoding it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiogen {

struct Mp3Summary {
  int frames = 0;
  int version = 0;  // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
  int layer = 0;
  int sampleRate = 0;
  int channels = 0;
  long samplesPerChannel = 0;  // frames x samples per frame, encoder delay and padding included
};

// False (with a reason) unless the bytes, after an optional ID3v2 tag, are whole frames of
// one version, layer, rate and channel count, each header's length leading to the next.
bool WalkMp3Frames(const std::vector<uint8_t>& bytes, Mp3Summary* summary, std::string* error);

}  // namespace audiogen
