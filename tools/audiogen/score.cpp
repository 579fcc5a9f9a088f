#include "tools/audiogen/score.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace audiogen {

namespace {

// Pitch class of a letter with its accidentals at the start of `s`; the number of
// characters read goes to `used`. -1 when `s` does not start with a note letter.
int PitchClass(const std::string& s, size_t* used) {
  static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.empty() || s[0] < 'A' || s[0] > 'G') return -1;
  int pc = kLetters[s[0] - 'A'];
  size_t i = 1;
  while (i < s.size() && (s[i] == '#' || s[i] == 'b')) {
    pc += s[i] == '#' ? 1 : -1;
    ++i;
  }
  *used = i;
  return (pc + 12) % 12;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

}  // namespace

int ParsePitch(const std::string& name) {
  size_t used = 0;
  if (PitchClass(name, &used) < 0 || used + 1 != name.size()) return -1;
  const char octave = name[used];
  if (octave < '0' || octave > '9') return -1;
  // The octave number belongs to the letter: Cb4 is B3 and B#3 is C4.
  size_t letterUsed = 0;
  int pitch = 12 * (octave - '0' + 1) + PitchClass(name.substr(0, 1), &letterUsed);
  for (size_t i = 1; i < used; ++i) pitch += name[i] == '#' ? 1 : -1;
  return pitch;
}

bool ParseChord(const std::string& name, Chord* chord) {
  const size_t slash = name.find('/');
  const std::string head = name.substr(0, slash);
  size_t used = 0;
  const int root = PitchClass(head, &used);
  if (root < 0) return false;
  static const struct {
    const char* suffix;
    std::vector<int> intervals;
  } kKinds[] = {
      {"", {0, 4, 7}},        {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}}, {"maj7", {0, 4, 7, 11}},
      {"m7", {0, 3, 7, 10}},  {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},  {"dim", {0, 3, 6}},
      {"aug", {0, 4, 8}},     {"add9", {0, 2, 4, 7}},  {"6", {0, 4, 7, 9}},  {"m6", {0, 3, 7, 9}},
      {"dim7", {0, 3, 6, 9}}, {"m7b5", {0, 3, 6, 10}},
  };
  const std::string suffix = head.substr(used);
  for (const auto& kind : kKinds) {
    if (suffix != kind.suffix) continue;
    chord->root = root;
    chord->intervals = kind.intervals;
    chord->bass = root;
    if (slash != std::string::npos) {
      size_t bassUsed = 0;
      const std::string bass = name.substr(slash + 1);
      const int pc = PitchClass(bass, &bassUsed);
      if (pc < 0 || bassUsed != bass.size()) return false;
      chord->bass = pc;
    }
    return true;
  }
  return false;
}

bool ParseGrid(const std::string& text, int stepsPerBar, std::vector<GridEvent>* events, int* totalSteps,
               std::string* error) {
  events->clear();
  std::istringstream in(text);
  std::string token;
  int step = 0;
  bool open = false;  // the last event can still be held
  while (in >> token) {
    if (token == "|") {
      if (stepsPerBar > 0 && step % stepsPerBar != 0) {
        *error = "bar line after step " + std::to_string(step) + " is not on a bar";
        return false;
      }
      continue;
    }
    if (token == "-") {
      if (!open) {
        *error = "hold at step " + std::to_string(step) + " follows no note";
        return false;
      }
      ++events->back().length;
    } else if (token == ".") {
      open = false;
    } else {
      events->push_back({step, 1, token});
      open = true;
    }
    ++step;
  }
  if (stepsPerBar > 0 && step % stepsPerBar != 0) {
    *error = "grid of " + std::to_string(step) + " steps does not fill its last bar";
    return false;
  }
  *totalSteps = step;
  return true;
}

Score::Score(double stepsPerMinute, int stepsPerBar, uint64_t seed)
    : stepsPerMinute_(stepsPerMinute), stepsPerBar_(stepsPerBar), rng_(seed) {}

