// The enumerators a filter and a pin hand out: of the filter's pins, and of a pin's
// preferred media types. Each holds a reference to what it enumerates.
#pragma once

#include <windows.h>

#include <strmif.h>

#include "engine/media/dshow/win32/dshow_unknown.h"

class D_CBaseFilter;
class D_CBasePin;

class D_CEnumPins : public D_CUnknown, public IEnumPins {
 public:
  D_CEnumPins(D_CBaseFilter* filter, ULONG position);
  ~D_CEnumPins() override;

  D_DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE Next(ULONG count, IPin** pins, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumPins** copy) override;

 private:
  D_CBaseFilter* m_filter;
  ULONG m_position;
};

class D_CEnumMediaTypes : public D_CUnknown, public IEnumMediaTypes {
 public:
  D_CEnumMediaTypes(D_CBasePin* pin, ULONG position);
  ~D_CEnumMediaTypes() override;

  D_DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
  HRESULT STDMETHODCALLTYPE Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumMediaTypes** copy) override;

 private:
  D_CBasePin* m_pin;
  ULONG m_position;
};
