#include <windows.h>

#include <new>

#include "engine/media/dshow/win32/dshow_base_pin.h"
#include "engine/media/dshow/win32/dshow_enumerators.h"
#include "engine/media/dshow/win32/dshow_media_type.h"

D_CEnumMediaTypes::D_CEnumMediaTypes(D_CBasePin* pin, ULONG position)
    : D_CUnknown("D_CEnumMediaTypes", nullptr), m_pin(pin), m_position(position) {
  m_pin->AddRef();
}

D_CEnumMediaTypes::~D_CEnumMediaTypes() { m_pin->Release(); }

HRESULT STDMETHODCALLTYPE D_CEnumMediaTypes::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (out != nullptr && IsEqualIID(iid, IID_IEnumMediaTypes)) {
    return GetInterface(static_cast<IEnumMediaTypes*>(this), out);
  }
  return D_CUnknown::NonDelegatingQueryInterface(iid, out);
}

HRESULT STDMETHODCALLTYPE D_CEnumMediaTypes::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) {
  if (types == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
  ULONG got = 0;
  while (got < count) {
    AM_MEDIA_TYPE type = {};
    if (m_pin->GetMediaType(static_cast<int>(m_position), &type) != S_OK) break;
    AM_MEDIA_TYPE* copy = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (copy == nullptr) {
      FreeMediaTypeFields(&type);
      break;
    }
    *copy = type;  // the fields move into the task-allocated record
    types[got++] = copy;
    ++m_position;
  }
  if (fetched != nullptr) *fetched = got;
  return got == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE D_CEnumMediaTypes::Skip(ULONG count) {
  for (ULONG i = 0; i < count; ++i) {
    AM_MEDIA_TYPE type = {};
    if (m_pin->GetMediaType(static_cast<int>(m_position), &type) != S_OK) return S_FALSE;
    FreeMediaTypeFields(&type);
    ++m_position;
  }
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CEnumMediaTypes::Reset() {
  m_position = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CEnumMediaTypes::Clone(IEnumMediaTypes** copy) {
  if (copy == nullptr) return E_POINTER;
  D_CEnumMediaTypes* clone = new (std::nothrow) D_CEnumMediaTypes(m_pin, m_position);
  if (clone == nullptr) return E_OUTOFMEMORY;
  return clone->NonDelegatingQueryInterface(IID_IEnumMediaTypes, reinterpret_cast<void**>(copy));
}
