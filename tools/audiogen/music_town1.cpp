// A market-day track for the rotation: G major at 116, accordion and guitar in a
// two-step, with marimba and a light tambourine.
#include "tools/audiogen/pieces.h"

namespace audiogen {

namespace {

using I = Instrument;

const char kTune[] =
    "D5 - G5 - B5 - A5 G5 | E5 - - - G5 - B4 - | C5 - E5 - G5 - F#5 E5 | F#5 - - - A4 - . . | "
    "D5 - G5 - B5 - A5 G5 | B5 - A5 G5 E5 - G5 - | A5 - E5 - F#5 - D5 - | G5 - - - . . . . |";
const char kTuneChords[] = "G Em C D G Em Am,D G";

const char kSong[] =
    "E5 - G5 - C6 - B5 A5 | A5 - F#5 - D5 - - - | F#5 - B5 - D6 - B5 A5 | G5 - E5 - B4 - - - | "
    "C5 - E5 - G5 - A5 G5 | F#5 - A5 - D6 - C6 B5 | B5 - G5 E5 C#5 - E5 - | D5 - F#5 - A5 - C6 - |";
const char kSongChords[] = "C D Bm Em C D Em,A7 D7";

const char kShade[] =
    "B4 - - - E5 - G5 - | F#5 - - - D5 - B4 - | C5 - E5 - G5 - - - | B4 - - - D5 - - - | "
    "A4 - C5 - E5 - A5 - | G5 - - - E5 - B4 - | C#5 - E5 - G5 - - - | F#5 - - - D5 - C5 - |";
const char kShadeChords[] = "Em Bm C G Am Em A7 D7";

const char kTwoStep[] = ". . 1+2+3 . . . 1+2+3 .";
const char kBassStep[] = "R - . . 5 - . .";

void Band(Score& s, int bar, int bars, double level) {
  s.Arpeggio(bar, bars, kTwoStep, I::kPluck, 55, 0.42 * level, -0.35);
  s.Bass(bar, bars, kBassStep, 31, 0.8 * level);
  s.Pad(bar, bars, I::kPad, 55, 71, 0.16 * level, 0.3);
  s.Drum(bar, bars, "X . . . x . . .", I::kKick, 36, 0.45 * level, 0.0);
  s.Drum(bar, bars, ". . x . . . x o", I::kTambourine, 60, 0.2 * level, 0.45);
  s.Drum(bar, bars, "o o o o o o o o", I::kShaker, 60, 0.14 * level, -0.5);
}

}  // namespace

Score ComposeTown1() {
  // Quarter at 116; eighth-note steps.
  Score s(232, 8, 0x70E1);
  int bar = 0;

  s.Harmony(bar, "G C D7 G");
  s.Arpeggio(bar, 4, "0 2 3 2 4 2 3 2", I::kMarimba, 55, 0.4, 0.35);
  s.Bass(bar, 4, kBassStep, 31, 0.7);
  s.Pad(bar, 4, I::kPad, 55, 71, 0.15, -0.2);
  bar += 4;

  s.Harmony(bar, kTuneChords);
  s.Melody(bar, kTune, I::kReed, 0.45, 0.1, 0.85);
  Band(s, bar, 8, 1.0);
  bar += 8;

  s.Harmony(bar, kTuneChords);
  s.Melody(bar, kTune, I::kFlute, 0.6, 0.15, 0.9);
  s.Arpeggio(bar, 8, "3 . 4 . 5 . 4 .", I::kMarimba, 62, 0.28, -0.4);
  Band(s, bar, 8, 1.0);
  bar += 8;

  s.Harmony(bar, kSongChords);
  s.Melody(bar, kSong, I::kReed, 0.45, 0.05, 0.85);
  Band(s, bar, 8, 1.0);
  bar += 8;

  s.Harmony(bar, kTuneChords);
  s.Melody(bar, kTune, I::kReed, 0.42, 0.1, 0.85);
  s.Melody(bar, kTune, I::kMarimba, 0.3, -0.3, 0.85);
  Band(s, bar, 8, 1.0);
  bar += 8;

  // A shaded middle in E minor: flute over harp, no drums.
  s.Harmony(bar, kShadeChords);
  s.Melody(bar, kShade, I::kFlute, 0.55, 0.1);
  s.Arpeggio(bar, 8, "0 2 3 4 3 2 1 2", I::kHarp, 52, 0.4, -0.3);
  s.Pad(bar, 8, I::kPad, 55, 71, 0.2, 0.3);
  s.Bass(bar, 8, "R - - - 5 - - -", 31, 0.65);
  bar += 8;

  s.Harmony(bar, kSongChords);
  s.Melody(bar, kSong, I::kFlute, 0.55, 0.15);
  s.Melody(bar, kSong, I::kReed, 0.3, -0.15, 0.85, -12);
  Band(s, bar, 8, 1.0);
  bar += 8;

  s.Harmony(bar, kTuneChords);
  s.Melody(bar, kTune, I::kReed, 0.45, 0.1, 0.85);
  s.Melody(bar, kTune, I::kFlute, 0.4, 0.3, 0.9, 12);
  Band(s, bar, 8, 1.0);
  return s;
}

}  // namespace audiogen
