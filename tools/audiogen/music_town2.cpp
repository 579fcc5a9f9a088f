// An evening-harbour waltz for the rotation: F major in 3/4 at 88, a music-box bell and
// flute over harp and guitar, with no drums.
#include "tools/audiogen/pieces.h"

namespace audiogen {

namespace {

using I = Instrument;

const char kWaltz[] =
    "C5 - A4 - F5 - | E5 - D5 - - - | D5 - F5 - Bb5 - | A5 - G5 - - - | "
    "C5 - A4 - F5 - | E5 - C5 - A5 - | G5 - D5 E5 - G5 | F5 - - - - . |";
const char kWaltzChords[] = "F Dm Bb C F Am Bb,C F";

const char kSway[] =
    "F5 - - D5 - Bb4 | C5 - E5 G5 - - | E5 - - C5 - A4 | D5 - F5 A5 - - | "
    "Bb5 - A5 G5 - D5 | E5 - G5 C6 - - | A5 - F5 D5 - F5 | G5 - - E5 - - |";
const char kSwayChords[] = "Bb C Am Dm Gm C F,Dm Gm,C7";

const char kNight[] =
    "A4 - - D5 - F5 | F5 - - D5 - - | C5 - - F5 - A5 | G5 - - - - - | "
    "A5 - - F5 - D5 | D5 - - G5 - Bb5 | Bb5 - - F5 - D5 | E5 - - C5 - - |";
const char kNightChords[] = "Dm Bb F C Dm Gm Bb C";

const char kEnd[] = "D5 - - F5 - - | E5 - - G5 - - | F5 - - C5 - A4 | G4 - - - - - |";
const char kEndChords[] = "Bb C F C";

const char kHarpWaltz[] = "0 2 3 4 3 2";
const char kGuitarWaltz[] = ". . 1+2+3 - 1+2+3 -";

void Accompany(Score& s, int bar, int bars, double level) {
  s.Arpeggio(bar, bars, kHarpWaltz, I::kHarp, 53, 0.38 * level, 0.35);
  s.Arpeggio(bar, bars, kGuitarWaltz, I::kPluck, 57, 0.3 * level, -0.35);
  s.Bass(bar, bars, "R - - - - -", 29, 0.7 * level);
  s.Pad(bar, bars, I::kPad, 57, 72, 0.2 * level, 0.0);
}

}  // namespace

Score ComposeTown2() {
  // Quarter at 88; eighth-note steps, six to the bar.
  Score s(176, 6, 0x70E2);
  int bar = 0;

  s.Harmony(bar, "F Dm Bb C");
  s.Arpeggio(bar, 4, kHarpWaltz, I::kHarp, 53, 0.42, 0.2);
  s.Pad(bar, 4, I::kPad, 57, 72, 0.18, -0.1);
  s.Bass(bar, 4, "R - - - - -", 29, 0.6);
  bar += 4;

  s.Harmony(bar, kWaltzChords);
  s.Melody(bar, kWaltz, I::kBell, 0.5, 0.15);
  Accompany(s, bar, 8, 0.9);
  bar += 8;

  s.Harmony(bar, kSwayChords);
  s.Melody(bar, kSway, I::kFlute, 0.58, 0.1);
  Accompany(s, bar, 8, 1.0);
  s.Drum(bar, 8, "x . o . o .", I::kShaker, 60, 0.14, -0.5);
  bar += 8;

  s.Harmony(bar, kWaltzChords);
  s.Melody(bar, kWaltz, I::kFlute, 0.58, 0.1);
  s.Melody(bar, kWaltz, I::kBell, 0.3, 0.4, 0.95, 12);
  Accompany(s, bar, 8, 1.0);
  s.Drum(bar, 8, "x . o . o .", I::kShaker, 60, 0.14, -0.5);
  bar += 8;

  // Night falls: the harp takes the tune, the accordion breathes underneath.
  s.Harmony(bar, kNightChords);
  s.Melody(bar, kNight, I::kHarp, 0.6, -0.1);
  s.Pad(bar, 8, I::kReed, 60, 72, 0.1, 0.4);
  s.Pad(bar, 8, I::kPad, 53, 69, 0.22, -0.2);
  s.Bass(bar, 8, "R - - - - -", 29, 0.6);
  bar += 8;

  s.Harmony(bar, kWaltzChords);
  s.Melody(bar, kWaltz, I::kFlute, 0.6, 0.1);
  s.Melody(bar, kWaltz, I::kPluck, 0.4, -0.3, 0.95, -12);
  Accompany(s, bar, 8, 1.0);
  bar += 8;

  s.Harmony(bar, kSwayChords);
  s.Melody(bar, kSway, I::kBell, 0.45, 0.2);
  s.Melody(bar, kSway, I::kFlute, 0.4, -0.1, 0.95, -12);
  Accompany(s, bar, 8, 0.95);
  bar += 8;

  s.Harmony(bar, kEndChords);
  s.Melody(bar, kEnd, I::kFlute, 0.5, 0.1);
  Accompany(s, bar, 4, 0.85);
  return s;
}

}  // namespace audiogen
