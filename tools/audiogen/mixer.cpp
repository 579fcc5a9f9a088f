#include "tools/audiogen/mixer.h"

#include <algorithm>
#include <cmath>

#include "tools/audiogen/dsp.h"
#include "tools/audiogen/reverb.h"
#include "tools/audiogen/synth_math.h"

namespace audiogen {

namespace {

// How much of each instrument goes to the room: drums and bass stay dry and close.
double ReverbSend(Instrument instrument) {
  switch (instrument) {
    case Instrument::kPad:
    case Instrument::kBell:
      return 0.5;
    case Instrument::kFlute:
    case Instrument::kHarp:
      return 0.42;
    case Instrument::kPluck:
    case Instrument::kMarimba:
    case Instrument::kBrass:
    case Instrument::kStrings:
    case Instrument::kReed:
    case Instrument::kTimpani:
    case Instrument::kWhoosh:
      return 0.3;
    case Instrument::kTambourine:
    case Instrument::kSnare:
      return 0.2;
    case Instrument::kShaker:
    case Instrument::kHandDrum:
    case Instrument::kWoodBlock:
      return 0.12;
    case Instrument::kBass:
    case Instrument::kKick:
      return 0.05;
  }
  return 0;
}

struct Bus {
  explicit Bus(size_t frames) : left(frames), right(frames), send(frames) {}
  std::vector<float> left, right, send;
};

int16_t ToSample(double x) {
  const double scaled = x * 32767.0;
  long v = scaled >= 0 ? static_cast<long>(scaled + 0.5) : -static_cast<long>(-scaled + 0.5);
  v = std::clamp(v, -32767L, 32767L);
  return static_cast<int16_t>(v);
}

}  // namespace

std::vector<int16_t> Mix(const std::vector<Note>& notes, const MixSettings& settings) {
  const size_t frames = static_cast<size_t>(settings.seconds * kSampleRate + 0.5);
  Bus bus(frames);
  for (const Note& note : notes) {
    const std::vector<float> voice = RenderNote(note);
    // Constant-power panning: a quarter turn of sine and cosine across the field.
    const double angle = (note.pan + 1.0) * 0.125;
    const float gl = static_cast<float>(CosTurns(angle));
    const float gr = static_cast<float>(SinTurns(angle));
    const float send = static_cast<float>(ReverbSend(note.instrument) * settings.reverbWet);
    long first = static_cast<long>(note.start * kSampleRate + 0.5);
    if (settings.loop) {
      first %= static_cast<long>(frames);
      if (first < 0) first += static_cast<long>(frames);
    }
    for (size_t i = 0; i < voice.size(); ++i) {
      long at = first + static_cast<long>(i);
      if (settings.loop) {
        at %= static_cast<long>(frames);
      } else if (at < 0 || at >= static_cast<long>(frames)) {
        continue;
      }
      const float s = voice[i];
      bus.left[at] += s * gl;
      bus.right[at] += s * gr;
      bus.send[at] += s * send;
    }
  }

  // The room, and a high-pass below hearing that keeps the mix centred on zero. A loop
  // runs them once around first, so that the second pass starts in the state the end
  // of the piece leaves them in.
  Reverb room(settings.reverbFeedback, settings.reverbDamping);
  OnePole dcLeft(12), dcRight(12);
  // A gentle lift of the top octaves, so that plucks and shakers sound crisp, not muffled.
  OnePole airLeft(3500), airRight(3500);
  const double air = settings.brightness;
  std::vector<float> outLeft(frames), outRight(frames);
  const int passes = settings.loop ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < frames; ++i) {
      float wetL = 0, wetR = 0;
      room.Run(bus.send[i] * 0.015f, &wetL, &wetR);
      const double left = dcLeft.HighPass(bus.left[i] + wetL);
      const double right = dcRight.HighPass(bus.right[i] + wetR);
      outLeft[i] = static_cast<float>(left + air * airLeft.HighPass(left));
      outRight[i] = static_cast<float>(right + air * airRight.HighPass(right));
    }
  }
  if (!settings.loop) {
    const size_t fade = std::min(frames, static_cast<size_t>(kSampleRate / 50));
    for (size_t i = 0; i < fade; ++i) {
      const float g = static_cast<float>(i) / static_cast<float>(fade);
      outLeft[frames - 1 - i] *= g;
      outRight[frames - 1 - i] *= g;
    }
  }

  std::vector<double> mixed(frames * settings.channels);
  for (size_t i = 0; i < frames; ++i) {
    if (settings.channels == 1) {
      mixed[i] = 0.5 * (static_cast<double>(outLeft[i]) + outRight[i]);
    } else {
      mixed[2 * i] = outLeft[i];
      mixed[2 * i + 1] = outRight[i];
    }
  }
  double power = 0, peak = 1e-9;
  for (double x : mixed) {
    power += x * x;
    peak = std::max(peak, x < 0 ? -x : x);
  }
  // Gain to reach the target loudness, unless that would push a peak past the limit.
  // (IEEE 754 rounds the square root exactly, like the basic operations.)
  const double rms = std::sqrt(power / static_cast<double>(std::max<size_t>(1, mixed.size())));
  const double gain = std::min(settings.peakLimit / peak, DbToGain(settings.targetRmsDb) / std::max(rms, 1e-9));
  std::vector<int16_t> pcm(mixed.size());
  for (size_t i = 0; i < mixed.size(); ++i) pcm[i] = ToSample(mixed[i] * gain);
  return pcm;
}

uint64_t HashPcm(const std::vector<int16_t>& pcm) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (int16_t s : pcm) {
    const uint16_t u = static_cast<uint16_t>(s);
    for (int shift = 0; shift < 16; shift += 8) {
      h ^= (u >> shift) & 0xffu;
      h *= 0x100000001b3ull;
    }
  }
  return h;
}

}  // namespace audiogen
