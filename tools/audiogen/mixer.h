// Mixes the notes of a piece into 16-bit PCM: places and pans every note, sends part of it
// to a room reverb and sets the level. A looped piece wraps what rings past its end back
// onto its start and runs its reverb twice around, so the last sample flows into the first
// exactly as if the piece had been playing for a while.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/audiogen/instruments.h"

namespace audiogen {

struct MixSettings {
  bool loop = false;
  double seconds = 0;  // length of the result; a one-shot is cut (with a short fade) there
  int channels = 2;    // 1 or 2
  double reverbFeedback = 0.84;
  double reverbDamping = 0.3;
  double reverbWet = 1.0;    // scales every instrument's own send level
  double brightness = 0.8;   // how much of the signal above about 3.5 kHz is added again
  double targetRmsDb = -18;  // loudness of the whole piece
  double peakLimit = 0.8;    // the loudest sample never goes above this fraction of full scale
};

// Interleaved samples, `channels` per frame.
std::vector<int16_t> Mix(const std::vector<Note>& notes, const MixSettings& settings);

// FNV-1a over the little-endian bytes of the samples.
uint64_t HashPcm(const std::vector<int16_t>& pcm);

}  // namespace audiogen
