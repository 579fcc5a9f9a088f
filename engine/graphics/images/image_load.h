// Images made from pictures: loaded from a file through the image readers, made from a
// picture in memory, or created blank as a render target. Each load records where its
// pixels came from (image_source.h), so that the image can be filled again after the
// device has been lost. With asynchronous loading on, a load into a new image returns the
// handle at once and a loading job fills it: until the job ends the handle reads as
// loading, drawing it fails and deleting it cancels the job (or waits for a running one).
#pragma once

struct PixelImage;
struct ImageCreateParams;

// A new image of the picture file (and its "_a" alpha companion when there is one), the
// transparent colour black. -1 for a file no reader accepts: a missing file logs
// "画像ファイル <full path> がありません"; an existing file that is no picture is offered
// to CreateMovieImage (image_movie.h). Asynchronous when asynchronous loading is on.
int LoadImageFile(const char* fileName, int flag);
// An image of a picture file's bytes in memory, with alphaData (when given) a second file
// image whose picture becomes the alpha channel; a copy of the bytes is kept as the
// source. With reuse 0 a new image is made; otherwise the pixels of the image `reuse`
// are replaced, which must have the picture's size (always at once; a reused image must
// not be loading). The new handle, 0 when reusing, or
// -1 (nothing changes) for bytes no reader accepts, a bad or mismatched image to reuse.
// A new image is asynchronous like LoadImageFile when the bytes fit a job.
int LoadImageFromMemory(const void* data, int size, const void* alphaData, int alphaSize, int mirror, int reuse);
// A new image holding a copy of the picture (the copy is kept as its source). -1 for a
// bad picture or when the image cannot be made.
int LoadImageFromPixelImage(const PixelImage* picture);
// In image_create.cpp, with the next one:
// A new drawable image (a render target) of the size with the current settings, with an
// alpha channel when alpha is set. -1 for a bad size, and for alpha on the software path.
int CreateBlankImage(int width, int height, int alpha);
// A new image of the size made with the given settings (alpha channel = their alpha
// field, one level unless the settings ask for more), passThrough handed on to the
// storage. Outside a loader it first waits while the window is inactive. With async set
// and not inside a loader the storage is made by a loading job: the handle comes back at
// once and reads as loading until the job ends it (a failing job deletes it); where no
// job can be queued the storage is made at once. -1 when the image cannot be made (no
// handle is left behind).
int CreateImageWithSettings(const ImageCreateParams& params, int width, int height, int passThrough, int async,
                            int loaderFlag);

// Storage of the picture's size and kind for the image (a new one), then the pixels
// written with the colour key. 0, or -1 (the image handle is then deleted).
int BuildImageFromPixelImages(const ImageCreateParams& params, int image, const PixelImage* color,
                              const PixelImage* alpha, int loaderFlag);
// Writes the image-sized area at (x, y) of the picture into the image and remembers
// (x, y) as the image's place in its source. 0, or -1.
int CopyPixelImageAreaToImage(const PixelImage* color, const PixelImage* alpha, int x, int y, int image, int colorKey,
                              int loaderFlag);
// The image's source becomes a file name (made full), a copy of a file image in memory,
// or copies of pictures, in that order of preference; with a valid parent image instead
// the parent's source is shared. The old source is let go. 0, or -1 (logged) when the
// copy cannot be made (the image then keeps none).
int RecordImageSource(int image, const char* fileName, const void* data, int size, const void* alphaData, int alphaSize,
                      const PixelImage* color, const PixelImage* alpha, int mirror, int parent);
