#include "game/ui/tools/tool_line.h"

#include <algorithm>
#include <cstdlib>

int BuildToolLine(CZVTilePath& path, int startColumn, int startRow, int endColumn, int endRow) {
  path.Clear();
  const int dc = endColumn - startColumn, dr = endRow - startRow;
  const int cLo = std::min(startColumn, endColumn), cHi = std::max(startColumn, endColumn);
  const int rLo = std::min(startRow, endRow), rHi = std::max(startRow, endRow);
  const int ac = std::abs(dc), ar = std::abs(dr);
  const bool sameSign = (dc > 0 && dr > 0) || (dc < 0 && dr < 0);
  const bool oppositeSigns = (dc > 0 && dr < 0) || (dc < 0 && dr > 0);

  if (dr == 0) {
    for (int c = cLo; c <= cHi; ++c) path.Add(c, startRow);
  } else if (dc == 0) {
    for (int r = rLo; r <= rHi; ++r) path.Add(startColumn, r);
  } else if (dc == dr) {
    // Falling to the right: each step goes right, then down.
    for (int i = 0; i <= ac; ++i) {
      path.Add(cLo + i, rLo + i);
      if (i < ac) path.Add(cLo + i + 1, rLo + i);
    }
  } else if (sameSign && ac == ar + 1) {
    for (int i = 0; i <= ar; ++i) {
      path.Add(cLo + i, rLo + i);
      path.Add(cLo + i + 1, rLo + i);
    }
  } else if (sameSign && ar == ac + 1) {
    for (int i = 0; i <= ac; ++i) {
      path.Add(cLo + i, rLo + i);
      path.Add(cLo + i, rLo + i + 1);
    }
  } else if (dc == -dr) {
    // Rising to the right: from the upper right end each step goes down, then left.
    for (int i = 0; i <= ar; ++i) {
      path.Add(cHi - i, rLo + i);
      if (i < ar) path.Add(cHi - i, rLo + i + 1);
    }
  } else if (oppositeSigns && ar == ac + 1) {
    for (int i = 0; i <= ac; ++i) {
      path.Add(cHi - i, rLo + i);
      path.Add(cHi - i, rLo + i + 1);
    }
  } else if (oppositeSigns && ac == ar + 1) {
    for (int i = 0; i <= ar; ++i) {
      path.Add(cHi - i, rLo + i);
      path.Add(cHi - i - 1, rLo + i);
    }
  }
  return 0;
}
