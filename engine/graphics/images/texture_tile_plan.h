// How one side of an image is cut into texture tiles when the device limits texture
// sizes or wants powers of two: below the maximum a side is one tile; above it, tiles of
// the maximum and then ever smaller powers of two, except that a remainder of more than
// three quarters of the last tile doubles that tile instead, so that few tiles are drawn.
#pragma once

// Tiles one side can be cut into at most; a plan that would need more is refused.
const int kMaxTilesPerSide = 64;

// The tile sizes along one side of `size` pixels into sizes (room for kMaxTilesPerSide).
// maximum 0 means the device's maximum texture size; wholeTile asks for one tile up to
// the maximum (a power of two); powerOfTwo forbids a tile of the exact size even where
// the device allows one. The count of tiles, or -1 when more than kMaxTilesPerSide would
// be needed or the maximum is not positive.
int PlanTextureTiles(int maximum, int size, int* sizes, int wholeTile, int powerOfTwo);
