#include "engine/media/dshow/win32/dshow_base_pin.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "engine/media/dshow/win32/dshow_base_filter.h"
#include "engine/media/dshow/win32/dshow_enumerators.h"
#include "engine/media/dshow/win32/dshow_media_type.h"

int IsCompleteMediaType(const AM_MEDIA_TYPE* type) {
  return type != nullptr && !IsEqualGUID(type->majortype, GUID_NULL) && !IsEqualGUID(type->subtype, GUID_NULL) &&
                 !IsEqualGUID(type->formattype, GUID_NULL)
             ? 1
             : 0;
}

int FitsPartialMediaType(const AM_MEDIA_TYPE* type, const AM_MEDIA_TYPE* partial) {
  if (partial == nullptr) return 1;
  if (!IsEqualGUID(partial->majortype, GUID_NULL) && !IsEqualGUID(partial->majortype, type->majortype)) return 0;
  if (!IsEqualGUID(partial->subtype, GUID_NULL) && !IsEqualGUID(partial->subtype, type->subtype)) return 0;
  if (!IsEqualGUID(partial->formattype, GUID_NULL) && !IsEqualGUID(partial->formattype, type->formattype)) return 0;
  return 1;
}

D_CBasePin::D_CBasePin(const char* objectName, D_CBaseFilter* filter, D_CCritSec* lock, LPCWSTR pinName,
                       PIN_DIRECTION direction)
    : D_CUnknown(objectName, nullptr),
      m_filter(filter),
      m_lock(lock),
      m_pinName{},
      m_direction(direction),
      m_connected(nullptr),
      m_type{},
      m_segmentStart(0),
      m_segmentStop(0x7FFFFFFFFFFFFFFFLL),
      m_segmentRate(1.0) {
  std::wcsncpy(m_pinName, pinName, MAX_PIN_NAME - 1);
}

D_CBasePin::~D_CBasePin() {
  if (m_connected != nullptr) m_connected->Release();
  FreeMediaTypeFields(&m_type);
}

HRESULT STDMETHODCALLTYPE D_CBasePin::NonDelegatingQueryInterface(REFIID iid, void** out) {
  if (out != nullptr && IsEqualIID(iid, IID_IPin)) return GetInterface(static_cast<IPin*>(this), out);
  return D_CUnknown::NonDelegatingQueryInterface(iid, out);
}

ULONG STDMETHODCALLTYPE D_CBasePin::NonDelegatingAddRef() { return m_filter->AddRef(); }

ULONG STDMETHODCALLTYPE D_CBasePin::NonDelegatingRelease() { return m_filter->Release(); }

int D_CBasePin::IsStopped() const { return m_filter->GetFilterState() == State_Stopped ? 1 : 0; }

HRESULT STDMETHODCALLTYPE D_CBasePin::Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) {
  if (receivePin == nullptr) return E_POINTER;
  if (m_direction != PINDIR_OUTPUT) return E_UNEXPECTED;
  D_CAutoLock lock(m_lock);
  if (m_connected != nullptr) return VFW_E_ALREADY_CONNECTED;
  if (!IsStopped()) return VFW_E_NOT_STOPPED;
  return AgreeMediaType(receivePin, type);
}

HRESULT D_CBasePin::AgreeMediaType(IPin* receivePin, const AM_MEDIA_TYPE* type) {
  if (IsCompleteMediaType(type)) return AttemptConnection(receivePin, type);
  // The receiving pin's preferences first, then this pin's own.
  for (int side = 0; side < 2; ++side) {
    IEnumMediaTypes* types = nullptr;
    const HRESULT hr = side == 0 ? receivePin->EnumMediaTypes(&types) : EnumMediaTypes(&types);
    if (FAILED(hr) || types == nullptr) continue;
    const HRESULT tried = TryMediaTypes(receivePin, type, types);
    types->Release();
    if (SUCCEEDED(tried)) return tried;
  }
  return VFW_E_NO_ACCEPTABLE_TYPES;
}

HRESULT D_CBasePin::TryMediaTypes(IPin* receivePin, const AM_MEDIA_TYPE* partial, IEnumMediaTypes* types) {
  AM_MEDIA_TYPE* candidate = nullptr;
  ULONG fetched = 0;
  while (types->Next(1, &candidate, &fetched) == S_OK && fetched == 1) {
    HRESULT hr = VFW_E_NO_ACCEPTABLE_TYPES;
    if (FitsPartialMediaType(candidate, partial)) hr = AttemptConnection(receivePin, candidate);
    DeleteMediaType(candidate);
    if (SUCCEEDED(hr)) return hr;
  }
  return VFW_E_NO_ACCEPTABLE_TYPES;
}

HRESULT D_CBasePin::AttemptConnection(IPin* receivePin, const AM_MEDIA_TYPE* type) {
  HRESULT hr = CheckConnect(receivePin);
  if (FAILED(hr)) {
    BreakConnect();
    return hr;
  }
  if (CheckMediaType(type) != S_OK) {
    BreakConnect();
    return VFW_E_TYPE_NOT_ACCEPTED;
  }
  m_connected = receivePin;
  m_connected->AddRef();
  hr = SetMediaType(type);
  if (SUCCEEDED(hr)) hr = receivePin->ReceiveConnection(this, type);
  if (SUCCEEDED(hr)) {
    hr = CompleteConnect(receivePin);
    if (SUCCEEDED(hr)) return S_OK;
    receivePin->Disconnect();
  }
  BreakConnect();
  FreeMediaTypeFields(&m_type);
  m_connected->Release();
  m_connected = nullptr;
  return FAILED(hr) ? hr : E_FAIL;
}

