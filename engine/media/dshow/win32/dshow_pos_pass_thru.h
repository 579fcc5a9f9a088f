// IMediaSeeking for a filter that does not seek itself (a transform, a renderer): every
// call goes to the pin upstream of the given input pin, and from there on up to the
// filter that can seek. It is part of the object that exposes it and counts as that
// object.
#pragma once

#include <windows.h>

#include <strmif.h>
#include <vfwmsgs.h>

class D_CPosPassThru : public IMediaSeeking {
 public:
  // owner: the IUnknown of the object that exposes this interface; input: the pin whose
  // upstream peer is asked.
  D_CPosPassThru(IUnknown* owner, IPin* input);
  D_CPosPassThru(const D_CPosPassThru&) = delete;
  D_CPosPassThru& operator=(const D_CPosPassThru&) = delete;
  // For an object whose input pin is made after it.
  void SetInput(IPin* input) { m_input = input; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
  HRESULT STDMETHODCALLTYPE CheckCapabilities(DWORD* capabilities) override;
  HRESULT STDMETHODCALLTYPE IsFormatSupported(const GUID* format) override;
  HRESULT STDMETHODCALLTYPE QueryPreferredFormat(GUID* format) override;
  HRESULT STDMETHODCALLTYPE GetTimeFormat(GUID* format) override;
  HRESULT STDMETHODCALLTYPE IsUsingTimeFormat(const GUID* format) override;
  HRESULT STDMETHODCALLTYPE SetTimeFormat(const GUID* format) override;
  HRESULT STDMETHODCALLTYPE GetDuration(LONGLONG* duration) override;
  HRESULT STDMETHODCALLTYPE GetStopPosition(LONGLONG* stop) override;
  HRESULT STDMETHODCALLTYPE GetCurrentPosition(LONGLONG* current) override;
  HRESULT STDMETHODCALLTYPE ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                              const GUID* sourceFormat) override;
  HRESULT STDMETHODCALLTYPE SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                         DWORD stopFlags) override;
  HRESULT STDMETHODCALLTYPE GetPositions(LONGLONG* current, LONGLONG* stop) override;
  HRESULT STDMETHODCALLTYPE GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
  HRESULT STDMETHODCALLTYPE SetRate(double rate) override;
  HRESULT STDMETHODCALLTYPE GetRate(double* rate) override;
  HRESULT STDMETHODCALLTYPE GetPreroll(LONGLONG* preroll) override;

 private:
  // The upstream pin's IMediaSeeking with a reference: S_OK, VFW_E_NOT_CONNECTED or
  // E_NOTIMPL when it cannot seek.
  HRESULT Upstream(IMediaSeeking** seeking);

  IUnknown* m_owner;
  IPin* m_input;
};
