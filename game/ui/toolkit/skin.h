// A skin: a nine-slice picture cut from the one skin picture, with a text and an edge
// colour. Slices are numbered 0 top-left, 1 top, 2 top-right, 3 left, 4 centre, 5 right,
// 6 bottom-left, 7 bottom, 8 bottom-right. Boxes use all nine; a control's margins come
// from its normal skin (left w[3], right w[5], top h[1], bottom h[7]); scroll bars use
// slice 0 as the back arrow, 1 as the track, 2 as the forward arrow and 3, 4, 5 as the
// thumb's start cap, body and end cap.
#pragma once

struct CUI_Skin {
  static const int kSliceCount = 9;

  int picture = -1;  // image handle of the skin picture
  int x[kSliceCount] = {};
  int y[kSliceCount] = {};
  int w[kSliceCount] = {};
  int h[kSliceCount] = {};
  int textRed = 0, textGreen = 0, textBlue = 0;
  int edgeRed = 0, edgeGreen = 0, edgeBlue = 0;
};
