#pragma once
// The one palette every picture of the game is drawn from. Materials come as
// ramps from dark to light so that shading (light from the upper left) only
// ever moves along a ramp. Visible black is kInk, never (0, 0, 0): pure black
// is the transparent colour of every picture.
#include <cstdint>
#include <vector>

namespace art {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

constexpr Rgb kClear{0, 0, 0};   // the colour key
constexpr Rgb kInk{40, 24, 28};  // outlines: warm near-black

// A ramp of five shades, index 0 darkest.
struct Ramp {
  Rgb c[5];
  Rgb operator[](int i) const { return c[i < 0 ? 0 : (i > 4 ? 4 : i)]; }
};

extern const Ramp kGrass, kLeaf, kWater, kSand, kEarth, kStone, kSnowRock, kRoof, kSlate, kWood, kGold, kEvil, kEmber,
    kMarsh, kNavy, kCream, kSkin, kMithril, kRust, kSky, kDusk;

// Every colour of every ramp plus the few single colours above.
const std::vector<Rgb>& PaletteColours();
bool IsPaletteColour(Rgb c);
// The colour steps darker along its ramp (ink and the key stay as they are).
Rgb Darker(Rgb c, int steps);

}  // namespace art