HRESULT STDMETHODCALLTYPE D_CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) {
  if (connector == nullptr || type == nullptr) return E_POINTER;
  D_CAutoLock lock(m_lock);
  if (m_connected != nullptr) return VFW_E_ALREADY_CONNECTED;
  if (!IsStopped()) return VFW_E_NOT_STOPPED;
  HRESULT hr = CheckConnect(connector);
  if (FAILED(hr)) {
    BreakConnect();
    return hr;
  }
  if (CheckMediaType(type) != S_OK) {
    BreakConnect();
    return VFW_E_TYPE_NOT_ACCEPTED;
  }
  m_connected = connector;
  m_connected->AddRef();
  hr = SetMediaType(type);
  if (SUCCEEDED(hr)) hr = CompleteConnect(connector);
  if (SUCCEEDED(hr)) return S_OK;
  BreakConnect();
  FreeMediaTypeFields(&m_type);
  m_connected->Release();
  m_connected = nullptr;
  return hr;
}

HRESULT STDMETHODCALLTYPE D_CBasePin::Disconnect() {
  D_CAutoLock lock(m_lock);
  if (!IsStopped()) return VFW_E_NOT_STOPPED;
  if (m_connected == nullptr) return S_FALSE;
  BreakConnect();
  m_connected->Release();
  m_connected = nullptr;
  FreeMediaTypeFields(&m_type);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBasePin::ConnectedTo(IPin** pin) {
  if (pin == nullptr) return E_POINTER;
  D_CAutoLock lock(m_lock);
  *pin = m_connected;
  if (m_connected == nullptr) return VFW_E_NOT_CONNECTED;
  m_connected->AddRef();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  D_CAutoLock lock(m_lock);
  if (m_connected == nullptr) {
    std::memset(type, 0, sizeof *type);
    return VFW_E_NOT_CONNECTED;
  }
  return CopyMediaTypeFields(type, &m_type);
}

HRESULT STDMETHODCALLTYPE D_CBasePin::QueryPinInfo(PIN_INFO* info) {
  if (info == nullptr) return E_POINTER;
  info->pFilter = m_filter;
  m_filter->AddRef();
  info->dir = m_direction;
  std::wcsncpy(info->achName, m_pinName, MAX_PIN_NAME - 1);
  info->achName[MAX_PIN_NAME - 1] = 0;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBasePin::QueryDirection(PIN_DIRECTION* direction) {
  if (direction == nullptr) return E_POINTER;
  *direction = m_direction;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBasePin::QueryId(LPWSTR* id) {
  if (id == nullptr) return E_POINTER;
  const size_t bytes = (std::wcslen(m_pinName) + 1) * sizeof(WCHAR);
  *id = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (*id == nullptr) return E_OUTOFMEMORY;
  std::memcpy(*id, m_pinName, bytes);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE D_CBasePin::QueryAccept(const AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  return CheckMediaType(type) == S_OK ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE D_CBasePin::EnumMediaTypes(IEnumMediaTypes** types) {
  if (types == nullptr) return E_POINTER;
  D_CEnumMediaTypes* enumerator = new (std::nothrow) D_CEnumMediaTypes(this, 0);
  if (enumerator == nullptr) return E_OUTOFMEMORY;
  return enumerator->NonDelegatingQueryInterface(IID_IEnumMediaTypes, reinterpret_cast<void**>(types));
}

HRESULT STDMETHODCALLTYPE D_CBasePin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE D_CBasePin::EndOfStream() { return m_direction == PINDIR_INPUT ? S_OK : E_UNEXPECTED; }

HRESULT STDMETHODCALLTYPE D_CBasePin::BeginFlush() { return m_direction == PINDIR_INPUT ? S_OK : E_UNEXPECTED; }

HRESULT STDMETHODCALLTYPE D_CBasePin::EndFlush() { return m_direction == PINDIR_INPUT ? S_OK : E_UNEXPECTED; }

HRESULT STDMETHODCALLTYPE D_CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  m_segmentStart = start;
  m_segmentStop = stop;
  m_segmentRate = rate;
  return S_OK;
}

HRESULT D_CBasePin::GetMediaType(int position, AM_MEDIA_TYPE*) {
  return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}

HRESULT D_CBasePin::SetMediaType(const AM_MEDIA_TYPE* type) {
  FreeMediaTypeFields(&m_type);
  return CopyMediaTypeFields(&m_type, type);
}

HRESULT D_CBasePin::CheckConnect(IPin* pin) {
  PIN_DIRECTION other;
  if (FAILED(pin->QueryDirection(&other))) return E_FAIL;
  return other == m_direction ? VFW_E_INVALID_DIRECTION : S_OK;
}

HRESULT D_CBasePin::CompleteConnect(IPin*) { return S_OK; }
HRESULT D_CBasePin::BreakConnect() { return S_OK; }
HRESULT D_CBasePin::Active() { return S_OK; }
HRESULT D_CBasePin::Run(REFERENCE_TIME) { return S_OK; }
HRESULT D_CBasePin::Inactive() { return S_OK; }
