// Drawing with skins: the nine-slice box, one slice tiled along a row or a column, and
// the three-piece thumb of a scroll bar. Every piece is a transparent, unmirrored part
// of the skin's picture; a piece whose width or height is 0 or less is not drawn.
// Tiling a slice over a length draws it whole length / size times, then once more cut
// to the rest. Each returns 0 unless said otherwise; a null skin draws nothing and is -1.
#pragma once

#include "game/ui/toolkit/skin.h"

// The screen colours of a skin's text and edge; 0 for no skin.
int SkinTextColor(const CUI_Skin* skin);
int SkinEdgeColor(const CUI_Skin* skin);

// One slice at (x, y) whole, or cut to width by height from its top-left corner.
int DrawSkinSlice(const CUI_Skin* skin, int slice, int x, int y);
int DrawSkinSlicePart(const CUI_Skin* skin, int slice, int x, int y, int width, int height);

// The nine-slice box. A box smaller than its corners shows the four corners overlapping
// and no edges.
int DrawSkinBox(int x, int y, int width, int height, const CUI_Skin* skin);
// The slice repeated along x (along y) over the length; nothing when the slice's width
// (height) is 0 or less.
int DrawSkinTileRow(const CUI_Skin* skin, int slice, int x, int y, int length);
int DrawSkinTileColumn(const CUI_Skin* skin, int slice, int x, int y, int length);
// A bar along x (along y): slice 3 at the start, slice 5 at the end and slice 4 tiled
// between. -1 and nothing drawn for a length of 0 or less.
int DrawSkinThumbH(const CUI_Skin* skin, int x, int y, int length);
int DrawSkinThumbV(const CUI_Skin* skin, int x, int y, int length);
