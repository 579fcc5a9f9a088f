// 2D drawing onto the current render screen: whole images, parts, stretched, mirrored
// and four-point draws, user polygons, clearing the screen and filling images.
//
// Coordinates are pixels of the render screen (x to the right, y downwards); every draw
// is clipped to the draw area. transparency 1 honours the image's transparency (its
// colour key or alpha), 0 draws it opaque. An image in textures is drawn by the hardware
// builders, an image in a MEMIMG by the software renderer. Each returns 0, also without
// drawing while the draw area is empty, and -1 for an invalid or still-loading image or
// a blend source smaller than the image.
#pragma once

struct ScreenTexturedVertex;

// -1 until the library has started.
int DrawImage(int x, int y, int image, int transparency);
// Into (x1, y1)-(x2, y2); x2 < x1 mirrors left-right, y2 < y1 upside down.
int DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparency);
// The same with sub-pixel corners on the hardware path (truncated on the software path).
int DrawImageStretchedF(float x1, float y1, float x2, float y2, int image, int transparency);
int DrawImageMirrored(int x, int y, int image, int transparency);
// The rectangle (sourceX, sourceY, width, height) of the image at (x, y), mirrored
// left-right with mirror 1; the draw area is narrowed to it for the draw. -1 also for a
// width or height below 1.
int DrawImagePart(int x, int y, int sourceX, int sourceY, int width, int height, int image, int transparency,
                  int mirror);
// The source rectangle stretched into (x1, y1)-(x2, y2); reversed corners mirror.
int DrawImagePartStretched(int x1, int y1, int x2, int y2, int sourceX, int sourceY, int width, int height, int image,
                           int transparency);
int DrawImagePartStretchedF(float x1, float y1, float x2, float y2, int sourceX, int sourceY, int width, int height,
                            int image, int transparency);
// The whole image onto the quadrilateral whose points take its top-left (1), top-right
// (2), bottom-right (3) and bottom-left (4) corners.
int DrawImageQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int image,
                   int transparency);
// The same, the form the gate runs: extra is added to the device flag word.
int DrawImageQuad(int image, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                  int transparency, int extra);

// In draw_2d_fill.cpp, down to FillImage:
// User vertices drawn as the primitive kind (1 points .. 6 triangle fan), textured with
// the image or untextured for -5; the tint and blend parameter are multiplied into their
// colours. Nothing is drawn on the software path (0).
int DrawVertexPolygons(const ScreenTexturedVertex* vertices, int count, int primitiveKind, int image, int extraFlags);
// Frees the scratch copy of the polygon colours.
void FreeVertexPolygonScratch();

// Black over the rectangle (left, top, right, bottom) of the render screen, or all of it
// for null or a negative left or top; the depth buffer to 1.0. 0.
int ClearRenderScreen(const int* rect);
// The whole image in one colour (channels clamped to 0..255). On the hardware path only
// drawable images are filled (others: 0). -1 for an invalid image (with the loader flag
// a loading one is accepted) or without a device.
int FillImage(int image, int red, int green, int blue, int alpha, int loaderFlag);

// 1 when the blend source is at least as wide and high as the image.
int BlendImageCoversImage(int blendSource, int image);
