// The normal in-game track: a lilting harbour tune in D major and 6/8, a flute over a
// guitar, harp and accordion, with a frame drum and a shaker.
#include "tools/audiogen/pieces.h"

namespace audiogen {

namespace {

using I = Instrument;

const char kVerse[] =
    "A4 - D5 F#5 - E5 | D5 - B4 F#4 - - | G4 - B4 D5 - G5 | F#5 - - E5 - - | "
    "A4 - D5 F#5 - A5 | B5 - A5 F#5 - D5 | G5 - F#5 E5 - C#5 | D5 - - - - . |";
const char kVerseTwo[] =
    "A4 - D5 F#5 - E5 | D5 - B4 F#4 - - | G4 - B4 D5 - G5 | F#5 - - E5 - - | "
    "A4 - D5 F#5 - A5 | B5 - - A5 - F#5 | G5 - E5 C#5 - E5 | D5 - - - . . |";
const char kVerseChords[] = "D Bm G A D Bm Em,A D";

const char kChorus[] =
    "D5 - B4 G5 - F#5 | E5 - - C#5 - A4 | A4 - C#5 F#5 - E5 | D5 - C#5 B4 - - | "
    "B4 - D5 G5 - B5 | A5 - G5 F#5 - E5 | F#5 - D5 E5 - D5 | C#5 - - - - . |";
const char kChorusChords[] = "G A F#m Bm G A Bm,E7 A";

const char kBridge[] =
    "F#5 - - D5 - B4 | G5 - - D5 - B4 | A5 - - F#5 - D5 | E5 - - - - - | "
    "D5 - - F#5 - B5 | B5 - A5 G5 - D5 | E5 - G5 B5 - A5 | G5 - - E5 - C#5 |";
const char kBridgeChords[] = "Bm G D A Bm G Em A7";

const char kCoda[] = "B4 - - D5 - - | C#5 - - E5 - - | D5 - - F#5 - A5 | G5 - - E5 - C#5 |";
const char kCodaChords[] = "G A D A7";

const char kGuitar[] = "0 2 3 4 3 2";
const char kHarp[] = "0 2 3 4 5 4";
const char kBassLine[] = "R - - 5 - -";
const char kBassWalk[] = "R - 5 8 - 5";

// Guitar, pad and bass under a section, and the frame drum and shaker when it is busy.
void Band(Score& s, int bar, int bars, bool drums, double level) {
  s.Arpeggio(bar, bars, kGuitar, I::kPluck, 50, 0.5 * level, -0.35);
  s.Pad(bar, bars, I::kPad, 57, 72, 0.22 * level, 0.25);
  s.Bass(bar, bars, drums ? kBassWalk : kBassLine, 38, 0.75 * level);
  if (drums) {
    s.Drum(bar, bars, "X . . x . o", I::kHandDrum, 45, 0.55 * level, 0.15);
    s.Drum(bar, bars, "o . o x . o", I::kShaker, 60, 0.22 * level, -0.45);
  }
}

}  // namespace

Score ComposeField() {
  // Dotted quarter at 66: eighth notes are the steps, two beats of three to the bar.
  Score s(198, 6, 0xF1E1D);
  int bar = 0;

  // Introduction: harp alone over the harmony, which the last bars lead back into.
  s.Harmony(bar, "D G/D D A7");
  s.Arpeggio(bar, 4, kHarp, I::kHarp, 50, 0.5, 0.3);
  s.Pad(bar, 4, I::kPad, 57, 72, 0.2, -0.2);
  s.Bass(bar, 4, kBassLine, 38, 0.6);
  bar += 4;

  // The tune on the flute.
  s.Harmony(bar, kVerseChords);
  s.Melody(bar, kVerse, I::kFlute, 0.62, 0.1);
  Band(s, bar, 8, true, 0.9);
  bar += 8;

  // Again, with the marimba answering high up.
  s.Harmony(bar, kVerseChords);
  s.Melody(bar, kVerseTwo, I::kFlute, 0.62, 0.1);
  s.Arpeggio(bar, 8, "3 . 4 5 . 4", I::kMarimba, 62, 0.32, 0.45);
  Band(s, bar, 8, true, 1.0);
  bar += 8;

  // The chorus on the accordion.
  s.Harmony(bar, kChorusChords);
  s.Melody(bar, kChorus, I::kReed, 0.42, -0.1, 0.9);
  Band(s, bar, 8, true, 1.0);
  s.Drum(bar, 8, "x . . o . .", I::kTambourine, 60, 0.18, 0.5);
  bar += 8;

  // The tune with the accordion holding the chords.
  s.Harmony(bar, kVerseChords);
  s.Melody(bar, kVerse, I::kFlute, 0.65, 0.1);
  s.Pad(bar, 8, I::kReed, 62, 74, 0.12, -0.5);
  Band(s, bar, 8, true, 1.0);
  bar += 8;

  // A quieter middle: the harp sings, the drums rest.
  s.Harmony(bar, kBridgeChords);
  s.Melody(bar, kBridge, I::kHarp, 0.6, -0.15);
  s.Pad(bar, 8, I::kPad, 57, 72, 0.26, 0.2);
  s.Bass(bar, 8, "R - - - - -", 38, 0.6);
  s.Arpeggio(bar + 4, 4, "0 . . 2 . .", I::kBell, 74, 0.18, 0.5);
  bar += 8;

  // The chorus on flute and marimba together.
  s.Harmony(bar, kChorusChords);
  s.Melody(bar, kChorus, I::kFlute, 0.55, 0.15);
  s.Melody(bar, kChorus, I::kMarimba, 0.35, -0.3, 0.9);
  Band(s, bar, 8, true, 1.0);
  s.Drum(bar, 8, "x . . o . .", I::kTambourine, 60, 0.2, 0.5);
  bar += 8;

  // The tune once more, guitar and flute in unison.
  s.Harmony(bar, kVerseChords);
  s.Melody(bar, kVerseTwo, I::kFlute, 0.55, 0.2);
  s.Melody(bar, kVerseTwo, I::kPluck, 0.5, -0.25, 1.0, -12);
  Band(s, bar, 8, true, 0.95);
  bar += 8;

  // Coda that turns back to the introduction.
  s.Harmony(bar, kCodaChords);
  s.Melody(bar, kCoda, I::kHarp, 0.55, 0.0);
  Band(s, bar, 4, false, 0.8);
  return s;
}

}  // namespace audiogen
