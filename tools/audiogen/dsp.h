// Small signal-processing parts shared by the instruments and the mixer: oscillators,
// filters and envelopes, all on the exact arithmetic of synth_math.h.
#pragma once

#include "tools/audiogen/synth_math.h"

namespace audiogen {

// Coefficient of a one-pole low-pass with the given corner frequency.
double OnePoleCoef(double hz);

// One-pole low-pass: y += a (x - y).
class OnePole {
 public:
  explicit OnePole(double hz = 1000) : a_(OnePoleCoef(hz)) {}
  void SetHz(double hz) { a_ = OnePoleCoef(hz); }
  double LowPass(double x) { return y_ += a_ * (x - y_); }
  double HighPass(double x) { return x - LowPass(x); }

 private:
  double a_;
  double y_ = 0;
};

// State-variable filter in trapezoidal form: stable at any corner frequency below Nyquist.
class Svf {
 public:
  Svf(double hz, double q) { Set(hz, q); }
  void Set(double hz, double q);
  // Runs one sample; the three outputs are then available.
  void Run(double x);
  double low() const { return low_; }
  double band() const { return band_; }
  double high() const { return high_; }

 private:
  double g_ = 0, k_ = 0, a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
  double low_ = 0, band_ = 0, high_ = 0;
};

// Band-limited sawtooth (polyBLEP), output in [-1, 1].
class Saw {
 public:
  explicit Saw(double phase = 0) : phase_(phase) {}
  double Next(double hz);

 private:
  double phase_;
};

// Sine oscillator with a running phase in turns.
class Sine {
 public:
  explicit Sine(double phase = 0) : phase_(phase) {}
  double Next(double hz) {
    const double v = SinTurns(phase_);
    phase_ += hz / kSampleRate;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return v;
  }

 private:
  double phase_;
};

// Attack (linear), decay towards the sustain level, release after the key is let go; the
// decay and release are exponential with the given half-lives.
class Envelope {
 public:
  Envelope(double attack, double decayHalfLife, double sustain, double releaseHalfLife);
  // Level for the next sample; `held` is false once the key is released.
  double Next(bool held);
  // True once the release has fallen below -60 dB.
  bool Finished() const { return released_ && level_ < 1e-3; }

 private:
  double attackStep_;
  double decay_;
  double sustain_;
  double release_;
  double level_ = 0;
  bool attacking_ = true;
  bool released_ = false;
};

}  // namespace audiogen
