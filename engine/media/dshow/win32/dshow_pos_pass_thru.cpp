#include "engine/media/dshow/win32/dshow_pos_pass_thru.h"

D_CPosPassThru::D_CPosPassThru(IUnknown* owner, IPin* input) : m_owner(owner), m_input(input) {}

HRESULT STDMETHODCALLTYPE D_CPosPassThru::QueryInterface(REFIID iid, void** out) {
  return m_owner->QueryInterface(iid, out);
}
ULONG STDMETHODCALLTYPE D_CPosPassThru::AddRef() { return m_owner->AddRef(); }
ULONG STDMETHODCALLTYPE D_CPosPassThru::Release() { return m_owner->Release(); }

HRESULT D_CPosPassThru::Upstream(IMediaSeeking** seeking) {
  *seeking = nullptr;
  if (m_input == nullptr) return VFW_E_NOT_CONNECTED;
  IPin* peer = nullptr;
  if (FAILED(m_input->ConnectedTo(&peer)) || peer == nullptr) return VFW_E_NOT_CONNECTED;
  const HRESULT hr = peer->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(seeking));
  peer->Release();
  if (FAILED(hr)) {
    *seeking = nullptr;
    return E_NOTIMPL;
  }
  return S_OK;
}

// Each call is the same: ask the upstream pin, or give its failure.
#define D_PASS_UPSTREAM(call)               \
  IMediaSeeking* seeking = nullptr;         \
  const HRESULT found = Upstream(&seeking); \
  if (FAILED(found)) return found;          \
  const HRESULT result = seeking->call;     \
  seeking->Release();                       \
  return result

HRESULT STDMETHODCALLTYPE D_CPosPassThru::GetCapabilities(DWORD* capabilities) {
  D_PASS_UPSTREAM(GetCapabilities(capabilities));
}
HRESULT STDMETHODCALLTYPE D_CPosPassThru::CheckCapabilities(DWORD* capabilities) {
  D_PASS_UPSTREAM(CheckCapabilities(capabilities));
}
HRESULT STDMETHODCALLTYPE D_CPosPassThru::IsFormatSupported(const GUID* format) {
  D_PASS_UPSTREAM(IsFormatSupported(format));
}
HRESULT STDMETHODCALLTYPE D_CPosPassThru::QueryPreferredFormat(GUID* format) {
  D_PASS_UPSTREAM(QueryPreferredFormat(format));
}
HRESULT STDMETHODCALLTYPE D_CPosPassThru::GetTimeFormat(GUID* format) { D_PASS_UPSTREAM(GetTimeFormat(format)); }
HRESULT STDMETHODCALLTYPE D_CPosPassThru::IsUsingTimeFormat(const GUID* format) {
  D_PASS_UPSTREAM(IsUsingTimeFormat(format));
}
HRESULT STDMETHODCALLTYPE D_CPosPassThru::SetTimeFormat(const GUID* format) { D_PASS_UPSTREAM(SetTimeFormat(format)); }
HRESULT STDMETHODCALLTYPE D_CPosPassThru::GetDuration(LONGLONG* duration) { D_PASS_UPSTREAM(GetDuration(duration)); }
HRESULT STDMETHODCALLTYPE D_CPosPassThru::GetStopPosition(LONGLONG* stop) { D_PASS_UPSTREAM(GetStopPosition(stop)); }
HRESULT STDMETHODCALLTYPE D_CPosPassThru::GetCurrentPosition(LONGLONG* current) {
  D_PASS_UPSTREAM(GetCurrentPosition(current));
}
HRESULT STDMETHODCALLTYPE D_CPosPassThru::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                                            const GUID* sourceFormat) {
  D_PASS_UPSTREAM(ConvertTimeFormat(target, targetFormat, source, sourceFormat));
}
HRESULT STDMETHODCALLTYPE D_CPosPassThru::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                                       DWORD stopFlags) {
  D_PASS_UPSTREAM(SetPositions(current, currentFlags, stop, stopFlags));
}
HRESULT STDMETHODCALLTYPE D_CPosPassThru::GetPositions(LONGLONG* current, LONGLONG* stop) {
  D_PASS_UPSTREAM(GetPositions(current, stop));
}
HRESULT STDMETHODCALLTYPE D_CPosPassThru::GetAvailable(LONGLONG* earliest, LONGLONG* latest) {
  D_PASS_UPSTREAM(GetAvailable(earliest, latest));
}
HRESULT STDMETHODCALLTYPE D_CPosPassThru::SetRate(double rate) { D_PASS_UPSTREAM(SetRate(rate)); }
HRESULT STDMETHODCALLTYPE D_CPosPassThru::GetRate(double* rate) { D_PASS_UPSTREAM(GetRate(rate)); }
HRESULT STDMETHODCALLTYPE D_CPosPassThru::GetPreroll(LONGLONG* preroll) { D_PASS_UPSTREAM(GetPreroll(preroll)); }
