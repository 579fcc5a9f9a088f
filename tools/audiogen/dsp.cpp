#include "tools/audiogen/dsp.h"

namespace audiogen {

namespace {
constexpr double kTwoPiOverLn2 = 9.0647202836543876192553658914333;  // 2 pi / ln 2
}

double OnePoleCoef(double hz) { return 1.0 - Exp2(-kTwoPiOverLn2 * hz / kSampleRate); }

void Svf::Set(double hz, double q) {
  const double x = hz / (2.0 * kSampleRate);
  g_ = SinTurns(x) / CosTurns(x);  // tan(pi hz / rate)
  k_ = 1.0 / q;
  a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

void Svf::Run(double x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  low_ = v2;
  band_ = v1;
  high_ = x - k_ * v1 - v2;
}

double Saw::Next(double hz) {
  const double dt = hz / kSampleRate;
  double v = 2.0 * phase_ - 1.0;
  // Subtract the step's aliasing with a two-sample polynomial around each wrap.
  if (phase_ < dt) {
    const double t = phase_ / dt;
    v -= t + t - t * t - 1.0;
  } else if (phase_ > 1.0 - dt) {
    const double t = (phase_ - 1.0) / dt;
    v -= t * t + t + t + 1.0;
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return v;
}

Envelope::Envelope(double attack, double decayHalfLife, double sustain, double releaseHalfLife)
    : attackStep_(attack > 0 ? 1.0 / (attack * kSampleRate) : 1.0),
      decay_(HalfLifeFactor(decayHalfLife)),
      sustain_(sustain),
      release_(HalfLifeFactor(releaseHalfLife)) {}

double Envelope::Next(bool held) {
  if (!held) {
    released_ = true;
    attacking_ = false;
  }
  if (released_) {
    level_ *= release_;
  } else if (attacking_) {
    level_ += attackStep_;
    if (level_ >= 1.0) {
      level_ = 1.0;
      attacking_ = false;
    }
  } else {
    level_ = sustain_ + (level_ - sustain_) * decay_;
  }
  return level_;
}

}  // namespace audiogen
