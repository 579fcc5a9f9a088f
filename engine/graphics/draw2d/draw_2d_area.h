// The draw area narrowed for one draw: into the area in force (ordered, so that right
// and bottom never fall below left and top) with the software renderer's copy following,
// and restored when the draw is over, whatever it gave. The device viewport is not
// touched: the hardware builders clip to the draw area themselves.
#pragma once

struct SavedDrawArea {
  int area[4];
  float areaF[4];
  int empty;
};

SavedDrawArea NarrowDrawArea(int left, int top, int right, int bottom);
void RestoreDrawArea(const SavedDrawArea& saved);
