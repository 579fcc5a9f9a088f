// The synthesiser's parts: exact-arithmetic functions against the C library, the score
// notation, tuning of the instruments, and the mixer's looping and levels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/audiogen/instruments.h"
#include "tools/audiogen/mixer.h"
#include "tools/audiogen/mp3_frames.h"
#include "tools/audiogen/pieces.h"
#include "tools/audiogen/score.h"
#include "tools/audiogen/synth_math.h"

namespace audiogen {
namespace {

TEST(SynthMath, SineAndExpMatchTheLibraryClosely) {
  const double pi = 3.14159265358979323846;
  for (double x : {0.0, 1.0 / 12, 0.125, 0.25, 1.0 / 3, 0.5, 0.6, 0.75, 0.99, -0.1, -2.3, 123.456}) {
    EXPECT_NEAR(SinTurns(x), std::sin(2 * pi * x), 1e-9) << x;
    EXPECT_NEAR(CosTurns(x), std::cos(2 * pi * x), 1e-9) << x;
  }
  for (double x : {0.0, 0.5, 1.0, -1.0, 3.7, -7.25, 20.1, -40.0}) {
    EXPECT_NEAR(Exp2(x) / std::exp2(x), 1.0, 1e-12) << x;
  }
  EXPECT_NEAR(DbToGain(-6.0206), 0.5, 1e-4);
  // Half-life: the factor applied for half a second's samples halves the value.
  EXPECT_NEAR(std::pow(HalfLifeFactor(0.5), kSampleRate / 2), 0.5, 1e-6);
}

TEST(SynthMath, NoteFrequencies) {
  const struct {
    double midi, hz;
  } cases[] = {{69, 440.0}, {81, 880.0}, {57, 220.0}, {60, 261.6255653}, {62, 293.6647679}, {38, 73.41619198}};
  for (const auto& c : cases) EXPECT_NEAR(NoteHz(c.midi), c.hz, 1e-6) << c.midi;
}

TEST(Score, PitchNames) {
  const struct {
    const char* name;
    int midi;
  } cases[] = {{"C4", 60},  {"A4", 69}, {"F#5", 78}, {"Bb3", 58}, {"Cb4", 59}, {"B#3", 60}, {"E0", 16},
               {"G9", 127}, {"C", -1},  {"H4", -1},  {"c4", -1},  {"C10", -1}, {"C#", -1},  {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(ParsePitch(c.name), c.midi) << c.name;
}

TEST(Score, ChordNames) {
  const struct {
    const char* name;
    bool ok;
    int root;
    std::vector<int> intervals;
    int bass;
  } cases[] = {
      {"D", true, 2, {0, 4, 7}, 2},
      {"Bm", true, 11, {0, 3, 7}, 11},
      {"A7", true, 9, {0, 4, 7, 10}, 9},
      {"Gmaj7", true, 7, {0, 4, 7, 11}, 7},
      {"F#m7b5", true, 6, {0, 3, 6, 10}, 6},
      {"Bb", true, 10, {0, 4, 7}, 10},
      {"C/E", true, 0, {0, 4, 7}, 4},
      {"G/D", true, 7, {0, 4, 7}, 2},
      {"Dsus4", true, 2, {0, 5, 7}, 2},
      {"Xm", false, 0, {}, 0},
      {"Cfoo", false, 0, {}, 0},
      {"C/H", false, 0, {}, 0},
      {"C/Eb7", false, 0, {}, 0},
  };
  for (const auto& c : cases) {
    Chord chord;
    ASSERT_EQ(ParseChord(c.name, &chord), c.ok) << c.name;
    if (!c.ok) continue;
    EXPECT_EQ(chord.root, c.root) << c.name;
    EXPECT_EQ(chord.intervals, c.intervals) << c.name;
    EXPECT_EQ(chord.bass, c.bass) << c.name;
  }
}

TEST(Score, GridEventsAndErrors) {
  std::vector<GridEvent> events;
  int steps = 0;
  std::string error;
  ASSERT_TRUE(ParseGrid("C4 - D4+F4 . | E4 - - -", 4, &events, &steps, &error)) << error;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(steps, 8);
  EXPECT_EQ(events[0].token, "C4");
  EXPECT_EQ(events[0].step, 0);
  EXPECT_EQ(events[0].length, 2);
  EXPECT_EQ(events[1].token, "D4+F4");
  EXPECT_EQ(events[1].step, 2);
  EXPECT_EQ(events[1].length, 1);
  EXPECT_EQ(events[2].step, 4);
  EXPECT_EQ(events[2].length, 4);

  const char* bad[] = {"- C4 D4 E4", "C4 . - D4", "C4 | D4 - - -", "C4 - -", "C4 - - - | D4 | - - -"};
  for (const char* grid : bad) EXPECT_FALSE(ParseGrid(grid, 4, &events, &steps, &error)) << grid;
  // Without a bar length any count of steps is fine.
  EXPECT_TRUE(ParseGrid("C4 - -", 0, &events, &steps, &error));
}

std::vector<double> Pitches(const Score& s) {
  std::vector<double> out;
  for (const Note& n : s.Notes()) out.push_back(n.midi);
  return out;
}

TEST(Score, ChordPatternsPickTheRightNotes) {
  {
    Score s(120, 4, 1);
    s.Harmony(0, "C");
    s.Arpeggio(0, 1, "0 1 2 3+4", Instrument::kHarp, 60, 1, 0);
    EXPECT_EQ(Pitches(s), (std::vector<double>{60, 64, 67, 72, 76}));
  }
  {
    Score s(120, 4, 1);
    s.Harmony(0, "Am");
    s.Bass(0, 1, "R 3 5 8", 40, 1);
    EXPECT_EQ(Pitches(s), (std::vector<double>{45, 48, 52, 57}));
  }
  {
    // A slash chord puts its named bass under the line.
    Score s(120, 4, 1);
    s.Harmony(0, "C/E");
    s.Bass(0, 1, "R - 5 -", 40, 1);
    EXPECT_EQ(Pitches(s), (std::vector<double>{40, 43}));
  }
  {
    // Two chords in one bar split it; the pad voices each within its range and moves
    // as little as it can: C E G, then D G B rather than jumping up to G B D.
    Score s(120, 4, 1);
    s.Harmony(0, "C,G");
    s.Pad(0, 1, Instrument::kPad, 60, 72, 1, 0);
    EXPECT_EQ(Pitches(s), (std::vector<double>{60, 64, 67, 62, 67, 71}));
  }
}

TEST(Score, TimingFollowsTheTempo) {
  Score s(240, 4, 7);  // a step is a quarter second
  s.Harmony(0, "C C");
  s.Melody(0, "C4 - . D4 | E4 - - -", Instrument::kFlute, 1, 0, 1.0);
  ASSERT_EQ(s.Notes().size(), 3u);
  const double starts[3] = {0, 0.75, 1.0};
  const double lengths[3] = {0.5, 0.25, 1.0};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(s.Notes()[k].start, starts[k], 0.0041);
    EXPECT_DOUBLE_EQ(s.Notes()[k].length, lengths[k]);
  }
  EXPECT_EQ(s.Bars(), 2);
  EXPECT_DOUBLE_EQ(s.Seconds(), 2.0);
}

// Fundamental by the first strong autocorrelation peak, refined between samples.
double MeasureHz(const std::vector<float>& x, size_t from, size_t count) {
  const int minLag = kSampleRate / 2000, maxLag = kSampleRate / 30;
  std::vector<double> r(maxLag + 2);
  for (int lag = 0; lag <= maxLag + 1; ++lag) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(x[i]) * x[i + lag];
    r[lag] = sum;
  }
  for (int lag = minLag; lag <= maxLag; ++lag) {
    if (r[lag] > 0.8 * r[0] && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
      const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
      const double shift = 0.5 * (a - c) / (a - 2 * b + c);
      return kSampleRate / (lag + shift);
    }
  }
  return 0;
}

TEST(Instruments, PitchedVoicesAreInTune) {
  const struct {
    Instrument instrument;
    double midi;
  } cases[] = {{Instrument::kPluck, 45},   {Instrument::kPluck, 69},   {Instrument::kPluck, 81},
               {Instrument::kHarp, 62},    {Instrument::kBass, 38},    {Instrument::kFlute, 72},
               {Instrument::kPad, 60},     {Instrument::kReed, 67},    {Instrument::kBrass, 57},
               {Instrument::kStrings, 50}, {Instrument::kMarimba, 72}, {Instrument::kBell, 76}};
  for (const auto& c : cases) {
    Note n;
    n.midi = c.midi;
    n.length = 1.0;
    n.instrument = c.instrument;
    n.seed = 5;
    const std::vector<float> out = RenderNote(n);
    ASSERT_GT(out.size(), static_cast<size_t>(kSampleRate / 2));
    const double hz = MeasureHz(out, kSampleRate / 4, 4096);
    // Within five cents of the note.
    EXPECT_NEAR(hz / NoteHz(c.midi), 1.0, 0.003) << static_cast<int>(c.instrument) << " " << c.midi;
  }
}

TEST(Instruments, EveryVoiceSoundsAndStaysInRange) {
  for (int k = 0; k <= static_cast<int>(Instrument::kWhoosh); ++k) {
    Note n;
    n.midi = 60;
    n.length = 0.3;
    n.velocity = 1;
    n.instrument = static_cast<Instrument>(k);
    n.seed = 9;
    const std::vector<float> a = RenderNote(n);
    double peak = 0;
    for (float s : a) {
      ASSERT_TRUE(std::isfinite(s)) << k;
      peak = std::max(peak, static_cast<double>(std::fabs(s)));
    }
    EXPECT_GT(peak, 0.05) << k;
    EXPECT_LT(peak, 1.5) << k;
    // The same note sounds the same every time.
    EXPECT_EQ(RenderNote(n), a) << k;
    // A voice ends in silence, so that cutting it off cannot click.
    EXPECT_EQ(a.back(), 0.0f) << k;
    // Released notes die away instead of ringing for ever.
    EXPECT_LT(a.size(), static_cast<size_t>(3 * kSampleRate)) << k;
  }
  Note a;
  a.instrument = Instrument::kPluck;
  a.length = 0.2;
  Note b = a;
  b.seed = a.seed + 1;
  EXPECT_NE(RenderNote(a), RenderNote(b));
}

TEST(Mixer, LoopWrapsWhatRingsPastTheEnd) {
  Note n;
  n.instrument = Instrument::kFlute;
  n.start = 0.9;
  n.length = 0.3;
  n.midi = 69;
  MixSettings mix;
  mix.seconds = 1.0;
  mix.channels = 1;
  mix.reverbWet = 0;
  mix.loop = false;
  const std::vector<int16_t> once = Mix({n}, mix);
  mix.loop = true;
  const std::vector<int16_t> looped = Mix({n}, mix);
  ASSERT_EQ(once.size(), static_cast<size_t>(kSampleRate));
  ASSERT_EQ(looped.size(), once.size());
  auto energy = [](const std::vector<int16_t>& x, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += static_cast<double>(x[i]) * x[i];
    return e;
  };
  // The tail lands on the start of the loop and nowhere else.
  EXPECT_LT(energy(once, 0, 8000), 1e3);
  EXPECT_GT(energy(looped, 0, 8000), 1e8);
  EXPECT_LT(energy(looped, 31000, 39000), 1e3);
  // Across the loop point the signal is as smooth as anywhere inside the note.
  const int seam = std::abs(looped.front() - looped.back());
  int steepest = 0;
  for (size_t i = 40000; i + 1 < looped.size(); ++i) steepest = std::max(steepest, std::abs(looped[i + 1] - looped[i]));
  EXPECT_LE(seam, steepest);
}

TEST(Mixer, LevelsReachTheTargetWithoutPassingTheLimit) {
  Score s(240, 4, 3);
  s.Harmony(0, "C F G C");
  s.Pad(0, 4, Instrument::kPad, 55, 72, 0.5, 0);
  s.Bass(0, 4, "R 5 8 5", 36, 0.8);
  MixSettings mix;
  mix.loop = true;
  mix.seconds = s.Seconds();
  mix.targetRmsDb = -20;
  mix.peakLimit = 0.9;
  const std::vector<int16_t> pcm = Mix(s.Notes(), mix);
  ASSERT_EQ(pcm.size(), static_cast<size_t>(2 * 4 * kSampleRate));
  double power = 0;
  int peak = 0;
  for (int16_t v : pcm) {
    power += static_cast<double>(v) * v;
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  const double rmsDb = 20 * std::log10(std::sqrt(power / pcm.size()) / 32767.0);
  EXPECT_NEAR(rmsDb, -20, 0.05);
  EXPECT_LE(peak, static_cast<int>(0.9 * 32767) + 1);
  // A lower limit wins over the loudness target.
  mix.peakLimit = 0.1;
  peak = 0;
  for (int16_t v : Mix(s.Notes(), mix)) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_EQ(peak, static_cast<int>(0.1 * 32767 + 0.5));
}

TEST(Pieces, EffectsAreShortMonoAndMusicLoopsUnderThreeMinutes) {
  int effects = 0, music = 0;
  for (const std::string& name : PieceNames()) {
    Piece p;
    ASSERT_TRUE(ComposePiece(name, &p)) << name;
    ASSERT_FALSE(p.notes.empty()) << name;
    double end = 0;
    for (const Note& n : p.notes) end = std::max(end, n.start + n.length);
    if (p.path.rfind("res/se/", 0) == 0) {
      ++effects;
      EXPECT_EQ(p.mix.channels, 1) << name;
      EXPECT_FALSE(p.mix.loop) << name;
      EXPECT_LE(p.mix.seconds, 3.0) << name;
      EXPECT_LT(end, p.mix.seconds) << name;
    } else {
      ++music;
      EXPECT_EQ(p.path.rfind("res/bgm/", 0), 0u) << name;
      EXPECT_EQ(p.mix.channels, 2) << name;
      EXPECT_TRUE(p.mix.loop) << name;
      EXPECT_GE(p.mix.seconds, 60.0) << name;
      EXPECT_LT(p.mix.seconds, 180.0) << name;
    }
  }
  EXPECT_EQ(effects, 5);
  EXPECT_GE(music, 4);
  Piece none;
  EXPECT_FALSE(ComposePiece("se006", &none));
}

// An MPEG-1 Layer III frame at 128 kbit/s and 44.1 kHz: 417 bytes, 418 with padding.
void AppendFrame(std::vector<uint8_t>& out, bool padded, bool mono) {
  const size_t start = out.size();
  out.resize(start + (padded ? 418 : 417), 0x55);
  out[start] = 0xFF;
  out[start + 1] = 0xFB;
  out[start + 2] = padded ? 0x92 : 0x90;
  out[start + 3] = mono ? 0xC0 : 0x00;
}

TEST(Mp3Frames, WalksWholeFramesOfOneFormat) {
  Mp3Summary summary;
  std::string error;
  std::vector<uint8_t> stream;
  AppendFrame(stream, false, true);
  AppendFrame(stream, true, true);
  AppendFrame(stream, false, true);
  ASSERT_TRUE(WalkMp3Frames(stream, &summary, &error)) << error;
  EXPECT_EQ(summary.frames, 3);
  EXPECT_EQ(summary.version, 1);
  EXPECT_EQ(summary.layer, 3);
  EXPECT_EQ(summary.sampleRate, 44100);
  EXPECT_EQ(summary.channels, 1);
  EXPECT_EQ(summary.samplesPerChannel, 3 * 1152);

  // An ID3v2 tag in front is skipped by its stated size.
  std::vector<uint8_t> tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 5};
  tagged.insert(tagged.end(), stream.begin(), stream.end());
  ASSERT_TRUE(WalkMp3Frames(tagged, &summary, &error)) << error;
  EXPECT_EQ(summary.frames, 3);

  std::vector<uint8_t> cut(stream.begin(), stream.end() - 1);
  EXPECT_FALSE(WalkMp3Frames(cut, &summary, &error));
  std::vector<uint8_t> mixed = stream;
  AppendFrame(mixed, false, false);
  EXPECT_FALSE(WalkMp3Frames(mixed, &summary, &error));
  std::vector<uint8_t> shifted = stream;
  shifted.insert(shifted.begin(), 0x00);
  EXPECT_FALSE(WalkMp3Frames(shifted, &summary, &error));
  // A padding bit that the length does not honour leaves the next header out of step.
  std::vector<uint8_t> misPadded = stream;
  misPadded[2] = 0x92;
  EXPECT_FALSE(WalkMp3Frames(misPadded, &summary, &error));
  EXPECT_FALSE(WalkMp3Frames({}, &summary, &error));
}

}  // namespace
}  // namespace audiogen
