#include "tools/audiogen/instruments.h"

#include <algorithm>

#include "tools/audiogen/dsp.h"
#include "tools/audiogen/synth_math.h"

namespace audiogen {

namespace {

int Samples(double seconds) { return static_cast<int>(seconds * kSampleRate); }

// Holds the output of one note and stops it once its envelope has died away.
struct Voice {
  explicit Voice(const Note& n, double tail) : note(n), held(Samples(n.length)) {
    out.resize(static_cast<size_t>(std::max(1, Samples(n.length + tail))));
  }
  bool Held(size_t i) const { return static_cast<int>(i) < held; }
  // Stores sample i; once the note has died away (`done`) ends it there and answers false.
  bool Put(size_t i, double value, bool done) {
    out[i] = static_cast<float>(value);
    if (!done) return true;
    out.resize(i + 1);
    return false;
  }
  const Note& note;
  int held;
  std::vector<float> out;
};

// A plucked string: a delay line one period long, fed with a burst of filtered noise and
// averaged on every pass so that high partials die first (Karplus-Strong). A first-order
// all-pass adds the fraction of a sample that the period needs to be in tune.
std::vector<float> Pluck(const Note& n, double halfLife, double brightness, double tail) {
  Voice v(n, tail);
  const double period = kSampleRate / NoteHz(n.midi);
  // Averaging the sample written `len` steps ago with the one written after it delays by
  // len - 0.5; the all-pass makes up the rest, between 0.1 and 1.1 samples.
  const int len = std::max(2, static_cast<int>(period + 0.4));
  const double frac = period + 0.5 - len;
  const double ap = (1.0 - frac) / (1.0 + frac);
  std::vector<double> line(static_cast<size_t>(len));
  Rng rng(n.seed * 7919 + 17);
  OnePole colour(brightness * (0.5 + 0.5 * n.velocity));
  double mean = 0;
  for (double& s : line) {
    s = colour.LowPass(rng.Bipolar());
    mean += s;
  }
  mean /= len;
  double peak = 1e-9;
  for (double& s : line) {
    s -= mean;
    peak = std::max(peak, s < 0 ? -s : s);
  }
  for (double& s : line) s /= peak;
  // Each sample passes the loop once per period, so the loss per pass sets the half-life.
  const double heldGain = Exp2(-period / (halfLife * kSampleRate));
  const double freeGain = Exp2(-period / (0.06 * kSampleRate));
  const double freeStep = Exp2(-1.0 / (0.06 * kSampleRate));
  OnePole body(5200);
  size_t idx = 0;
  double apIn = 0, apOut = 0;
  double level = 1;
  for (size_t i = 0; i < v.out.size(); ++i) {
    const size_t next = (idx + 1) % line.size();
    const double s = line[idx];
    const double avg = 0.5 * (s + line[next]);
    const double y = ap * avg + apIn - ap * apOut;
    apIn = avg;
    apOut = y;
    line[idx] = v.Held(i) ? y * heldGain : y * freeGain;
    idx = next;
    if (!v.Held(i)) level *= freeStep;
    if (!v.Put(i, body.LowPass(s) * 0.8 * n.velocity, level < 1e-4)) break;
  }
  return v.out;
}

std::vector<float> Bass(const Note& n) {
  Voice v(n, 0.3);
  const double f = NoteHz(n.midi);
  Sine s1, s2, s3;
  Envelope env(0.004, 0.45, 0.45, 0.05);
  const double bright = HalfLifeFactor(0.12);
  double b = 1;
  Rng rng(n.seed + 3);
  OnePole thump(900);
  for (size_t i = 0; i < v.out.size(); ++i) {
    const double e = env.Next(v.Held(i));
    b *= bright;
    double x = s1.Next(f) + (0.22 + 0.25 * b) * s2.Next(2 * f) + (0.05 + 0.15 * b) * s3.Next(3 * f);
    if (i < 400) x += thump.LowPass(rng.Bipolar()) * 0.6 * (1.0 - i / 400.0);
    if (!v.Put(i, x * e * 0.65 * n.velocity, env.Finished())) break;
  }
  return v.out;
}

std::vector<float> Flute(const Note& n) {
  Voice v(n, 0.5);
  const double f = NoteHz(n.midi);
  Sine s1, s2, s3, vib;
  Envelope env(0.06, 0.6, 0.8, 0.07);
  Rng rng(n.seed + 11);
  Svf breath(f * 2.0 + 1200, 0.9);
  double chiff = 1;
  const double chiffFall = HalfLifeFactor(0.02);
  for (size_t i = 0; i < v.out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double e = env.Next(v.Held(i));
    // Vibrato sets in after the attack and deepens gradually, as a player's does.
    double depth = (t - 0.18) / 0.35;
    depth = depth < 0 ? 0 : (depth > 1 ? 1 : depth);
    const double hz = f * (1.0 + 0.0045 * depth * vib.Next(5.1));
    breath.Run(rng.Bipolar());
    chiff *= chiffFall;
    const double tone = s1.Next(hz) + 0.22 * s2.Next(2 * hz) + 0.06 * s3.Next(3 * hz);
    const double x = tone * e + breath.band() * (0.08 * e + 0.35 * chiff);
    if (!v.Put(i, x * 0.7 * n.velocity, env.Finished())) break;
  }
  return v.out;
}

// Detuned band-limited saws through a low-pass filter; shared by the pad, reed and strings.
std::vector<float> SawEnsemble(const Note& n, const double* detune, int voices, double cutoff, double q, double attack,
                               double decay, double sustain, double release, double gain) {
  Voice v(n, release * 14);
  Saw saws[4] = {Saw(0.0), Saw(0.31), Saw(0.67), Saw(0.13)};
  double hz[4];
  for (int k = 0; k < voices; ++k) hz[k] = NoteHz(n.midi + detune[k]);
  Svf filter(cutoff, q);
  Svf filter2(cutoff, 0.6);
  Envelope env(attack, decay, sustain, release);
  for (size_t i = 0; i < v.out.size(); ++i) {
    double x = 0;
    for (int k = 0; k < voices; ++k) x += saws[k].Next(hz[k]);
    filter.Run(x / voices);
    filter2.Run(filter.low());
    const double e = env.Next(v.Held(i));
    if (!v.Put(i, filter2.low() * e * gain * n.velocity, env.Finished())) break;
  }
  return v.out;
}

std::vector<float> Brass(const Note& n) {
  Voice v(n, 0.6);
  const double f = NoteHz(n.midi);
  Saw a(0.0), b(0.5);
  Sine vib;
  Envelope env(0.035, 0.5, 0.85, 0.03);
  Envelope bloom(0.05, 0.25, 0.35, 0.1);
  Svf filter(f * 2, 0.8);
  double cut = 0;
  for (size_t i = 0; i < v.out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double e = env.Next(v.Held(i));
    const double fe = bloom.Next(v.Held(i));
    if (i % 16 == 0) {
      cut = f * (1.2 + 5.5 * fe * (0.6 + 0.4 * n.velocity));
      if (cut > 9000) cut = 9000;
      filter.Set(cut, 0.8);
    }
    const double depth = t > 0.3 ? 0.003 : 0.0;
    const double hz = f * (1.0 + depth * vib.Next(5.5));
    filter.Run(0.5 * (a.Next(hz) + b.Next(hz * 1.003)));
    if (!v.Put(i, filter.low() * e * 0.9 * n.velocity, env.Finished())) break;
  }
  return v.out;
}

struct Partial {
  double ratio, amp, halfLife;
};

// Sine partials, each decaying at its own rate, plus a short mallet noise.
std::vector<float> Struck(const Note& n, const Partial* partials, int count, double noise, double noiseHz,
                          double release, double tail) {
  Voice v(n, tail);
  const double f = NoteHz(n.midi);
  Sine osc[6];
  double amp[6], fall[6];
  double sum = 0;
  for (int k = 0; k < count; ++k) sum += partials[k].amp;
  for (int k = 0; k < count; ++k) {
    amp[k] = partials[k].amp / sum;
    fall[k] = HalfLifeFactor(partials[k].halfLife);
    if (f * partials[k].ratio > 18000) amp[k] = 0;
  }
  Rng rng(n.seed + 29);
  Svf click(noiseHz, 0.7);
  double clickLevel = noise;
  const double clickFall = HalfLifeFactor(0.004);
  double off = 1;
  const double offFall = HalfLifeFactor(release);
  for (size_t i = 0; i < v.out.size(); ++i) {
    double x = 0;
    for (int k = 0; k < count; ++k) {
      x += amp[k] * osc[k].Next(f * partials[k].ratio);
      amp[k] *= fall[k];
    }
    click.Run(rng.Bipolar());
    x += click.band() * clickLevel;
    clickLevel *= clickFall;
    if (!v.Held(i)) off *= offFall;
    if (!v.Put(i, x * off * n.velocity, off < 1e-4)) break;
  }
  return v.out;
}

std::vector<float> Bell(const Note& n) {
  Voice v(n, 2.5);
  const double f = NoteHz(n.midi);
  Sine mod;
  double index = 1.6;
  double amp = 1;
  const double indexFall = HalfLifeFactor(0.12);
  const double ampFall = HalfLifeFactor(0.45);
  const double offFall = HalfLifeFactor(0.25);
  double off = 1;
  double carPhase = 0;
  for (size_t i = 0; i < v.out.size(); ++i) {
    const double m = mod.Next(f * 3.5);
    carPhase += f / kSampleRate;
    if (carPhase >= 1.0) carPhase -= 1.0;
    const double x = SinTurns(carPhase + index * m * 0.159154943);
    index *= indexFall;
    amp *= ampFall;
    if (!v.Held(i)) off *= offFall;
    const double attack = i < 60 ? i / 60.0 : 1.0;
    if (!v.Put(i, x * amp * off * attack * 0.6 * n.velocity, amp * off < 1e-4)) break;
  }
  return v.out;
}

std::vector<float> Kick(const Note& n) {
  Voice v(n, 0.5);
  Sine body;
  double sweep = 1, amp = 1;
  const double sweepFall = HalfLifeFactor(0.022);
  const double ampFall = HalfLifeFactor(0.085);
  for (size_t i = 0; i < v.out.size(); ++i) {
    const double hz = 48 + 95 * sweep;
    sweep *= sweepFall;
    amp *= ampFall;
    const double attack = i < 40 ? i / 40.0 : 1.0;
    v.out[i] = static_cast<float>(body.Next(hz) * amp * attack * 0.95 * n.velocity);
  }
  return v.out;
}

// Noise through a band or high-pass filter with a fast attack and an exponential decay.
std::vector<float> NoiseHit(const Note& n, double hz, double q, bool highPass, double attack, double halfLife,
                            double length, double gain) {
  Note held = n;
  held.length = length;
  Voice v(held, 0);
  Rng rng(n.seed + 41);
  Svf filter(hz, q);
  double amp = 1;
  const double fall = HalfLifeFactor(halfLife);
  const int attackSamples = std::max(1, Samples(attack));
  for (size_t i = 0; i < v.out.size(); ++i) {
    filter.Run(rng.Bipolar());
    const double x = highPass ? filter.high() : filter.band();
    double e = amp;
    if (static_cast<int>(i) < attackSamples) {
      e = static_cast<double>(i) / attackSamples;
    } else {
      amp *= fall;
    }
    v.out[i] = static_cast<float>(x * e * gain * n.velocity);
  }
  return v.out;
}

// A drum skin: a sine that settles from a higher pitch, and a burst of band-passed noise.
std::vector<float> Skin(const Note& n, double hz, double bend, double toneHalfLife, double noiseHz, double noiseLevel,
                        double noiseHalfLife, double length) {
  Note held = n;
  held.length = length;
  Voice v(held, 0);
  Rng rng(n.seed + 53);
  Sine tone;
  Svf noise(noiseHz, 0.8);
  double t = 1, nz = noiseLevel, pitch = 1;
  const double toneFall = HalfLifeFactor(toneHalfLife);
  const double noiseFall = HalfLifeFactor(noiseHalfLife);
  const double bendFall = HalfLifeFactor(0.015);
  for (size_t i = 0; i < v.out.size(); ++i) {
    noise.Run(rng.Bipolar());
    const double attack = i < 30 ? i / 30.0 : 1.0;
    const double x = tone.Next(hz * (1.0 + bend * pitch)) * t + noise.band() * nz;
    t *= toneFall;
    nz *= noiseFall;
    pitch *= bendFall;
    v.out[i] = static_cast<float>(x * attack * n.velocity);
  }
  return v.out;
}

std::vector<float> Whoosh(const Note& n) {
  Voice v(n, 0.05);
  Rng rng(n.seed + 67);
  Svf filter(5000, 1.2);
  const double total = static_cast<double>(v.out.size());
  for (size_t i = 0; i < v.out.size(); ++i) {
    const double p = i / total;
    if (i % 32 == 0) filter.Set(400 + 5200 * Exp2(-5.0 * p), 1.4);
    filter.Run(rng.Bipolar());
    // Swells in, then fades out towards the end.
    const double e = p < 0.2 ? p / 0.2 : (1.0 - p) / 0.8;
    v.out[i] = static_cast<float>(filter.band() * e * 0.9 * n.velocity);
  }
  return v.out;
}

}  // namespace

// The note as its instrument plays it.
static std::vector<float> Voiced(const Note& n) {
  static const double kPadDetune[3] = {-0.09, 0.0, 0.08};
  static const double kReedDetune[2] = {-0.07, 0.07};
  static const double kStringDetune[3] = {-0.06, 0.0, 0.07};
  static const Partial kMarimba[3] = {{1.0, 1.0, 0.2}, {3.93, 0.2, 0.045}, {9.2, 0.05, 0.015}};
  static const Partial kTimpani[4] = {{1.0, 1.0, 0.6}, {1.5, 0.45, 0.45}, {1.98, 0.3, 0.35}, {2.44, 0.15, 0.25}};
  static const Partial kWood[2] = {{1.0, 1.0, 0.012}, {2.7, 0.4, 0.006}};
  const double f = NoteHz(n.midi);
  switch (n.instrument) {
    case Instrument::kPluck:
      return Pluck(n, 0.55, 3500, 1.2);
    case Instrument::kHarp:
      return Pluck(n, 1.1, 6000, 2.0);
    case Instrument::kBass:
      return Bass(n);
    case Instrument::kFlute:
      return Flute(n);
    case Instrument::kPad:
      return SawEnsemble(n, kPadDetune, 3, std::min(f * 3.0 + 500, 2600.0), 0.7, 0.35, 1.2, 0.8, 0.25, 0.55);
    case Instrument::kReed:
      return SawEnsemble(n, kReedDetune, 2, std::min(f * 5.0 + 600, 4200.0), 1.1, 0.03, 0.6, 0.85, 0.05, 0.55);
    case Instrument::kBrass:
      return Brass(n);
    case Instrument::kStrings:
      return SawEnsemble(n, kStringDetune, 3, std::min(f * 6.0, 5000.0), 0.8, 0.008, 0.09, 0.35, 0.035, 0.8);
    case Instrument::kMarimba:
      return Struck(n, kMarimba, 3, 0.3, 2500, 0.08, 1.0);
    case Instrument::kBell:
      return Bell(n);
    case Instrument::kKick:
      return Kick(n);
    case Instrument::kShaker:
      return NoiseHit(n, 6500, 0.7, true, 0.006, 0.016, 0.12, 0.5);
    case Instrument::kTambourine:
      return NoiseHit(n, 8200, 2.5, false, 0.001, 0.05, 0.35, 0.45);
    case Instrument::kHandDrum:
      return Skin(n, f, 0.35, 0.08, 900, 0.35, 0.015, 0.45);
    case Instrument::kSnare:
      return Skin(n, 190, 0.2, 0.035, 2800, 0.9, 0.06, 0.35);
    case Instrument::kTimpani:
      return Struck(n, kTimpani, 4, 0.4, 700, 0.15, 2.0);
    case Instrument::kWoodBlock:
      return Struck(n, kWood, 2, 0.6, 3000, 0.01, 0.12);
    case Instrument::kWhoosh:
      return Whoosh(n);
  }
  return {};
}

std::vector<float> RenderNote(const Note& n) {
  std::vector<float> out = Voiced(n);
  // Whatever is left of a voice when its buffer ends fades out over 5 ms instead of
  // stopping dead, which would click.
  const size_t fade = std::min(out.size(), static_cast<size_t>(kSampleRate / 200));
  for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  return out;
}

}  // namespace audiogen
