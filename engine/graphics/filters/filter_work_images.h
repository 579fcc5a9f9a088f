// Where the passes of a filter read and write: the drawable work images of the shader
// path (two of each power-of-two size, made on first use), the copy of a source that is
// not one whole texture, the copy of the result into the caller's destination; and the
// software path's reading of the pictures into memory and writing the result back.
#pragma once

struct ImageFilterContext;

constexpr int kFilterWorkImageCount = 32;

// The source and destination of the context's pass. Without usable pixel shaders the pass
// writes straight into the destination. Otherwise it writes into a work image when it
// must not draw into its own source (needsWorkImage) or the destination cannot be drawn
// into, and into the first work image of a pair when the pass alternates (so that the last
// pass of a two-pass filter lands in the real destination); a first pass whose source is
// split over tiles or cut from a larger picture reads a copy of it in a work image, and
// one that reads beyond its rectangle (readsBeyondRectangle) a copy whose rest repeats
// the rectangle's edges, unless the rectangle is its whole texture. 0, or
// -1 when an image does not check or a work image cannot be made (logged).
int PrepareFilterWorkImages(ImageFilterContext* context, int passCount, int needsWorkImage, int* source,
                            int* destination);

// After the passes: the rectangle the last pass wrote into lastDestination copied to the
// caller's destination, unless the shaders are not in use or the last pass wrote there
// already. The context gives the place and the output size. 0, or -1 when the copy could
// not be read or written.
int CopyFilterResult(const ImageFilterContext* context, int lastDestination, int destination);

// Software path: the source rectangle (and, for a blend filter, the blend image's) read
// into the context's pictures; the destination picture is a new one of the output size
// (width and height -1: the rectangle's) or, with keepDestination, the destination's own
// pixels at the destination place. 0, or -1 with nothing kept.
int PrepareFilterImages(ImageFilterContext* context, int keepDestination, int width, int height);
// Writes the destination picture to the destination place and frees the three. 0, or -1
// when the write fails.
int ReleaseFilterWorkImages(ImageFilterContext* context);

// Every texture piece of the image drawn into the drawable target at its place in the
// image (with the draw state's blend mode). 0, or -1.
int DrawImageTilesInto(int image, int target);
// The rectangle (left, top, right, bottom) of the image drawn into the drawable target
// at its place, and the whole rest of the target's texture filled from the rectangle's
// edges: each pixel beyond takes the rectangle's nearest pixel. 0, or -1.
int DrawImageClampedInto(int image, const int* rect, int target);

// Shader path, before the passes of a blend filter: a blend image split over several
// tiles is copied whole into the work image that holds blend images (kFilterWorkBlendCopy),
// which the context then names as its blend image, with the copied image's size in
// blendCopyWidth and blendCopyHeight (0 when nothing was copied). 0, or -1 when the
// image does not check or the copy cannot be made.
int PrepareFilterBlendImage(ImageFilterContext* context);

// The second argument of GetFilterWorkImage for the image of a size that holds a copy of
// a blend image (beside the pair 0 and 1 the passes use).
constexpr int kFilterWorkBlendCopy = 2;
// The work image at table index 2 x log2(size) + which (which 0 or 1), or the blend copy
// of the size, made on first use in one texture whatever texture limit the settings hold;
// 0 when it cannot be made or the device cannot hold it in one texture (logged).
int GetFilterWorkImage(int size, int which);
// Forgets every work image; the graphics shut-down calls it after deleting the images, so
// that no stale handle is drawn into after a restart.
void ForgetFilterWorkImages();
// The smallest power of two not below n (1 for n <= 1).
int FilterPowerOfTwo(int n);
