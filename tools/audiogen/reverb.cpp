#include "tools/audiogen/reverb.h"

namespace audiogen {

namespace {
// Mutually prime delays in samples at 44.1 kHz, spread over 25-37 ms for the combs.
const int kCombDelays[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int kAllPassDelays[4] = {556, 441, 341, 225};
const int kStereoSpread = 23;
}  // namespace

Reverb::Reverb(double feedback, double damping)
    : feedback_(static_cast<float>(feedback)), damp_(static_cast<float>(damping)) {
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k < 8; ++k) combs_[side][k].line.assign(kCombDelays[k] + side * kStereoSpread, 0.0f);
    for (int k = 0; k < 4; ++k) allPasses_[side][k].line.assign(kAllPassDelays[k] + side * kStereoSpread, 0.0f);
  }
}

float Reverb::RunComb(Comb& c, float in, float feedback, float damp) {
  const float out = c.line[c.pos];
  c.store = out * (1.0f - damp) + c.store * damp;
  c.line[c.pos] = in + c.store * feedback;
  if (++c.pos == c.line.size()) c.pos = 0;
  return out;
}

float Reverb::RunAllPass(AllPass& a, float in) {
  const float delayed = a.line[a.pos];
  a.line[a.pos] = in + delayed * 0.5f;
  if (++a.pos == a.line.size()) a.pos = 0;
  return delayed - in;
}

void Reverb::Run(float in, float* left, float* right) {
  float out[2];
  for (int side = 0; side < 2; ++side) {
    float sum = 0;
    for (Comb& c : combs_[side]) sum += RunComb(c, in, feedback_, damp_);
    for (AllPass& a : allPasses_[side]) sum = RunAllPass(a, sum);
    out[side] = sum;
  }
  *left = out[0];
  *right = out[1];
}

}  // namespace audiogen
