// The hardware end of 2D drawing: an image's tile pieces become textured triangles in
// the vertex batch, two per piece, placed with the pixel-centre offset, clipped to the
// draw area, scaled, mirrored or mapped onto four corner points; coloured rectangles,
// user vertices, and subtractive blending emulated on devices that cannot subtract.
//
// Every function returns -1 without a device and 0 otherwise unless it says more.
#pragma once

#include <cstdint>

struct ImageRecord;
struct TileDrawEntry;
struct ScreenTexturedVertex;

// The whole image with its top-left corner at (x, y); exact draws every texel onto one
// pixel. blend is the blend source's record or null.
int HardwareDrawImage(const ImageRecord* blend, int x, int y, float fx, float fy, const ImageRecord* record,
                      int transparency, int exact);
// The whole image into the rectangle (x1, y1)-(x2, y2); reversed corners mirror. integer
// says the corners came as whole numbers. -1 for a rectangle without width or height.
int HardwareDrawImageStretched(const ImageRecord* record, const ImageRecord* blend, float x1, float y1, float x2,
                               float y2, int transparency, int integer);
// The four-point draws, in quad_four_point.cpp:
// The whole image onto the corner points top-left (x1, y1), top-right (x2, y2),
// bottom-left (x3, y3) and bottom-right (x4, y4).
int HardwareDrawImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                           const ImageRecord* record, const ImageRecord* blend, int transparency, int extra);
// The same with whole-number corners (the form a blend source is drawn with).
int HardwareDrawImageQuad(const ImageRecord* record, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                          const ImageRecord* blend, int transparency, int extra);
// One tile piece onto four points (top-left, top-right, bottom-left, bottom-right): a
// parallelogram as two triangles, any other quad as a grid of 7 x 7 cells.
int HardwareDrawQuadTile(const float* corners, const TileDrawEntry& entry, int flags);

// The fills, raw vertices, subtract emulation and stage helpers, in quad_fill.cpp:
// A rectangle (right and bottom exclusive) in the screen colour, under the blend mode and
// multiplied by the draw colour, clipped to the draw area.
int HardwareFillRect(int left, int top, int right, int bottom, uint32_t screenColor);
// User vertices (screen position, reciprocal w, diffuse, one texture pair) as the
// primitive kind, textured with the image's tile (record null: none). With fill the
// texture pair of every six vertices is set to the image's first piece (u swapped with
// swap).
int HardwareDrawVertices(int tileIndex, int transparency, const ImageRecord* record,
                         const ScreenTexturedVertex* vertices, int count, int primitiveKind, int extraFlags, int fill,
                         int swap);

// Around a draw in subtract mode on a device that cannot subtract: the rectangle
// (left, top, right, bottom) is inverted and add blending selected; afterwards inverted
// again and subtract selected. The result is destination - source x alpha, saturated.
int BeginSubtractEmulation(const int* rect);
int EndSubtractEmulation(const int* rect);
// 1 when a subtract draw of an image in textures needs the emulation.
int NeedsSubtractEmulation();

// Lighting on or off through the cache, marking the draw state dirty. -1 when the device
// refuses.
int SetDeviceLighting(int on);
// Texture stages 0..7 each read coordinate set i.
int ResetTexCoordIndices();

// The flag word of a draw of the image (transparency, the texture's alpha kinds).
int ImageDrawFlags(const ImageRecord* record, int transparency);
