#pragma once
#include "tools/artgen/canvas.h"

namespace art {

// One 32 x 32 frame of an army's figure: dir 0 up, 1 down, 2 right, 3 left;
// step 0 or 1.
void DrawArmyFigure(Canvas& sheet, int x, int y, bool evil, int dir, int step);

}  // namespace art
