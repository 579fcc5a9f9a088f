// The synthesiser's instruments. Each renders one note into a mono signal that starts at
// the note's onset; the caller places and pans it. Everything is computed with the exact
// arithmetic of synth_math.h, and every noise source is seeded from the note, so a note
// always sounds the same.
#pragma once

#include <cstdint>
#include <vector>

namespace audiogen {

enum class Instrument {
  kPluck,       // nylon-string guitar: Karplus-Strong string
  kHarp,        // brighter, longer-ringing string for arpeggios
  kBass,        // round fingered bass
  kFlute,       // breathy lead with delayed vibrato
  kPad,         // soft string pad: detuned saws through a low-pass filter
  kReed,        // accordion-like reed with a slight tremolo
  kBrass,       // saw lead whose filter opens on the attack
  kStrings,     // short bowed strings for ostinatos
  kMarimba,     // wooden bar
  kBell,        // small FM bell
  kKick,        // soft bass drum
  kShaker,      // high noise grain
  kTambourine,  // jingles
  kHandDrum,    // frame drum
  kSnare,       // snare drum
  kTimpani,     // tuned kettle drum
  kWoodBlock,   // dry click
  kWhoosh,      // falling filtered noise
};

struct Note {
  double start = 0;   // seconds
  double length = 0;  // seconds the key is held; the release rings on after it
  double midi = 60;   // pitch as a MIDI note number (drums read it as a tuning)
  double velocity = 1;
  double pan = 0;  // -1 left to 1 right
  Instrument instrument = Instrument::kPluck;
  uint64_t seed = 0;  // varies the noise of plucks and drums from note to note
};

// The mono signal of one note, peak level about `velocity`.
std::vector<float> RenderNote(const Note& note);

}  // namespace audiogen
