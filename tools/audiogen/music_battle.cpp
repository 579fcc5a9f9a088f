// The final-phase track: D minor at a driving 140, brass over short strings, timpani and
// snare; the harmony leans on the raised seventh for tension.
#include "tools/audiogen/pieces.h"

namespace audiogen {

namespace {

using I = Instrument;

const char kTheme[] =
    "D5 - - A4 D5 - E5 F5 | F5 - - E5 D5 - - . | D5 - Bb4 - G4 - Bb4 D5 | C#5 - - - E5 - - . | "
    "D5 - - A4 D5 - E5 F5 | G5 - - F5 D5 - Bb4 - | E5 - - G5 C5 - E5 - | A4 - - - - - . . |";
const char kThemeChords[] = "Dm Bb Gm A Dm Bb C A";

const char kRise[] =
    "Bb4 - - C5 D5 - G5 - | F5 - - E5 D5 - A4 - | Bb4 - - C5 D5 - F5 - | A5 - - - G5 - F5 - | "
    "G5 - - F5 G5 - A5 Bb5 | A5 - - F5 D5 - - - | F5 - - D5 E5 - - G5 | E5 - - - C#5 - - - |";
const char kRiseChords[] = "Gm Dm Bb F Gm Dm Bb,C A";

const char kBuild[] =
    "D5 - - - F5 - - - | E5 - - - G5 - - - | F5 - - - A5 - - - | A5 - - - - - - - | "
    "D5 - - - F5 - - - | E5 - - - G5 - - - | C#5 - - - E5 - - - | A5 - - - G5 - E5 - |";
const char kBuildChords[] = "Bb C Dm Dm Bb C A A";

const char kTurnChords[] = "Dm Bb Gm,A A";

const char kOstinato[] = "0 0 3 0 0 3 0 3";
const char kDrive[] = "R . R . R R . R";

// Strings, bass and the beat under a section; `full` adds the snare and the upper strings.
void Engine(Score& s, int bar, int bars, bool full) {
  s.Arpeggio(bar, bars, kOstinato, I::kStrings, 50, 0.45, -0.3);
  if (full) s.Arpeggio(bar, bars, "1 . 2 . 1 . 2 .", I::kStrings, 62, 0.25, 0.35);
  s.Bass(bar, bars, kDrive, 38, 0.8);
  s.Drum(bar, bars, "X . . x . . x .", I::kKick, 36, 0.75, 0.0);
  s.Drum(bar, bars, "x o x o x o x o", I::kShaker, 60, 0.2, 0.4);
  if (full) s.Drum(bar, bars, ". . . . X . . o", I::kSnare, 60, 0.45, -0.1);
  s.Drum(bar, bars, "X . . . . . . . | . . . . . . . .", I::kTimpani, 38, 0.55, 0.1);
}

// A timpani roll in sixteenths over one bar, growing louder.
void Roll(Score& s, int bar, double midi) {
  for (int k = 0; k < 16; ++k) s.Hit(bar, k * 0.5, 0.5, I::kTimpani, midi, 0.25 + 0.035 * k, 0.1);
}

}  // namespace

Score ComposeBattle() {
  // Quarter at 140; eighth-note steps, eight to the bar.
  Score s(280, 8, 0xBA77E);
  int bar = 0;

  // Introduction: the ostinato alone, then the beat.
  s.Harmony(bar, "Dm Dm Bb A");
  s.Arpeggio(bar, 4, kOstinato, I::kStrings, 50, 0.45, -0.3);
  s.Bass(bar + 2, 2, kDrive, 38, 0.7);
  s.Drum(bar + 2, 2, "X . . x . . x .", I::kKick, 36, 0.7, 0.0);
  s.Pad(bar, 4, I::kPad, 57, 69, 0.2, 0.3);
  Roll(s, bar + 3, 45);
  bar += 4;

  s.Harmony(bar, kThemeChords);
  s.Melody(bar, kTheme, I::kBrass, 0.55, 0.1, 0.9);
  s.Pad(bar, 8, I::kPad, 57, 69, 0.18, 0.3);
  Engine(s, bar, 8, false);
  bar += 8;

  s.Harmony(bar, kRiseChords);
  s.Melody(bar, kRise, I::kBrass, 0.55, 0.1, 0.9);
  s.Melody(bar, kRise, I::kFlute, 0.3, -0.2, 0.9, 12);
  Engine(s, bar, 8, true);
  bar += 8;

  s.Harmony(bar, kThemeChords);
  s.Melody(bar, kTheme, I::kBrass, 0.6, 0.1, 0.85);
  s.Melody(bar, kTheme, I::kStrings, 0.3, -0.35, 0.85, -12);
  Engine(s, bar, 8, true);
  bar += 8;

  // A held build-up: long notes over the pad, the beat thinned, a roll into the return.
  s.Harmony(bar, kBuildChords);
  s.Melody(bar, kBuild, I::kStrings, 0.4, 0.2, 1.0);
  s.Melody(bar, kBuild, I::kPad, 0.35, -0.2, 1.0, -12);
  s.Arpeggio(bar, 8, kOstinato, I::kStrings, 50, 0.35, -0.3);
  s.Bass(bar, 8, "R - - - R - - -", 38, 0.75);
  s.Drum(bar, 8, "X . . . x . . .", I::kKick, 36, 0.6, 0.0);
  s.Drum(bar, 6, "x . . . . . . .", I::kTimpani, 45, 0.4, 0.1);
  Roll(s, bar + 7, 45);
  bar += 8;

  s.Harmony(bar, kRiseChords);
  s.Melody(bar, kRise, I::kBrass, 0.6, 0.1, 0.9);
  s.Melody(bar, kRise, I::kBell, 0.2, 0.4, 0.9, 12);
  Engine(s, bar, 8, true);
  bar += 8;

  s.Harmony(bar, kThemeChords);
  s.Melody(bar, kTheme, I::kBrass, 0.62, 0.1, 0.85);
  s.Melody(bar, kTheme, I::kFlute, 0.28, -0.25, 0.85, 12);
  Engine(s, bar, 8, true);
  bar += 8;

  // Turnaround into the introduction.
  s.Harmony(bar, kTurnChords);
  s.Arpeggio(bar, 4, kOstinato, I::kStrings, 50, 0.5, -0.3);
  s.Pad(bar, 4, I::kPad, 57, 69, 0.22, 0.3);
  s.Bass(bar, 4, kDrive, 38, 0.8);
  s.Drum(bar, 3, "X . . x . . x .", I::kKick, 36, 0.7, 0.0);
  s.Drum(bar, 3, ". . . . X . . o", I::kSnare, 60, 0.4, -0.1);
  Roll(s, bar + 3, 45);
  return s;
}

}  // namespace audiogen
