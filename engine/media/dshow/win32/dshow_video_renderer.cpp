#include "engine/media/dshow/win32/dshow_video_renderer.h"

#include <evcode.h>

namespace {

// A paused renderer looks at its state this often while it holds a sample.
const DWORD kPausedPollMilliseconds = 10;

}  // namespace

D_CRendererInputPin::D_CRendererInputPin(D_CBaseVideoRenderer* renderer, D_CCritSec* lock)
    : D_CBaseInputPin("D_CRendererInputPin", renderer, lock, L"In"), m_renderer(renderer) {}

HRESULT D_CRendererInputPin::CheckMediaType(const AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  return m_renderer->CheckMediaType(type);
}

HRESULT D_CRendererInputPin::SetMediaType(const AM_MEDIA_TYPE* type) {
  const HRESULT hr = D_CBaseInputPin::SetMediaType(type);
  if (FAILED(hr)) return hr;
  return m_renderer->SetMediaType(type);
}

HRESULT STDMETHODCALLTYPE D_CRendererInputPin::Receive(IMediaSample* sample) {
  const HRESULT hr = D_CBaseInputPin::Receive(sample);
  if (hr != S_OK) return hr;
  return m_renderer->ReceiveSample(sample);
}

HRESULT STDMETHODCALLTYPE D_CRendererInputPin::EndOfStream() {
  const HRESULT hr = D_CBaseInputPin::EndOfStream();
  if (hr != S_OK) return hr;
  return m_renderer->EndOfStream();
}

HRESULT STDMETHODCALLTYPE D_CRendererInputPin::BeginFlush() {
  D_CBaseInputPin::BeginFlush();
  m_renderer->BeginFlush();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CRendererInputPin::EndFlush() {
  m_renderer->EndFlush();
  return D_CBaseInputPin::EndFlush();
}

D_CBaseVideoRenderer::D_CBaseVideoRenderer(REFCLSID clsid, const char* name, IUnknown* outer)
    : D_CBaseFilter(name, outer, &m_filterLock, clsid),
      m_pin(this, &m_filterLock),
      m_seeking(GetOwner(), &m_pin),
      m_abortEvent(CreateEventW(nullptr, TRUE, TRUE, nullptr)),
      m_adviseEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_stateEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_endOfStream(0),
      m_completeSent(0),
      m_lastSampleEnd(0),
      m_lastSampleTimed(0) {}

D_CBaseVideoRenderer::~D_CBaseVideoRenderer() {
  if (m_abortEvent != nullptr) CloseHandle(m_abortEvent);
  if (m_adviseEvent != nullptr) CloseHandle(m_adviseEvent);
  if (m_stateEvent != nullptr) CloseHandle(m_stateEvent);
}

HRESULT STDMETHODCALLTYPE D_CBaseVideoRenderer::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (out != nullptr && IsEqualIID(iid, IID_IMediaSeeking)) return GetInterface(&m_seeking, out);
  if (out != nullptr && IsEqualIID(iid, IID_IAMFilterMiscFlags)) {
    return GetInterface(static_cast<IAMFilterMiscFlags*>(this), out);
  }
  return D_CBaseFilter::NonDelegatingQueryInterface(iid, out);
}

