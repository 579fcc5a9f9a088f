// The base of the library's pins: IPin with the connection protocol. An output pin's
// Connect agrees a media type with the other pin (the one asked for when it is complete,
// else the receiving pin's types, then its own) and attempts each: its own checks, then
// the other pin's ReceiveConnection, then CompleteConnect; a failed attempt is undone.
// Derived pins say which types they take (CheckMediaType) and offer (GetMediaType).
#pragma once

#include <windows.h>

#include <strmif.h>

#include "engine/media/dshow/win32/dshow_lock.h"
#include "engine/media/dshow/win32/dshow_unknown.h"

class D_CBaseFilter;

class D_CBasePin : public D_CUnknown, public IPin {
 public:
  // The pin's references go to its filter, which owns it and deletes it; lock is the
  // filter's lock.
  D_CBasePin(const char* objectName, D_CBaseFilter* filter, D_CCritSec* lock, LPCWSTR pinName, PIN_DIRECTION direction);
  ~D_CBasePin() override;

  D_DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override;
  // A pin answers for its own interfaces but is counted as its filter.
  ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
  ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

  // IPin
  HRESULT STDMETHODCALLTYPE Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE Disconnect() override;
  HRESULT STDMETHODCALLTYPE ConnectedTo(IPin** pin) override;
  HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO* info) override;
  HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* direction) override;
  HRESULT STDMETHODCALLTYPE QueryId(LPWSTR* id) override;
  HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** types) override;
  HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin** pins, ULONG* count) override;
  HRESULT STDMETHODCALLTYPE EndOfStream() override;
  HRESULT STDMETHODCALLTYPE BeginFlush() override;
  HRESULT STDMETHODCALLTYPE EndFlush() override;
  HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

  // S_OK when the pin takes the type.
  virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) = 0;
  // The preferred type at position: S_OK, VFW_S_NO_MORE_ITEMS past the last, E_INVALIDARG
  // below 0. By default the pin prefers none.
  virtual HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type);
  // Keeps the connection's type (called before the other pin is asked).
  virtual HRESULT SetMediaType(const AM_MEDIA_TYPE* type);
  // Checks the other pin before a type is tried: by default that it runs the other way.
  virtual HRESULT CheckConnect(IPin* pin);
  // Finishes a connection both pins agreed to.
  virtual HRESULT CompleteConnect(IPin* receivePin);
  // Undoes what CheckConnect and CompleteConnect set up.
  virtual HRESULT BreakConnect();
  // State changes of the filter: leaving stopped, running from a start time, stopping.
  virtual HRESULT Active();
  virtual HRESULT Run(REFERENCE_TIME start);
  virtual HRESULT Inactive();

  int IsConnected() const { return m_connected != nullptr ? 1 : 0; }
  IPin* GetConnected() const { return m_connected; }  // no reference
  const AM_MEDIA_TYPE& CurrentMediaType() const { return m_type; }
  D_CBaseFilter* GetFilter() const { return m_filter; }
  REFERENCE_TIME CurrentSegmentStart() const { return m_segmentStart; }

 protected:
  int IsStopped() const;
  HRESULT AgreeMediaType(IPin* receivePin, const AM_MEDIA_TYPE* type);
  HRESULT TryMediaTypes(IPin* receivePin, const AM_MEDIA_TYPE* partial, IEnumMediaTypes* types);
  HRESULT AttemptConnection(IPin* receivePin, const AM_MEDIA_TYPE* type);

  D_CBaseFilter* m_filter;
  D_CCritSec* m_lock;
  WCHAR m_pinName[MAX_PIN_NAME];
  PIN_DIRECTION m_direction;
  IPin* m_connected;     // with a reference
  AM_MEDIA_TYPE m_type;  // of the connection
  REFERENCE_TIME m_segmentStart;
  REFERENCE_TIME m_segmentStop;
  double m_segmentRate;
};

// A media type with every field that matters known, which Connect tries alone.
int IsCompleteMediaType(const AM_MEDIA_TYPE* type);
// 1 when a type fits what a partial one asks for (its null GUIDs are free).
int FitsPartialMediaType(const AM_MEDIA_TYPE* type, const AM_MEDIA_TYPE* partial);
