// Sub images: a rectangle of another image under a handle of its own, sharing the
// parent's pixels and source. Coordinates are relative to the parent; a sub image of a
// sub image is relative to its own parent, and all of them share the first image's
// origin.
#pragma once

// A new image for (x, y, width, height) of the parent, or -1. The rectangle must start
// inside the parent and have a positive size; what reaches beyond the parent is cut off.
int CreateSubImage(int x, int y, int width, int height, int parent);
// The same with the loader flag passed to the parent's look-up, for images whose load
// may still be pending.
int CreateSubImageForLoader(int x, int y, int width, int height, int parent, int loaderFlag);

// The two steps behind them: InitSubImage makes an existing empty handle the sub image
// (through LinkSubImage). 0 or -1.
int InitSubImage(int handle, int x, int y, int width, int height, int parent, int loaderFlag);
int LinkSubImage(int parent, int handle, int x, int y, int width, int height, int loaderFlag);
