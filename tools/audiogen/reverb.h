// A stereo room: eight damped feedback combs in parallel and four all-passes in series
// per side, the right side's delays a little longer than the left's so the two decorrelate.
#pragma once

#include <cstddef>
#include <vector>

namespace audiogen {

class Reverb {
 public:
  // feedback 0.7-0.9 sets the length of the tail; damping 0-1 darkens it.
  Reverb(double feedback, double damping);
  // One input sample (mono send) to a stereo pair.
  void Run(float in, float* left, float* right);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  static float RunComb(Comb& c, float in, float feedback, float damp);
  static float RunAllPass(AllPass& a, float in);

  float feedback_;
  float damp_;
  Comb combs_[2][8];
  AllPass allPasses_[2][4];
};

}  // namespace audiogen
