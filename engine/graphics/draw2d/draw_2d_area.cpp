#include "engine/graphics/draw2d/draw_2d_area.h"

#include "engine/graphics/render_state/draw_settings.h"
#include "engine/softrender/softrender.h"

namespace {

void Apply(const int* area) {
  DrawSettings& s = Graphics().draw;
  for (int i = 0; i < 4; ++i) {
    s.drawArea[i] = area[i];
    s.drawAreaF[i] = static_cast<float>(area[i]);
  }
  SetMemImageDrawArea(area);
}

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

SavedDrawArea NarrowDrawArea(int left, int top, int right, int bottom) {
  DrawSettings& s = Graphics().draw;
  SavedDrawArea saved;
  for (int i = 0; i < 4; ++i) {
    saved.area[i] = s.drawArea[i];
    saved.areaF[i] = s.drawAreaF[i];
  }
  saved.empty = s.drawAreaEmpty;
  const int* a = saved.area;
  int area[4] = {Clamp(left, a[0], a[2]), Clamp(top, a[1], a[3]), Clamp(right, a[0], a[2]), Clamp(bottom, a[1], a[3])};
  if (area[2] < area[0]) area[2] = area[0];
  if (area[3] < area[1]) area[3] = area[1];
  Apply(area);
  s.drawAreaEmpty = saved.empty || area[0] == area[2] || area[1] == area[3] ? 1 : 0;
  return saved;
}

void RestoreDrawArea(const SavedDrawArea& saved) {
  DrawSettings& s = Graphics().draw;
  Apply(saved.area);
  for (int i = 0; i < 4; ++i) s.drawAreaF[i] = saved.areaF[i];
  s.drawAreaEmpty = saved.empty;
}
