#include <windows.h>

#include <new>

#include "engine/media/dshow/win32/dshow_base_filter.h"
#include "engine/media/dshow/win32/dshow_base_pin.h"
#include "engine/media/dshow/win32/dshow_enumerators.h"

D_CEnumPins::D_CEnumPins(D_CBaseFilter* filter, ULONG position)
    : D_CUnknown("D_CEnumPins", nullptr), m_filter(filter), m_position(position) {
  m_filter->AddRef();
}

D_CEnumPins::~D_CEnumPins() { m_filter->Release(); }

HRESULT STDMETHODCALLTYPE D_CEnumPins::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (out != nullptr && IsEqualIID(iid, IID_IEnumPins)) return GetInterface(static_cast<IEnumPins*>(this), out);
  return D_CUnknown::NonDelegatingQueryInterface(iid, out);
}

HRESULT STDMETHODCALLTYPE D_CEnumPins::Next(ULONG count, IPin** pins, ULONG* fetched) {
  if (pins == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
  ULONG got = 0;
  while (got < count) {
    D_CBasePin* pin = m_filter->GetPin(static_cast<int>(m_position));
    if (pin == nullptr) break;
    pins[got] = pin;
    pin->AddRef();
    ++got;
    ++m_position;
  }
  if (fetched != nullptr) *fetched = got;
  return got == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE D_CEnumPins::Skip(ULONG count) {
  const ULONG pins = static_cast<ULONG>(m_filter->GetPinCount());
  if (m_position + count > pins) {
    m_position = pins;
    return S_FALSE;
  }
  m_position += count;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CEnumPins::Reset() {
  m_position = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CEnumPins::Clone(IEnumPins** copy) {
  if (copy == nullptr) return E_POINTER;
  D_CEnumPins* clone = new (std::nothrow) D_CEnumPins(m_filter, m_position);
  if (clone == nullptr) return E_OUTOFMEMORY;
  return clone->NonDelegatingQueryInterface(IID_IEnumPins, reinterpret_cast<void**>(copy));
}
