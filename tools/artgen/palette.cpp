#include "tools/artgen/palette.h"

#include <algorithm>

namespace art {

// Warm, slightly desaturated ramps; each step is far enough from the next to
// stay distinct on a 16-bit screen.
const Ramp kGrass{{{44, 84, 40}, {68, 116, 48}, {96, 146, 60}, {132, 176, 76}, {176, 204, 108}}};
const Ramp kLeaf{{{24, 52, 40}, {36, 76, 48}, {52, 104, 56}, {80, 136, 64}, {120, 168, 80}}};
const Ramp kWater{{{28, 52, 108}, {36, 80, 144}, {52, 112, 176}, {88, 152, 204}, {180, 220, 236}}};
const Ramp kSand{{{152, 116, 68}, {192, 156, 92}, {220, 192, 124}, {236, 216, 160}, {248, 236, 200}}};
const Ramp kEarth{{{72, 44, 32}, {104, 68, 44}, {140, 100, 60}, {176, 136, 84}, {204, 172, 120}}};
const Ramp kStone{{{60, 56, 68}, {92, 88, 100}, {132, 128, 136}, {172, 168, 168}, {212, 208, 200}}};
const Ramp kSnowRock{{{100, 84, 80}, {136, 116, 104}, {168, 152, 140}, {220, 224, 232}, {248, 248, 252}}};
const Ramp kRoof{{{104, 36, 36}, {148, 52, 44}, {192, 80, 56}, {228, 124, 84}, {244, 172, 124}}};
const Ramp kSlate{{{36, 48, 84}, {52, 72, 120}, {76, 104, 160}, {112, 144, 196}, {160, 188, 224}}};
const Ramp kWood{{{76, 48, 32}, {112, 72, 40}, {152, 104, 56}, {192, 140, 80}, {224, 180, 116}}};
const Ramp kGold{{{124, 84, 24}, {176, 128, 36}, {224, 176, 56}, {248, 216, 96}, {252, 244, 176}}};
const Ramp kEvil{{{44, 24, 56}, {72, 36, 88}, {108, 52, 124}, {148, 80, 164}, {196, 132, 208}}};
const Ramp kEmber{{{132, 28, 32}, {192, 44, 40}, {236, 88, 48}, {252, 152, 64}, {252, 220, 120}}};
const Ramp kMarsh{{{52, 68, 52}, {76, 92, 60}, {100, 116, 72}, {128, 140, 88}, {156, 164, 112}}};
const Ramp kNavy{{{16, 20, 40}, {24, 32, 60}, {36, 48, 84}, {56, 72, 116}, {84, 104, 152}}};
const Ramp kCream{{{168, 152, 124}, {200, 184, 152}, {228, 214, 184}, {244, 234, 212}, {252, 250, 240}}};
const Ramp kSkin{{{148, 92, 68}, {196, 128, 92}, {228, 168, 128}, {244, 200, 164}, {252, 228, 204}}};
const Ramp kMithril{{{48, 120, 140}, {72, 168, 188}, {120, 212, 224}, {176, 240, 244}, {232, 252, 252}}};
const Ramp kRust{{{96, 40, 28}, {140, 60, 36}, {180, 88, 48}, {212, 124, 72}, {236, 164, 108}}};
const Ramp kSky{{{60, 84, 140}, {96, 128, 180}, {148, 176, 212}, {200, 212, 228}, {236, 236, 236}}};
const Ramp kDusk{{{88, 52, 96}, {152, 76, 100}, {212, 112, 96}, {244, 164, 100}, {252, 212, 140}}};

namespace {

const Ramp* const kRamps[] = {&kGrass, &kLeaf,  &kWater, &kSand,    &kEarth, &kStone, &kSnowRock,
                              &kRoof,  &kSlate, &kWood,  &kGold,    &kEvil,  &kEmber, &kMarsh,
                              &kNavy,  &kCream, &kSkin,  &kMithril, &kRust,  &kSky,   &kDusk};

}  // namespace

const std::vector<Rgb>& PaletteColours() {
  static const std::vector<Rgb> colours = [] {
    std::vector<Rgb> all{kInk};
    for (const Ramp* ramp : kRamps)
      for (const Rgb& c : ramp->c) all.push_back(c);
    return all;
  }();
  return colours;
}

Rgb Darker(Rgb c, int steps) {
  for (const Ramp* ramp : kRamps)
    for (int i = 0; i < 5; ++i)
      if (ramp->c[i] == c) return (*ramp)[i - steps];
  return c;
}

bool IsPaletteColour(Rgb c) {
  const auto& all = PaletteColours();
  return std::find(all.begin(), all.end(), c) != all.end();
}

}  // namespace art
