#include "game/ui/toolkit/skin_drawing.h"

#include "game/ui/toolkit/library_calls.h"

int SkinTextColor(const CUI_Skin* skin) {
  return skin ? g_UILibrary.MakeScreenColor(skin->textRed, skin->textGreen, skin->textBlue) : 0;
}

int SkinEdgeColor(const CUI_Skin* skin) {
  return skin ? g_UILibrary.MakeScreenColor(skin->edgeRed, skin->edgeGreen, skin->edgeBlue) : 0;
}

int DrawSkinSlicePart(const CUI_Skin* skin, int slice, int x, int y, int width, int height) {
  if (!skin || slice < 0 || slice >= CUI_Skin::kSliceCount) return -1;
  if (width <= 0 || height <= 0) return 0;
  g_UILibrary.DrawImagePart(x, y, skin->x[slice], skin->y[slice], width, height, skin->picture, 1, 0);
  return 0;
}

int DrawSkinSlice(const CUI_Skin* skin, int slice, int x, int y) {
  if (!skin || slice < 0 || slice >= CUI_Skin::kSliceCount) return -1;
  return DrawSkinSlicePart(skin, slice, x, y, skin->w[slice], skin->h[slice]);
}

int DrawSkinTileRow(const CUI_Skin* skin, int slice, int x, int y, int length) {
  if (!skin || slice < 0 || slice >= CUI_Skin::kSliceCount) return -1;
  const int size = skin->w[slice];
  if (size <= 0) return 0;
  const int whole = length / size;
  for (int i = 0; i < whole; ++i) DrawSkinSlice(skin, slice, x + i * size, y);
  DrawSkinSlicePart(skin, slice, x + whole * size, y, length % size, skin->h[slice]);
  return 0;
}

int DrawSkinTileColumn(const CUI_Skin* skin, int slice, int x, int y, int length) {
  if (!skin || slice < 0 || slice >= CUI_Skin::kSliceCount) return -1;
  const int size = skin->h[slice];
  if (size <= 0) return 0;
  const int whole = length / size;
  for (int i = 0; i < whole; ++i) DrawSkinSlice(skin, slice, x, y + i * size);
  DrawSkinSlicePart(skin, slice, x, y + whole * size, skin->w[slice], length % size);
  return 0;
}

int DrawSkinBox(int x, int y, int width, int height, const CUI_Skin* skin) {
  if (!skin) return -1;
  const int* w = skin->w;
  const int* h = skin->h;
  DrawSkinSlice(skin, 0, x, y);
  DrawSkinSlice(skin, 2, x + width - w[2], y);
  DrawSkinSlice(skin, 6, x, y + height - h[6]);
  DrawSkinSlice(skin, 8, x + width - w[8], y + height - h[8]);
  // The bottom edge sits on the bottom-left corner's height and the right edge beside
  // the top-right corner's width.
  if (w[1] > 0) DrawSkinTileRow(skin, 1, x + w[0], y, width - w[0] - w[2]);
  if (w[7] > 0) DrawSkinTileRow(skin, 7, x + w[6], y + height - h[6], width - w[6] - w[8]);
  if (h[3] > 0) DrawSkinTileColumn(skin, 3, x, y + h[0], height - h[0] - h[6]);
  if (h[5] > 0) DrawSkinTileColumn(skin, 5, x + width - w[2], y + h[2], height - h[2] - h[8]);
  if (w[4] > 0 && h[4] > 0) {
    const int across = width - w[3] - w[5];
    const int down = height - h[1] - h[7];
    const int columns = across / w[4];
    const int rows = down / h[4];
    const int left = x + w[3];
    for (int r = 0; r < rows; ++r) {
      const int top = y + h[1] + r * h[4];
      for (int c = 0; c < columns; ++c) DrawSkinSlice(skin, 4, left + c * w[4], top);
      DrawSkinSlicePart(skin, 4, left + columns * w[4], top, across % w[4], h[4]);
    }
    const int top = y + h[1] + (rows > 0 ? rows : 0) * h[4];
    for (int c = 0; c < columns; ++c) DrawSkinSlicePart(skin, 4, left + c * w[4], top, w[4], down % h[4]);
    DrawSkinSlicePart(skin, 4, left + columns * w[4], top, across % w[4], down % h[4]);
  }
  return 0;
}

int DrawSkinThumbH(const CUI_Skin* skin, int x, int y, int length) {
  if (!skin || length <= 0) return -1;
  DrawSkinSlice(skin, 3, x, y);
  DrawSkinTileRow(skin, 4, x + skin->w[3], y, length - skin->w[3] - skin->w[5]);
  DrawSkinSlice(skin, 5, x + length - skin->w[5], y);
  return 0;
}

int DrawSkinThumbV(const CUI_Skin* skin, int x, int y, int length) {
  if (!skin || length <= 0) return -1;
  DrawSkinSlice(skin, 3, x, y);
  DrawSkinTileColumn(skin, 4, x, y + skin->h[3], length - skin->h[3] - skin->h[5]);
  DrawSkinSlice(skin, 5, x, y + length - skin->h[5]);
  return 0;
}