ULONG STDMETHODCALLTYPE D_CBaseVideoRenderer::GetMiscFlags() { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

int D_CBaseVideoRenderer::GetPinCount() { return 1; }

D_CBasePin* D_CBaseVideoRenderer::GetPin(int index) { return index == 0 ? &m_pin : nullptr; }

HRESULT D_CBaseVideoRenderer::SetMediaType(const AM_MEDIA_TYPE*) { return S_OK; }

HRESULT STDMETHODCALLTYPE D_CBaseVideoRenderer::Stop() {
  // Abandons a sample held by the streaming thread before the lock is taken: that thread
  // may be waiting for its time and would keep the state change waiting.
  SetEvent(m_abortEvent);
  D_CAutoLock lock(&m_filterLock);
  const HRESULT hr = D_CBaseFilter::Stop();
  m_endOfStream = 0;
  m_completeSent = 0;
  m_lastSampleTimed = 0;
  return hr;
}

HRESULT STDMETHODCALLTYPE D_CBaseVideoRenderer::Pause() {
  D_CAutoLock lock(&m_filterLock);
  if (m_state == State_Stopped && !m_pin.IsFlushing()) ResetEvent(m_abortEvent);
  SetEvent(m_stateEvent);
  return D_CBaseFilter::Pause();
}

HRESULT STDMETHODCALLTYPE D_CBaseVideoRenderer::Run(REFERENCE_TIME start) {
  D_CAutoLock lock(&m_filterLock);
  if (m_state == State_Stopped && !m_pin.IsFlushing()) ResetEvent(m_abortEvent);
  const HRESULT hr = D_CBaseFilter::Run(start);
  SetEvent(m_stateEvent);
  if (SUCCEEDED(hr) && m_endOfStream) SendComplete();
  return hr;
}

int D_CBaseVideoRenderer::HoldWhilePaused() {
  for (;;) {
    if (WaitForSingleObject(m_abortEvent, 0) == WAIT_OBJECT_0) return 0;
    if (m_state == State_Running) return 1;
    if (m_state == State_Stopped) return 0;
    WaitForSingleObject(m_abortEvent, kPausedPollMilliseconds);
  }
}

HRESULT D_CBaseVideoRenderer::WaitForPresentation(IMediaSample* sample) {
  REFERENCE_TIME start = 0;
  REFERENCE_TIME stop = 0;
  const HRESULT timing = sample->GetTime(&start, &stop);
  // The end of the stream waits for the last frame's stop time, or its start time when it
  // has none.
  m_lastSampleEnd = timing == S_OK ? stop : start;
  m_lastSampleTimed = SUCCEEDED(timing) ? 1 : 0;
  return WaitForStreamTime(SUCCEEDED(timing), start);
}

HRESULT D_CBaseVideoRenderer::WaitForStreamTime(bool timed, REFERENCE_TIME start) {
  // A pause while the stream waits for its time puts it back on hold: the stream time
  // starts again from the next Run's origin.
  for (;;) {
    if (!HoldWhilePaused()) return S_FALSE;
    if (!timed) return S_OK;
    IReferenceClock* clock = nullptr;
    REFERENCE_TIME origin = 0;
    {
      D_CAutoLock lock(&m_filterLock);
      clock = m_clock;
      if (clock != nullptr) clock->AddRef();
      origin = m_start;
      ResetEvent(m_stateEvent);
    }
    if (clock == nullptr) return S_OK;
    DWORD woken = WAIT_OBJECT_0 + 1;
    REFERENCE_TIME now = 0;
    DWORD_PTR cookie = 0;
    ResetEvent(m_adviseEvent);
    if (SUCCEEDED(clock->GetTime(&now)) && origin + start > now &&
        SUCCEEDED(clock->AdviseTime(origin, start, reinterpret_cast<HEVENT>(m_adviseEvent), &cookie))) {
      HANDLE events[3] = {m_abortEvent, m_adviseEvent, m_stateEvent};
      woken = WaitForMultipleObjects(3, events, FALSE, INFINITE);
      clock->Unadvise(cookie);
    }
    clock->Release();
    if (woken == WAIT_OBJECT_0) return S_FALSE;
    if (woken == WAIT_OBJECT_0 + 1 && m_state == State_Running) return S_OK;
  }
}

HRESULT D_CBaseVideoRenderer::ReceiveSample(IMediaSample* sample) {
  if (WaitForPresentation(sample) != S_OK) return S_OK;
  return DoRenderSample(sample);
}

void D_CBaseVideoRenderer::SendComplete() {
  if (m_completeSent) return;
  m_completeSent = 1;
  NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
}

HRESULT D_CBaseVideoRenderer::EndOfStream() {
  // The stream ends once its last frame has had its time on the screen: a graph that
  // heard of the end at once would take the movie for finished while that frame was due.
  if (m_lastSampleTimed && WaitForStreamTime(true, m_lastSampleEnd) != S_OK) return S_OK;
  D_CAutoLock lock(&m_filterLock);
  m_endOfStream = 1;
  if (m_state == State_Running) SendComplete();
  return S_OK;
}

void D_CBaseVideoRenderer::BeginFlush() { SetEvent(m_abortEvent); }

void D_CBaseVideoRenderer::EndFlush() {
  D_CAutoLock lock(&m_filterLock);
  m_endOfStream = 0;
  m_completeSent = 0;
  m_lastSampleTimed = 0;
  if (m_state != State_Stopped) ResetEvent(m_abortEvent);
}
