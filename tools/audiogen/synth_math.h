// Arithmetic for the synthesiser that gives the same bits on every machine: only +, -, *, /
// and comparisons, which IEEE 754 rounds exactly, so no result depends on a C library's
// sin, exp or pow. Phases are in turns (1.0 = one full cycle).
#pragma once

#include <cstdint>

namespace audiogen {

constexpr int kSampleRate = 44100;

// sin(2 pi x), absolute error below 1e-9 for any finite x.
double SinTurns(double x);
// cos(2 pi x).
double CosTurns(double x);
// 2 to the power x, relative error below 1e-12 for |x| < 60.
double Exp2(double x);
// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz), fractional numbers detune.
double NoteHz(double midi);
// Per-sample factor that halves a value every `seconds`.
double HalfLifeFactor(double seconds);
// Decibels to a linear factor.
double DbToGain(double db);

// A seeded xorshift generator: the only source of noise, so every render is repeatable.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  // Uniform in [-1, 1).
  double Bipolar() { return static_cast<double>(Next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  uint64_t state_;
};

}  // namespace audiogen
