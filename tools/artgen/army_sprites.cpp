// The two armies' marching figures, 32 x 32, in four directions with two
// steps each: the hero's knight in blue and silver under a blue banner, and
// the evil army's horned warrior in violet armour with a red-eyed banner.
#include "tools/artgen/army_sprites.h"

#include "tools/artgen/sprite_kit.h"

namespace art {

namespace {

struct Look {
  const Ramp& armour;  // helmet, arms
  const Ramp& cloth;   // tunic, banner
  const Ramp& cape;
  Rgb emblem, eyes, weapon;
  bool horns;
};

void Pixels(Canvas& c, int x, int y, int w, int h, Rgb col) { c.Fill(x, y, w, h, col); }

void Legs(Canvas& c, int step, bool side, const Look& k) {
  // Front and back: the legs take turns to lift; side: they swing.
  if (!side) {
    int lift0 = step == 0 ? 1 : 0, lift1 = step == 0 ? 0 : 1;
    Pixels(c, 12, 24, 3, 5 - lift0, k.armour[1]);
    Pixels(c, 12, 29 - lift0, 3, 1 + 0, kWood[0]);
    Pixels(c, 17, 24, 3, 5 - lift1, k.armour[1]);
    Pixels(c, 17, 29 - lift1, 3, 1, kWood[0]);
  } else {
    int a = step == 0 ? -2 : 1, b = -a;
    Pixels(c, 14 + a, 24, 3, 5, k.armour[1]);
    Pixels(c, 14 + a, 29, 4, 1, kWood[0]);
    Pixels(c, 15 + b, 24, 3, 5, k.armour[2]);
    Pixels(c, 15 + b, 29, 4, 1, kWood[1]);
  }
}

void Banner(Canvas& c, int x, const Look& k, int step) {
  for (int y = 3; y < 27; ++y) c.Set(x, y, kWood[1]);
  c.Set(x, 2, kGold[3]);
  // The cloth ripples with the step.
  for (int j = 0; j < 7; ++j)
    for (int i = 1; i <= 7; ++i) {
      int wave = (i + step) % 4 == 0 ? 1 : 0;
      if (j + wave >= 7) continue;
      c.Set(x + i, 4 + j + wave, j == 0 ? k.cloth[3] : (i > 5 ? k.cloth[1] : k.cloth[2]));
    }
  c.Set(x + 4, 7, k.emblem);
  c.Set(x + 3, 7, k.emblem);
  c.Set(x + 4, 6, k.emblem);
  c.Set(x + 4, 8, k.emblem);
}

void Head(Canvas& c, int x, bool face, bool side, const Look& k) {
  Pixels(c, x, 8, 8, 8, k.armour[3]);
  Pixels(c, x, 8, 8, 1, k.armour[4]);
  Pixels(c, x + 7, 9, 1, 7, k.armour[1]);
  if (face) {
    int fx = side ? x + 4 : x + 1;
    int fw = side ? 4 : 6;
    Pixels(c, fx, 11, fw, 4, k.horns ? kEvil[0] : kSkin[2]);
    if (side) {
      c.Set(x + 6, 12, k.eyes);
    } else {
      c.Set(x + 2, 12, k.eyes);
      c.Set(x + 5, 12, k.eyes);
    }
  }
  if (k.horns) {
    c.Set(x - 1, 7, kSnowRock[4]);
    c.Set(x - 1, 6, kSnowRock[3]);
    c.Set(x - 2, 5, kSnowRock[3]);
    c.Set(x + 8, 7, kSnowRock[3]);
    c.Set(x + 8, 6, kSnowRock[3]);
    c.Set(x + 9, 5, kSnowRock[2]);
  } else {
    Pixels(c, x + 3, 5, 2, 3, kRoof[2]);  // plume
    c.Set(x + 5, 6, kRoof[3]);
  }
}

void Figure(Canvas& c, int dir, int step, const Look& k) {
  // dir: 0 up (back view), 1 down (front), 2 right, 3 left (drawn as right, then mirrored).
  const bool side = dir >= 2;
  if (!side) {
    Banner(c, dir == 1 ? 5 : 23, k, step);
    Legs(c, step, false, k);
    Pixels(c, 11, 16, 10, 8, k.cloth[2]);
    Pixels(c, 11, 16, 1, 8, k.cloth[3]);
    Pixels(c, 11, 21, 10, 1, kWood[1]);  // belt
    Pixels(c, 9, 16, 2, 6, k.armour[2]);
    Pixels(c, 21, 16, 2, 6, k.armour[2]);
    if (dir == 1) {
      if (k.horns) {  // the evil army wears a red eye, the hero a gold cross
        Pixels(c, 14, 18, 4, 2, k.emblem);
        Pixels(c, 15, 17, 2, 4, k.emblem);
        Pixels(c, 15, 18, 2, 2, kInk);
      } else {
        Pixels(c, 15, 17, 2, 4, k.emblem);
        Pixels(c, 14, 18, 4, 1, k.emblem);
      }
      // Weapon upright in the right hand.
      for (int y = 9; y < 22; ++y) c.Set(23, y, y < 19 ? k.weapon : kGold[2]);
      c.Set(22, 19, kGold[2]);
      c.Set(24, 19, kGold[2]);
      Head(c, 12, true, false, k);
    } else {
      Pixels(c, 10, 15, 12, 11, k.cape[2]);
      Pixels(c, 10, 15, 2, 11, k.cape[3]);
      Pixels(c, 20, 15, 2, 11, k.cape[1]);
      for (int y = 9; y < 20; ++y) c.Set(8, y, k.weapon);
      Head(c, 12, false, false, k);
    }
  } else {
    Banner(c, 8, k, step);
    Pixels(c, 10, 15, 5, 10, k.cape[1]);  // cape trailing behind
    Legs(c, step, true, k);
    Pixels(c, 13, 16, 7, 8, k.cloth[2]);
    Pixels(c, 13, 16, 1, 8, k.cloth[3]);
    Pixels(c, 13, 21, 7, 1, kWood[1]);
    // Arm and weapon held forward.
    Pixels(c, 17, 17, 3, 3, k.armour[2]);
    for (int x = 20; x < 29; ++x) c.Set(x, 18 - (x - 20) / 3, x < 22 ? kGold[2] : k.weapon);
    Head(c, 13, true, true, k);
    // Shield on the near side.
    Pixels(c, 12, 17, 4, 6, k.armour[3]);
    Pixels(c, 13, 18, 2, 4, k.emblem);
  }
}

}  // namespace

void DrawArmyFigure(Canvas& sheet, int x, int y, bool evil, int dir, int step) {
  static const Look hero{kStone, kSlate, kRoof, kGold[3], kInk, kSnowRock[4], false};
  static const Look demon{kEvil, kEvil, kEmber, kEmber[3], kEmber[4], kSnowRock[3], true};
  Canvas tile(32, 32);
  Figure(tile, dir == 3 ? 2 : dir, step, evil ? demon : hero);
  if (dir == 3) MirrorX(tile, 0, 0, 32, 32);
  Outline(tile, 0, 0, 32, 32);
  sheet.Paste(tile, 0, 0, 32, 32, x, y, true);
}

}  // namespace art
