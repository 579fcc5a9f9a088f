// A small written notation for the music, and the score that collects its notes.
//
// A grid is a line of tokens, one token per step: a pitch ("C4", "F#5", "Bb3", several
// joined by "+" for a chord), "-" to hold the previous token one more step, "." for a
// rest, and "|" for a bar line, which must fall on a whole bar. Chord grids use chord
// names ("D", "Bm", "A7", "Gmaj7", "Em7", "Dsus4", "Bdim", "C/E") in place of pitches.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/audiogen/instruments.h"
#include "tools/audiogen/synth_math.h"

namespace audiogen {

// MIDI number of a pitch name, C4 = 60; -1 for anything else.
int ParsePitch(const std::string& name);

struct Chord {
  int root = 0;                // pitch class 0-11, C = 0
  std::vector<int> intervals;  // semitones above the root, ascending, starting with 0
  int bass = 0;                // pitch class of the lowest note (the root unless a slash names another)
};

// False for a name that is not a chord.
bool ParseChord(const std::string& name, Chord* chord);

struct GridEvent {
  int step = 0;    // first step
  int length = 0;  // steps held
  std::string token;
};

// Splits a grid into events. stepsPerBar > 0 checks the bar lines. False (with a reason)
// for a hold after nothing or a misplaced bar line.
bool ParseGrid(const std::string& text, int stepsPerBar, std::vector<GridEvent>* events, int* totalSteps,
               std::string* error);

// Notes in bars of a fixed number of steps at a fixed tempo. The methods that take text
// abort the program on a grid error: a mistake in a written piece must not slip through.
class Score {
 public:
  Score(double stepsPerMinute, int stepsPerBar, uint64_t seed);

  double StepSeconds() const { return 60.0 / stepsPerMinute_; }
  int StepsPerBar() const { return stepsPerBar_; }
  int Bars() const { return bars_; }
  double Seconds() const { return bars_ * stepsPerBar_ * StepSeconds(); }
  const std::vector<Note>& Notes() const { return notes_; }

  // The harmony from `bar` on, one chord name per step.
  void Chords(int bar, const std::string& grid);
  // The harmony from `bar` on, one word per bar; a word "Em,A" splits its bar evenly.
  void Harmony(int bar, const std::string& text);
  // A line of pitches from `bar` on; `legato` scales each note's held length.
  void Melody(int bar, const std::string& grid, Instrument instrument, double velocity, double pan,
              double legato = 0.95, int transpose = 0);
  // Held chords over the bars, voiced between low and high with the least movement.
  void Pad(int bar, int bars, Instrument instrument, int low, int high, double velocity, double pan);
  // Broken chords: each step of the pattern is a digit (0 the lowest chord note at or
  // above `low`, 1 the next chord note up, ...), digits joined by "+" for a strum, "-"
  // or "."; the pattern repeats.
  void Arpeggio(int bar, int bars, const std::string& pattern, Instrument instrument, int low, double velocity,
                double pan);
  // A bass line from a pattern of R (bass note), 3, 5, 8 (third, fifth, octave above
  // the bass note), "-" and "."; the bass note is placed at or above `low`.
  void Bass(int bar, int bars, const std::string& pattern, int low, double velocity);
  // Drum hits from a pattern of X (accent), x, o (soft), "."; the pattern repeats.
  void Drum(int bar, int bars, const std::string& pattern, Instrument instrument, double midi, double velocity,
            double pan);
  // One note at an exact step, for fills and effects.
  void Hit(int bar, double step, double steps, Instrument instrument, double midi, double velocity, double pan);

 private:
  const Chord& ChordAt(int step) const;
  // Repeats a pattern over the bars and calls `play` with each event's absolute step.
  void ForEachPatternStep(int bar, int bars, const std::string& pattern, const char* tokens,
                          const std::function<void(int, const GridEvent&)>& play) const;
  void Add(double step, double steps, Instrument instrument, double midi, double velocity, double pan,
           double jitterSeconds);
  // Aborts on a grid error; `tokens`, when given, lists the one-character tokens allowed.
  static std::vector<GridEvent> Parse(const std::string& text, int stepsPerBar, int* steps = nullptr,
                                      const char* tokens = nullptr);

  double stepsPerMinute_;
  int stepsPerBar_;
  int bars_ = 0;
  Rng rng_;
  std::vector<Chord> harmony_;  // one per step
  std::vector<Note> notes_;
};

}  // namespace audiogen
