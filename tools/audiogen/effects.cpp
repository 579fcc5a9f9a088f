// The five sound effects: 1 a selection, 2 a refusal, 3 something built, 4 something
// removed, 5 a scenario result. Short, dry enough to stay crisp, and in one key (C) so
// that they sit well over any of the music.
#include "tools/audiogen/pieces.h"

namespace audiogen {

namespace {

using I = Instrument;

Note At(double start, double length, I instrument, double midi, double velocity, uint64_t seed) {
  Note n;
  n.start = start;
  n.length = length;
  n.midi = midi;
  n.velocity = velocity;
  n.instrument = instrument;
  n.seed = seed;
  return n;
}

}  // namespace

std::vector<Note> ComposeEffect(int number, double* seconds) {
  std::vector<Note> notes;
  switch (number) {
    case 1:  // a light wooden tick with a bright marimba ping
      notes.push_back(At(0.0, 0.03, I::kWoodBlock, 96, 0.5, 1));
      notes.push_back(At(0.0, 0.08, I::kMarimba, 88, 0.8, 2));
      notes.push_back(At(0.035, 0.08, I::kMarimba, 95, 0.45, 3));
      *seconds = 0.3;
      break;
    case 2:  // two low, buzzing brass blips falling a tritone: "no"
      notes.push_back(At(0.0, 0.07, I::kBrass, 50, 0.9, 4));
      notes.push_back(At(0.0, 0.07, I::kBrass, 56, 0.6, 5));
      notes.push_back(At(0.15, 0.14, I::kBrass, 44, 0.9, 6));
      notes.push_back(At(0.15, 0.14, I::kBrass, 50, 0.6, 7));
      *seconds = 0.5;
      break;
    case 3:  // two hammer knocks, then a rising chime
      notes.push_back(At(0.0, 0.05, I::kWoodBlock, 79, 0.9, 9));
      notes.push_back(At(0.0, 0.05, I::kHandDrum, 55, 0.6, 10));
      notes.push_back(At(0.1, 0.05, I::kWoodBlock, 81, 0.9, 11));
      notes.push_back(At(0.1, 0.05, I::kHandDrum, 57, 0.6, 12));
      notes.push_back(At(0.2, 0.3, I::kBell, 84, 0.55, 13));
      notes.push_back(At(0.26, 0.3, I::kBell, 88, 0.55, 14));
      notes.push_back(At(0.32, 0.4, I::kBell, 91, 0.6, 15));
      notes.push_back(At(0.2, 0.4, I::kMarimba, 72, 0.5, 16));
      *seconds = 1.0;
      break;
    case 4:  // a falling rush of air and two falling marimba notes
      notes.push_back(At(0.0, 0.32, I::kWhoosh, 60, 0.8, 17));
      notes.push_back(At(0.02, 0.08, I::kMarimba, 79, 0.6, 18));
      notes.push_back(At(0.12, 0.12, I::kMarimba, 72, 0.6, 19));
      notes.push_back(At(0.2, 0.05, I::kWoodBlock, 67, 0.45, 20));
      *seconds = 0.6;
      break;
    case 5: {                 // a short brass fanfare over timpani, crowned by bells
      const double t = 0.14;  // a triplet eighth at the fanfare's tempo
      for (int k = 0; k < 3; ++k) {
        notes.push_back(At(k * t, t * 0.8, I::kBrass, 67, 0.75, 21 + k));
        notes.push_back(At(k * t, t * 0.8, I::kBrass, 64, 0.5, 24 + k));
      }
      const double hit = 3 * t;
      const int chord[4] = {60, 64, 67, 72};
      for (int k = 0; k < 4; ++k) notes.push_back(At(hit, 1.5, I::kBrass, chord[k], 0.7, 30 + k));
      notes.push_back(At(hit, 1.6, I::kStrings, 48, 0.5, 34));
      notes.push_back(At(hit, 1.6, I::kPad, 55, 0.4, 35));
      for (int k = 0; k < 10; ++k) notes.push_back(At(hit + k * 0.07, 0.1, I::kTimpani, 36, 0.3 + 0.04 * k, 40 + k));
      notes.push_back(At(hit + 0.72, 0.5, I::kTimpani, 36, 0.9, 50));
      const int bells[4] = {84, 88, 91, 96};
      for (int k = 0; k < 4; ++k) notes.push_back(At(hit + 0.25 + k * 0.09, 0.8, I::kBell, bells[k], 0.45, 60 + k));
      *seconds = 3.0;
      break;
    }
    default:
      *seconds = 0;
      break;
  }
  return notes;
}

}  // namespace audiogen