std::vector<GridEvent> Score::Parse(const std::string& text, int stepsPerBar, int* steps, const char* tokens) {
  std::vector<GridEvent> events;
  int total = 0;
  std::string error;
  if (!ParseGrid(text, stepsPerBar, &events, &total, &error)) {
    std::fprintf(stderr, "audiogen: %s in \"%s\"\n", error.c_str(), text.c_str());
    std::abort();
  }
  if (tokens != nullptr) {
    for (const GridEvent& e : events) {
      if (e.token.size() != 1 || std::string(tokens).find(e.token[0]) == std::string::npos) {
        std::fprintf(stderr, "audiogen: pattern token %s is none of %s\n", e.token.c_str(), tokens);
        std::abort();
      }
    }
  }
  if (steps != nullptr) *steps = total;
  return events;
}

void Score::Harmony(int bar, const std::string& text) {
  std::string grid;
  std::istringstream in(text);
  std::string barChords;
  while (in >> barChords) {
    const std::vector<std::string> parts = Split(barChords, ',');
    if (stepsPerBar_ % static_cast<int>(parts.size()) != 0) {
      std::fprintf(stderr, "audiogen: bar %s does not divide into equal parts\n", barChords.c_str());
      std::abort();
    }
    const int each = stepsPerBar_ / static_cast<int>(parts.size());
    for (const std::string& chord : parts) {
      grid += chord;
      for (int k = 1; k < each; ++k) grid += " -";
      grid += ' ';
    }
  }
  Chords(bar, grid);
}

void Score::Chords(int bar, const std::string& grid) {
  const int first = bar * stepsPerBar_;
  for (const GridEvent& e : Parse(grid, stepsPerBar_)) {
    Chord chord;
    if (!ParseChord(e.token, &chord)) {
      std::fprintf(stderr, "audiogen: unknown chord %s\n", e.token.c_str());
      std::abort();
    }
    const size_t end = static_cast<size_t>(first + e.step + e.length);
    if (harmony_.size() < end) harmony_.resize(end);
    std::fill(harmony_.begin() + first + e.step, harmony_.begin() + static_cast<long>(end), chord);
  }
  bars_ = std::max(bars_, static_cast<int>((harmony_.size() + stepsPerBar_ - 1) / stepsPerBar_));
}

void Score::ForEachPatternStep(int bar, int bars, const std::string& pattern, const char* tokens,
                               const std::function<void(int, const GridEvent&)>& play) const {
  int patternSteps = 0;
  const std::vector<GridEvent> events = Parse(pattern, 0, &patternSteps, tokens);
  const int end = (bar + bars) * stepsPerBar_;
  for (int start = bar * stepsPerBar_; start < end; start += patternSteps) {
    for (const GridEvent& e : events) {
      if (start + e.step >= end) return;
      play(start + e.step, e);
    }
  }
}

const Chord& Score::ChordAt(int step) const {
  if (step < 0 || static_cast<size_t>(step) >= harmony_.size() || harmony_[step].intervals.empty()) {
    std::fprintf(stderr, "audiogen: no chord at step %d\n", step);
    std::abort();
  }
  return harmony_[step];
}

void Score::Add(double step, double steps, Instrument instrument, double midi, double velocity, double pan,
                double jitterSeconds) {
  Note n;
  // A little unevenness in time and strength, as players have.
  n.start = step * StepSeconds() + rng_.Bipolar() * jitterSeconds;
  n.length = steps * StepSeconds();
  n.midi = midi;
  n.velocity = velocity * (1.0 + 0.06 * rng_.Bipolar());
  n.pan = pan;
  n.instrument = instrument;
  n.seed = rng_.Next();
  notes_.push_back(n);
  const int endBar = static_cast<int>((step + 0.5) / stepsPerBar_) + 1;
  bars_ = std::max(bars_, endBar);
}

void Score::Melody(int bar, const std::string& grid, Instrument instrument, double velocity, double pan, double legato,
                   int transpose) {
  const int first = bar * stepsPerBar_;
  for (const GridEvent& e : Parse(grid, stepsPerBar_)) {
    for (const std::string& name : Split(e.token, '+')) {
      const int midi = ParsePitch(name);
      if (midi < 0) {
        std::fprintf(stderr, "audiogen: unknown pitch %s\n", name.c_str());
        std::abort();
      }
      Add(first + e.step, e.length * legato, instrument, midi + transpose, velocity, pan, 0.004);
    }
  }
}

