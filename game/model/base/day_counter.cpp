#include "game/model/base/day_counter.h"

int* GetDayCounter() {
  static int day = 0;
  return &day;
}
