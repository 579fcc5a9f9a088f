// One part draw of the map: a part of a picture stretched into a rectangle.
#pragma once

struct CZVMapDraw {
  int x1, y1, x2, y2;
  int sourceX, sourceY, sourceWidth, sourceHeight;
  int image;
  int transparent;
};
