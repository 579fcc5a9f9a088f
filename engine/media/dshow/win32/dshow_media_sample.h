// A media sample over a buffer its allocator owns: the sample's count of references
// reaching 0 hands it back to the allocator.
#pragma once

#include <windows.h>

#include <strmif.h>
#include <vfwmsgs.h>

class D_CMediaSample;

// What a sample tells its allocator.
class D_CSampleOwner {
 public:
  virtual ~D_CSampleOwner() = default;
  virtual void SampleReleased(D_CMediaSample* sample) = 0;
};

class D_CMediaSample : public IMediaSample {
 public:
  D_CMediaSample(D_CSampleOwner* owner, BYTE* buffer, long size);
  virtual ~D_CMediaSample();
  D_CMediaSample(const D_CMediaSample&) = delete;
  D_CMediaSample& operator=(const D_CMediaSample&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetPointer(BYTE** buffer) override;
  long STDMETHODCALLTYPE GetSize() override;
  HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
  HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
  HRESULT STDMETHODCALLTYPE IsSyncPoint() override;
  HRESULT STDMETHODCALLTYPE SetSyncPoint(BOOL value) override;
  HRESULT STDMETHODCALLTYPE IsPreroll() override;
  HRESULT STDMETHODCALLTYPE SetPreroll(BOOL value) override;
  long STDMETHODCALLTYPE GetActualDataLength() override;
  HRESULT STDMETHODCALLTYPE SetActualDataLength(long length) override;
  HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE** type) override;
  HRESULT STDMETHODCALLTYPE SetMediaType(AM_MEDIA_TYPE* type) override;
  HRESULT STDMETHODCALLTYPE IsDiscontinuity() override;
  HRESULT STDMETHODCALLTYPE SetDiscontinuity(BOOL value) override;
  HRESULT STDMETHODCALLTYPE GetMediaTime(LONGLONG* start, LONGLONG* stop) override;
  HRESULT STDMETHODCALLTYPE SetMediaTime(LONGLONG* start, LONGLONG* stop) override;

  // Clears the times, flags, length and type when the allocator hands the sample out.
  void Reset();
  // Takes the first reference for a new user.
  void Hand();

 private:
  D_CSampleOwner* m_owner;
  BYTE* m_buffer;
  long m_size;
  long m_actual;
  volatile LONG m_references;
  REFERENCE_TIME m_start;
  REFERENCE_TIME m_stop;
  LONGLONG m_mediaStart;
  LONGLONG m_mediaStop;
  int m_hasTime;  // 0 none, 1 start only, 2 both
  int m_hasMediaTime;
  int m_syncPoint;
  int m_preroll;
  int m_discontinuity;
  AM_MEDIA_TYPE* m_type;
};
