#include "engine/media/dshow/win32/dshow_media_type.h"

#include <cstring>

namespace {

MediaGuid ToMediaGuid(const GUID& guid) {
  MediaGuid out;
  static_assert(sizeof out.bytes == sizeof guid, "GUID size");
  std::memcpy(out.bytes, &guid, sizeof guid);
  return out;
}

}  // namespace

void FreeMediaTypeFields(AM_MEDIA_TYPE* type) {
  if (type->pbFormat != nullptr) CoTaskMemFree(type->pbFormat);
  if (type->pUnk != nullptr) type->pUnk->Release();
  std::memset(type, 0, sizeof *type);
}

HRESULT CopyMediaTypeFields(AM_MEDIA_TYPE* dst, const AM_MEDIA_TYPE* src) {
  *dst = *src;
  if (src->cbFormat > 0 && src->pbFormat != nullptr) {
    dst->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(src->cbFormat));
    if (dst->pbFormat == nullptr) {
      std::memset(dst, 0, sizeof *dst);
      return E_OUTOFMEMORY;
    }
    std::memcpy(dst->pbFormat, src->pbFormat, src->cbFormat);
  } else {
    dst->pbFormat = nullptr;
    dst->cbFormat = 0;
  }
  if (dst->pUnk != nullptr) dst->pUnk->AddRef();
  return S_OK;
}

AM_MEDIA_TYPE* CloneMediaType(const AM_MEDIA_TYPE* src) {
  AM_MEDIA_TYPE* copy = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
  if (copy == nullptr) return nullptr;
  if (FAILED(CopyMediaTypeFields(copy, src))) {
    CoTaskMemFree(copy);
    return nullptr;
  }
  return copy;
}

void DeleteMediaType(AM_MEDIA_TYPE* type) {
  if (type == nullptr) return;
  FreeMediaTypeFields(type);
  CoTaskMemFree(type);
}

int SameMediaType(const AM_MEDIA_TYPE* a, const AM_MEDIA_TYPE* b) {
  if (!IsEqualGUID(a->majortype, b->majortype) || !IsEqualGUID(a->subtype, b->subtype) ||
      !IsEqualGUID(a->formattype, b->formattype) || a->cbFormat != b->cbFormat) {
    return 0;
  }
  return a->cbFormat == 0 || std::memcmp(a->pbFormat, b->pbFormat, a->cbFormat) == 0 ? 1 : 0;
}

MediaTypeGuids MediaTypeGuidsOf(const AM_MEDIA_TYPE* type) {
  MediaTypeGuids guids;
  guids.major = ToMediaGuid(type->majortype);
  guids.subtype = ToMediaGuid(type->subtype);
  guids.format = ToMediaGuid(type->formattype);
  return guids;
}
