#include "engine/graphics/images/image_source.h"

#include "engine/core/base/mem_alloc.h"

void AddImageSourceReference(ImageSource* source) {
  if (source != nullptr) ++source->refCount;
}

void ReleaseImageSourceReference(ImageSource* source) {
  if (source == nullptr) return;
  if (--source->refCount <= 0) MemFree(source);
}
