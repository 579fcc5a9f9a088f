#include "tools/audiogen/synth_math.h"

namespace audiogen {

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

// Odd Taylor series of sin on [-pi/2, pi/2]; the terms up to y^17 keep the error below 1e-12.
double SinKernel(double y) {
  const double y2 = y * y;
  double term = y;
  double sum = y;
  for (int k = 1; k <= 8; ++k) {
    term = -term * y2 / static_cast<double>((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

// Largest integer not above x, for |x| below 2^52.
double Floor(double x) {
  const double t = static_cast<double>(static_cast<int64_t>(x));
  return t > x ? t - 1.0 : t;
}

}  // namespace

double SinTurns(double x) {
  double f = x - Floor(x);  // [0, 1)
  // Fold onto [-1/4, 1/4] where the series converges quickly.
  if (f > 0.75) {
    f -= 1.0;
  } else if (f > 0.25) {
    f = 0.5 - f;
  }
  return SinKernel(f * kTwoPi);
}

double CosTurns(double x) { return SinTurns(x + 0.25); }

double Exp2(double x) {
  const double whole = Floor(x);
  // 2^f = e^(f ln 2) for f in [0, 1): a series of about 20 terms reaches double precision.
  const double t = (x - whole) * 0.69314718055994530941723212145818;
  double term = 1.0;
  double sum = 1.0;
  for (int k = 1; k <= 20; ++k) {
    term = term * t / static_cast<double>(k);
    sum += term;
  }
  int64_t n = static_cast<int64_t>(whole);
  for (; n > 0; --n) sum *= 2.0;
  for (; n < 0; ++n) sum *= 0.5;
  return sum;
}

double NoteHz(double midi) { return 440.0 * Exp2((midi - 69.0) / 12.0); }

double HalfLifeFactor(double seconds) { return Exp2(-1.0 / (seconds * kSampleRate)); }

double DbToGain(double db) {
  // 10^(db/20) = 2^(db * log2(10) / 20).
  return Exp2(db * 0.16609640474436811739351597147447);
}

}  // namespace audiogen
