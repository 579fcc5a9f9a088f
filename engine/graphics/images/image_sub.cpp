#include "engine/graphics/images/image_sub.h"

#include "engine/graphics/images/image_record.h"
#include "engine/graphics/images/image_source.h"
#include "engine/graphics/images/image_storage.h"

int LinkSubImage(int parent, int handle, int x, int y, int width, int height, int loaderFlag) {
  ImageRecord* from = GetImageRecord(parent, loaderFlag);
  ImageRecord* record = GetImageRecord(handle, 1);
  if (from == nullptr || record == nullptr || from->origin == nullptr || record == from) return -1;
  if (x < 0 || y < 0 || x >= from->width || y >= from->height) return -1;
  // An empty rectangle would make an image that covers no pixel and no tile.
  if (width <= 0 || height <= 0) return -1;
  if (width > from->width - x) width = from->width - x;
  if (height > from->height - y) height = from->height - y;

  ReleaseImageOrigin(record->origin);
  record->origin = from->origin;
  ++record->origin->refCount;
  if (record->source != from->source) {
    ReleaseImageSourceReference(record->source);
    record->source = from->source;
    AddImageSourceReference(record->source);
  }
  record->sourceX = from->sourceX + x;
  record->sourceY = from->sourceY + y;
  record->originX = from->originX + x;
  record->originY = from->originY + y;
  record->width = width;
  record->height = height;
  BuildImageDrawInfo(handle, 1);
  return 0;
}

int InitSubImage(int handle, int x, int y, int width, int height, int parent, int loaderFlag) {
  return LinkSubImage(parent, handle, x, y, width, height, loaderFlag);
}

int CreateSubImageForLoader(int x, int y, int width, int height, int parent, int loaderFlag) {
  if (GetImageRecord(parent, loaderFlag) == nullptr) return -1;
  const int handle = AllocateImageHandle();
  if (handle < 0) return -1;
  if (InitSubImage(handle, x, y, width, height, parent, loaderFlag) != 0) {
    DeleteHandle(handle);
    return -1;
  }
  return handle;
}

int CreateSubImage(int x, int y, int width, int height, int parent) {
  return CreateSubImageForLoader(x, y, width, height, parent, 0);
}
