#pragma once
// Small pieces that buildings, markers and pictures are put together from.
// Each draws flat shaded parts; an outline pass over the finished sprite
// (Outline) gives the ink line around the whole silhouette.
#include "tools/artgen/canvas.h"

namespace art {

// A house seen from the front and above: a roof of roofH rows over a wall of
// wallH rows, with a door and a window.
void House(Canvas& c, int x, int y, int w, int roofH, int wallH, const Ramp& roof, const Ramp& wall);
// A round tower: a wall of w x h under a cone roof of roofH rows.
void Tower(Canvas& c, int x, int y, int w, int h, int roofH, const Ramp& roof, const Ramp& wall, Rgb window);
// A crenellated wall of w x h.
void Battlement(Canvas& c, int x, int y, int w, int h, const Ramp& wall);
// A flag on a pole whose foot is at (x, y).
void Flag(Canvas& c, int x, int y, int poleH, const Ramp& cloth);
// A round tree crown with a trunk, centred at (x, y).
void Tree(Canvas& c, int x, int y, int r);
// A rectangle shaded along a ramp, lit on its upper left.
void Block(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, int base);
// A digit 0-9 of a 3 x 5 pixel font drawn at a scale.
void Digit(Canvas& c, int x, int y, int digit, int scale, Rgb colour);
int DigitsWidth(int number, int scale);
void Number(Canvas& c, int x, int y, int number, int scale, Rgb colour);

}  // namespace art
