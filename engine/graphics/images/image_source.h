// Where an image's pixels came from, kept so that they can be written again after the
// device has been lost: a file name, a copy of a file image in memory, or copies of the
// pictures it was made from. One source is shared, reference counted, by an image and
// the sub images cut from it. A source is one engine allocation: this header, then the
// data it points to.
#pragma once

#include <cstddef>

struct PixelImage;

struct ImageSource {
  int unused;
  char* fileName;
  PixelImage* color;
  PixelImage* alpha;
  void* fileData;
  int fileSize;
  void* alphaData;
  int alphaSize;
  int mirror;
  int refCount;
};

// One more image refers to the source (null is ignored).
void AddImageSourceReference(ImageSource* source);
// One image fewer; the source is freed when none is left (null is ignored).
void ReleaseImageSourceReference(ImageSource* source);