void Score::Pad(int bar, int bars, Instrument instrument, int low, int high, double velocity, double pan) {
  std::vector<int> previous;
  int step = bar * stepsPerBar_;
  const int end = (bar + bars) * stepsPerBar_;
  while (step < end) {
    const Chord chord = ChordAt(step);
    int length = 1;
    while (step + length < end) {
      const Chord& next = ChordAt(step + length);
      if (next.root != chord.root || next.intervals != chord.intervals || next.bass != chord.bass) break;
      ++length;
    }
    // Try each inversion in close position and keep the one nearest the last chord.
    std::vector<int> best;
    long bestCost = -1;
    for (size_t inv = 0; inv < chord.intervals.size(); ++inv) {
      for (int base = low; base < low + 12; ++base) {
        if ((base - chord.root - chord.intervals[inv] + 120) % 12 != 0) continue;
        std::vector<int> voicing;
        for (size_t k = 0; k < chord.intervals.size(); ++k) {
          const size_t idx = (inv + k) % chord.intervals.size();
          int p = base + (chord.intervals[idx] - chord.intervals[inv] + 12) % 12;
          while (!voicing.empty() && p <= voicing.back()) p += 12;
          voicing.push_back(p);
        }
        if (voicing.back() > high) continue;
        long cost = 0;
        for (size_t k = 0; k < voicing.size(); ++k) {
          const int target = previous.empty() ? (low + high) / 2 : previous[std::min(k, previous.size() - 1)];
          cost += std::abs(voicing[k] - target);
        }
        if (bestCost < 0 || cost < bestCost) {
          bestCost = cost;
          best = voicing;
        }
      }
    }
    for (int p : best) Add(step, length, instrument, p, velocity, pan, 0.0);
    previous = best;
    step += length;
  }
}

void Score::Arpeggio(int bar, int bars, const std::string& pattern, Instrument instrument, int low, double velocity,
                     double pan) {
  ForEachPatternStep(bar, bars, pattern, nullptr, [&](int step, const GridEvent& e) {
    const Chord& chord = ChordAt(step);
    const int n = static_cast<int>(chord.intervals.size());
    int root = low;
    while ((root - chord.root + 120) % 12 != 0) ++root;
    const double accent = (step % stepsPerBar_ == 0) ? 1.0 : 0.82;
    for (const std::string& part : Split(e.token, '+')) {
      if (part.size() != 1 || part[0] < '0' || part[0] > '9') {
        std::fprintf(stderr, "audiogen: arpeggio token %s is not a digit\n", e.token.c_str());
        std::abort();
      }
      const int index = part[0] - '0';
      Add(step, e.length, instrument, root + chord.intervals[index % n] + 12 * (index / n), velocity * accent, pan,
          0.006);
    }
  });
}

void Score::Bass(int bar, int bars, const std::string& pattern, int low, double velocity) {
  ForEachPatternStep(bar, bars, pattern, "R358", [&](int step, const GridEvent& e) {
    const Chord& chord = ChordAt(step);
    int bass = low;
    while ((bass - chord.bass + 120) % 12 != 0) ++bass;
    int offset = 0;
    switch (e.token[0]) {
      case '3':
        offset = (chord.intervals[1] + chord.root - chord.bass + 12) % 12;
        break;
      case '5':
        offset = (7 + chord.root - chord.bass + 12) % 12;
        break;
      case '8':
        offset = 12;
        break;
      default:
        break;
    }
    Add(step, e.length * 0.9, Instrument::kBass, bass + offset, velocity, 0.0, 0.004);
  });
}

void Score::Drum(int bar, int bars, const std::string& pattern, Instrument instrument, double midi, double velocity,
                 double pan) {
  ForEachPatternStep(bar, bars, pattern, "Xxo", [&](int step, const GridEvent& e) {
    const double strength = e.token == "X" ? 1.0 : (e.token == "x" ? 0.7 : 0.45);
    Add(step, 1, instrument, midi, velocity * strength, pan, 0.003);
  });
}

void Score::Hit(int bar, double step, double steps, Instrument instrument, double midi, double velocity, double pan) {
  Add(bar * stepsPerBar_ + step, steps, instrument, midi, velocity, pan, 0.0);
}

}  // namespace audiogen
