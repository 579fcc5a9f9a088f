// The library's DirectShow base layer on its own, in a graph of Wine's filter graph
// manager: a memory source with the asynchronous reader pin, a parser of the test's that
// pulls frames from it and pushes them on, a transform in place, and a video renderer.
// Connection and media-type negotiation, allocators shared or copied between, delivery in
// order at each sample's time on the clock, the end of the stream as EC_COMPLETE, seeking
// passed upstream through the renderer and the transform, and every object released.
#include <windows.h>

#include <strmif.h>
// After strmif.h, which names the time type its records use.
#include <amvideo.h>
#include <control.h>
#include <evcode.h>
#include <uuids.h>

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "engine/media/dshow/win32/dshow_async_reader_pin.h"
#include "engine/media/dshow/win32/dshow_base_filter.h"
#include "engine/media/dshow/win32/dshow_input_pin.h"
#include "engine/media/dshow/win32/dshow_media_type.h"
#include "engine/media/dshow/win32/dshow_output_pin.h"
#include "engine/media/dshow/win32/dshow_trans_in_place.h"
#include "engine/media/dshow/win32/dshow_video_renderer.h"
#include "engine/media/dshow/win32/graph_wait.h"
#include "engine/media/dshow/win32/mem_reader.h"
#include "engine/media/dshow/win32/mem_stream.h"
#include "engine/media/dshow/win32/sample_grabber.h"

namespace {

const int kWidth = 4;
const int kHeight = 2;
const int kFrameBytes = kWidth * kHeight * 4;
const int kFrames = 6;
const REFERENCE_TIME kFrameTime = 1000000;  // 100 ms
const LONGLONG kByteUnits = 10000000;
// {5F0E3A21-9B7C-4D1E-A2F3-6C8B9D0E1F24}: the test's own stream subtype.
const GUID kFramesSubtype = {0x5f0e3a21, 0x9b7c, 0x4d1e, {0xa2, 0xf3, 0x6c, 0x8b, 0x9d, 0x0e, 0x1f, 0x24}};
const CLSID kTestClassId = {0x5f0e3a22, 0x9b7c, 0x4d1e, {0xa2, 0xf3, 0x6c, 0x8b, 0x9d, 0x0e, 0x1f, 0x24}};

AM_MEDIA_TYPE VideoType(const GUID& subtype) {
  AM_MEDIA_TYPE type = {};
  type.majortype = MEDIATYPE_Video;
  type.subtype = subtype;
  type.formattype = FORMAT_VideoInfo;
  type.bFixedSizeSamples = TRUE;
  type.lSampleSize = kFrameBytes;
  type.cbFormat = sizeof(VIDEOINFOHEADER);
  type.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(type.cbFormat));
  VIDEOINFOHEADER* info = reinterpret_cast<VIDEOINFOHEADER*>(type.pbFormat);
  std::memset(info, 0, sizeof *info);
  info->AvgTimePerFrame = kFrameTime;
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = kWidth;
  info->bmiHeader.biHeight = -kHeight;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 32;
  info->bmiHeader.biSizeImage = kFrameBytes;
  return type;
}

// A parser of the test's: pulls frames of kFrameBytes from an IAsyncReader (the first by
// a synchronous read, the others by queued requests) and pushes each as an RGB32 frame
// stamped 100 ms after the one before. It can seek: it records what it is asked.
class TestParser;

class PullPin : public D_CBasePin {
 public:
  PullPin(TestParser* parser, D_CCritSec* lock);
  HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override {
    return IsEqualGUID(type->majortype, MEDIATYPE_Stream) && IsEqualGUID(type->subtype, kFramesSubtype) ? S_OK
                                                                                                        : S_FALSE;
  }
  HRESULT CompleteConnect(IPin* pin) override {
    HRESULT hr = pin->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&reader));
    if (FAILED(hr)) return hr;
    LONGLONG available = 0;
    reader->Length(&length, &available);
    ALLOCATOR_PROPERTIES wanted = {2, kFrameBytes, 1, 0};
    return reader->RequestAllocator(nullptr, &wanted, &allocator);
  }
  HRESULT BreakConnect() override {
    if (allocator != nullptr) allocator->Release();
    if (reader != nullptr) reader->Release();
    allocator = nullptr;
    reader = nullptr;
    return S_OK;
  }
  HRESULT Active() override;
  HRESULT Inactive() override;

  IAsyncReader* reader = nullptr;
  IMemAllocator* allocator = nullptr;
  LONGLONG length = 0;

 private:
  TestParser* m_parser;
};

class FrameOutputPin : public D_CBaseOutputPin, public IMediaSeeking {
 public:
  FrameOutputPin(D_CBaseFilter* filter, D_CCritSec* lock)
      : D_CBaseOutputPin("FrameOutputPin", filter, lock, L"Frames") {}
  D_DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** out) override {
    if (out != nullptr && IsEqualIID(iid, IID_IMediaSeeking)) {
      return GetInterface(static_cast<IMediaSeeking*>(this), out);
    }
    return D_CBaseOutputPin::NonDelegatingQueryInterface(iid, out);
  }
  HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override {
    AM_MEDIA_TYPE mine = VideoType(MEDIASUBTYPE_RGB32);
    const int same = SameMediaType(type, &mine);
    FreeMediaTypeFields(&mine);
    return same ? S_OK : S_FALSE;
  }
  HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override {
    if (position < 0) return E_INVALIDARG;
    if (position > 0) return VFW_S_NO_MORE_ITEMS;
    *type = VideoType(MEDIASUBTYPE_RGB32);
    return S_OK;
  }
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override {
    ALLOCATOR_PROPERTIES wanted = {1, kFrameBytes, 1, 0};
    ALLOCATOR_PROPERTIES actual = {};
    (void)request;
    return allocator->SetProperties(&wanted, &actual);
  }

  HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* c) override {
    *c = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration | AM_SEEKING_CanGetStopPos;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CheckCapabilities(DWORD* c) override {
    DWORD mine = 0;
    GetCapabilities(&mine);
    return (*c & ~mine) == 0 ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE IsFormatSupported(const GUID* f) override {
    return IsEqualGUID(*f, TIME_FORMAT_MEDIA_TIME) ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE QueryPreferredFormat(GUID* f) override {
    *f = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTimeFormat(GUID* f) override { return QueryPreferredFormat(f); }
  HRESULT STDMETHODCALLTYPE IsUsingTimeFormat(const GUID* f) override { return IsFormatSupported(f); }
  HRESULT STDMETHODCALLTYPE SetTimeFormat(const GUID* f) override {
    return IsFormatSupported(f) == S_OK ? S_OK : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE GetDuration(LONGLONG* d) override {
    *d = kFrames * kFrameTime;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetStopPosition(LONGLONG* s) override { return GetDuration(s); }
  HRESULT STDMETHODCALLTYPE GetCurrentPosition(LONGLONG* c) override {
    *c = seekedTo;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG*, DWORD) override {
    if (current != nullptr && (currentFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning) {
      seekedTo = *current;
      ++seeks;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPositions(LONGLONG* c, LONGLONG* s) override {
    if (c != nullptr) *c = seekedTo;
    if (s != nullptr) GetDuration(s);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAvailable(LONGLONG* e, LONGLONG* l) override {
    *e = 0;
    return GetDuration(l);
  }
  HRESULT STDMETHODCALLTYPE SetRate(double) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetRate(double* r) override {
    *r = 1.0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPreroll(LONGLONG* p) override {
    *p = 0;
    return S_OK;
  }

  LONGLONG seekedTo = -1;
  int seeks = 0;
};

class TestParser : public D_CBaseFilter {
 public:
  TestParser()
      : D_CBaseFilter("TestParser", nullptr, &m_filterLock, kTestClassId),
        m_in(this, &m_filterLock),
        out(this, &m_filterLock) {}
  ~TestParser() override { StopThread(); }
  // The thread starts pushing once every pin is active: started from the input pin's
  // activation, it could ask the output pin for a buffer before that pin's allocator was
  // committed, fail, and leave the graph without a frame (seen on a busy machine).
  HRESULT STDMETHODCALLTYPE Pause() override {
    D_CAutoLock lock(&m_filterLock);
    const bool starting = m_state == State_Stopped;
    const HRESULT hr = D_CBaseFilter::Pause();
    if (SUCCEEDED(hr) && starting) StartThread();
    return hr;
  }
  int GetPinCount() override { return 2; }
  D_CBasePin* GetPin(int index) override {
    if (index == 0) return &m_in;
    if (index == 1) return &out;
    return nullptr;
  }

  void StartThread() {
    m_stop = 0;
    m_thread = CreateThread(nullptr, 0, Push, this, 0, nullptr);
  }
  void StopThread() {
    if (m_thread == nullptr) return;
    m_stop = 1;
    if (m_in.reader != nullptr) m_in.reader->BeginFlush();
    WaitForSingleObject(m_thread, 10000);
    CloseHandle(m_thread);
    m_thread = nullptr;
    if (m_in.reader != nullptr) m_in.reader->EndFlush();
  }

  std::vector<IMediaSample*> delivered;  // the samples handed downstream, in order
  std::vector<HRESULT> failures;
  int stallAfter = -1;  // the frame before which the parser stops pushing, without an end

 private:
  static DWORD WINAPI Push(void* self) {
    static_cast<TestParser*>(self)->PushFrames();
    return 0;
  }
  void PushFrames() {
    for (int i = 0; i < kFrames && !m_stop; ++i) {
      if (i == stallAfter) {
        while (!m_stop) Sleep(5);
        return;
      }
      BYTE frame[kFrameBytes];
      if (i == 0) {
        Check(m_in.reader->SyncRead(0, kFrameBytes, frame));
      } else {
        IMediaSample* request = nullptr;
        if (!Check(m_in.allocator->GetBuffer(&request, nullptr, nullptr, 0))) return;
        REFERENCE_TIME from = i * kFrameBytes * kByteUnits;
        REFERENCE_TIME to = (i + 1) * kFrameBytes * kByteUnits;
        request->SetTime(&from, &to);
        Check(m_in.reader->Request(request, static_cast<DWORD_PTR>(i)));
        IMediaSample* done = nullptr;
        DWORD_PTR user = 0;
        Check(m_in.reader->WaitForNext(1000, &done, &user));
        if (done != request || user != static_cast<DWORD_PTR>(i)) failures.push_back(E_UNEXPECTED);
        BYTE* data = nullptr;
        request->GetPointer(&data);
        std::memcpy(frame, data, kFrameBytes);
        request->Release();
      }
      IMediaSample* sample = nullptr;
      if (!Check(out.GetDeliveryBuffer(&sample, nullptr, nullptr, 0))) return;
      BYTE* data = nullptr;
      sample->GetPointer(&data);
      std::memcpy(data, frame, kFrameBytes);
      sample->SetActualDataLength(kFrameBytes);
      REFERENCE_TIME start = i * kFrameTime;
      REFERENCE_TIME stop = start + kFrameTime;
      sample->SetTime(&start, &stop);
      delivered.push_back(sample);
      Check(out.Deliver(sample));
      sample->Release();
    }
    if (!m_stop) out.DeliverEndOfStream();
  }
  bool Check(HRESULT hr) {
    if (hr != S_OK) failures.push_back(hr);
    return hr == S_OK;
  }

  D_CCritSec m_filterLock;
  PullPin m_in;

 public:
  FrameOutputPin out;

 private:
  HANDLE m_thread = nullptr;
  volatile int m_stop = 0;
};

PullPin::PullPin(TestParser* parser, D_CCritSec* lock)
    : D_CBasePin("PullPin", parser, lock, L"Stream", PINDIR_INPUT), m_parser(parser) {}

HRESULT PullPin::Active() { return allocator->Commit(); }

HRESULT PullPin::Inactive() {
  m_parser->StopThread();
  return allocator->Decommit();
}

// Turns every byte over, where it lies.
class InvertFilter : public D_CTransInPlaceFilter {
 public:
  InvertFilter() : D_CTransInPlaceFilter("InvertFilter", nullptr, kTestClassId) {}
  HRESULT CheckInputType(const AM_MEDIA_TYPE* type) override {
    return IsEqualGUID(type->majortype, MEDIATYPE_Video) && IsEqualGUID(type->subtype, MEDIASUBTYPE_RGB32)
               ? S_OK
               : VFW_E_TYPE_NOT_ACCEPTED;
  }
  HRESULT Transform(IMediaSample* sample) override {
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    for (long i = 0; i < sample->GetActualDataLength(); ++i) data[i] ^= 0xFF;
    ++transformed;
    return S_OK;
  }
  int transformed = 0;
};

// Records each sample it draws, and when, on the graph's clock from the stream's start.
class TestRenderer : public D_CBaseVideoRenderer {
 public:
  explicit TestRenderer(const GUID& subtype)
      : D_CBaseVideoRenderer(kTestClassId, "TestRenderer", nullptr), m_subtype(subtype) {}
  HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override {
    return IsEqualGUID(type->majortype, MEDIATYPE_Video) && IsEqualGUID(type->subtype, m_subtype) &&
                   IsEqualGUID(type->formattype, FORMAT_VideoInfo)
               ? S_OK
               : E_FAIL;
  }
  HRESULT DoRenderSample(IMediaSample* sample) override {
    Drawn d = {};
    d.sample = sample;
    sample->GetPointer(&d.data);
    d.first = d.data[0];
    sample->GetTime(&d.start, &d.stop);
    d.drawnAt = -1;
    if (m_clock != nullptr) {
      REFERENCE_TIME now = 0;
      m_clock->GetTime(&now);
      d.drawnAt = now - m_start;
    }
    drawn.push_back(d);
    InterlockedIncrement(&drawnCount);
    return S_OK;
  }
  struct Drawn {
    IMediaSample* sample;
    BYTE* data;
    BYTE first;
    REFERENCE_TIME start, stop, drawnAt;
  };
  std::vector<Drawn> drawn;
  volatile LONG drawnCount = 0;

 private:
  GUID m_subtype;
};

IPin* PinOf(D_CBaseFilter* filter, int index) { return filter->GetPin(index); }

class DirectShowGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    for (int i = 0; i < kFrames * kFrameBytes; ++i) data_.push_back(static_cast<BYTE>(i / kFrameBytes + 1));
    stream_ = CreateMemStream(data_.data(), static_cast<LONGLONG>(data_.size()), 4294967295u);
    AM_MEDIA_TYPE type = {};
    type.majortype = MEDIATYPE_Stream;
    type.subtype = kFramesSubtype;
    HRESULT hr = E_FAIL;
    reader_ = CreateMemReader(stream_, &type, &hr);
    ASSERT_EQ(S_OK, hr);
    reader_->AddRef();
    parser_ = new TestParser();
    parser_->AddRef();
    renderer_ = new TestRenderer(MEDIASUBTYPE_RGB32);
    renderer_->AddRef();
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                                     reinterpret_cast<void**>(&graph_)));
    ASSERT_EQ(S_OK, graph_->AddFilter(reader_, L"Source"));
    ASSERT_EQ(S_OK, graph_->AddFilter(parser_, L"Parser"));
    ASSERT_EQ(S_OK, graph_->AddFilter(renderer_, L"Renderer"));
  }
  void TearDown() override {
    if (graph_ != nullptr) graph_->Release();
    renderer_->Release();
    parser_->Release();
    reader_->Release();
    DeleteMemStream(stream_);
    EXPECT_EQ(0, GetLiveDirectShowObjectCount());
    CoUninitialize();
  }

  // Runs the graph until it completes, or draws nothing for stall milliseconds.
  GraphWaitResult RunToEnd(REFERENCE_TIME* took, DWORD stall = 5000) {
    IMediaControl* control = nullptr;
    IMediaEvent* event = nullptr;
    graph_->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    graph_->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&event));
    const ULONGLONG begun = GetTickCount64();
    GraphWaitResult result = kGraphAborted;
    if (SUCCEEDED(control->Run())) result = WaitForGraphCompletion(event, &renderer_->drawnCount, 50, stall);
    *took = static_cast<REFERENCE_TIME>(GetTickCount64() - begun) * 10000;
    control->Stop();
    event->Release();
    control->Release();
    return result;
  }

  std::vector<BYTE> data_;
  D_CMemStream* stream_ = nullptr;
  D_CMemReader* reader_ = nullptr;
  TestParser* parser_ = nullptr;
  TestRenderer* renderer_ = nullptr;
  IGraphBuilder* graph_ = nullptr;
};

TEST_F(DirectShowGraphTest, FramesPassInOrderAtTheirTimesAndTheEndCompletes) {
  InvertFilter* invert = new InvertFilter();
  invert->AddRef();
  ASSERT_EQ(S_OK, graph_->AddFilter(invert, L"Invert"));
  ASSERT_EQ(S_OK, graph_->ConnectDirect(PinOf(reader_, 0), PinOf(parser_, 0), nullptr));
  ASSERT_EQ(kFrames * kFrameBytes,
            parser_->GetPin(0) != nullptr ? static_cast<PullPin*>(PinOf(parser_, 0))->length : 0);
  ASSERT_EQ(S_OK, graph_->ConnectDirect(PinOf(parser_, 1), PinOf(invert, 0), nullptr));

  // A renderer that draws only RGB24 is refused, and both pins stay free.
  TestRenderer* rgb24 = new TestRenderer(MEDIASUBTYPE_RGB24);
  rgb24->AddRef();
  ASSERT_EQ(S_OK, graph_->AddFilter(rgb24, L"RGB24"));
  EXPECT_TRUE(FAILED(graph_->ConnectDirect(PinOf(invert, 1), PinOf(rgb24, 0), nullptr)));
  IPin* peer = nullptr;
  EXPECT_EQ(VFW_E_NOT_CONNECTED, PinOf(invert, 1)->ConnectedTo(&peer));
  EXPECT_EQ(VFW_E_NOT_CONNECTED, PinOf(rgb24, 0)->ConnectedTo(&peer));
  graph_->RemoveFilter(rgb24);
  rgb24->Release();

  // The transform's output offers what its input was connected with; the renderer takes it.
  ASSERT_EQ(S_OK, graph_->ConnectDirect(PinOf(invert, 1), PinOf(renderer_, 0), nullptr));
  AM_MEDIA_TYPE connected = {};
  ASSERT_EQ(S_OK, PinOf(renderer_, 0)->ConnectionMediaType(&connected));
  EXPECT_TRUE(IsEqualGUID(MEDIASUBTYPE_RGB32, connected.subtype));
  EXPECT_EQ(sizeof(VIDEOINFOHEADER), connected.cbFormat);
  FreeMediaTypeFields(&connected);
  // The transform's two pins share one allocator, so nothing is copied.
  EXPECT_EQ(invert->InputPin()->CurrentAllocator(), invert->OutputPin()->CurrentAllocator());

  REFERENCE_TIME took = 0;
  EXPECT_EQ(kGraphCompleted, RunToEnd(&took));
  EXPECT_TRUE(parser_->failures.empty()) << std::hex << (parser_->failures.empty() ? 0 : parser_->failures[0]);
  ASSERT_EQ(static_cast<size_t>(kFrames), renderer_->drawn.size());
  EXPECT_EQ(kFrames, invert->transformed);
  for (int i = 0; i < kFrames; ++i) {
    const TestRenderer::Drawn& d = renderer_->drawn[static_cast<size_t>(i)];
    EXPECT_EQ(static_cast<BYTE>(~(i + 1)), d.first) << i;  // read in order, turned over once
    EXPECT_EQ(i * kFrameTime, d.start) << i;
    EXPECT_EQ(parser_->delivered[static_cast<size_t>(i)], d.sample) << i;  // the parser's own buffer
    // Not drawn before its time on the graph's clock.
    EXPECT_GE(d.drawnAt + 20000, d.start) << i;
  }
  // The last frame is due half a second in.
  EXPECT_GE(took, (kFrames - 1) * kFrameTime - 200000);

  // Seeking the graph reaches the parser, through the renderer and the transform.
  IMediaSeeking* seeking = nullptr;
  ASSERT_EQ(S_OK, graph_->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking)));
  LONGLONG duration = 0;
  EXPECT_EQ(S_OK, seeking->GetDuration(&duration));
  EXPECT_EQ(kFrames * kFrameTime, duration);
  LONGLONG position = 3 * kFrameTime;
  EXPECT_TRUE(
      SUCCEEDED(seeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning)));
  EXPECT_EQ(3 * kFrameTime, parser_->out.seekedTo);
  seeking->Release();
  invert->Release();
}

// The sample grabber with a delivery buffer of the caller's: the parser fills that very
// buffer, the grabber's callback sees each frame, the renderer draws it.
struct Grabbed {
  std::vector<BYTE> firsts;
  std::vector<BYTE*> pointers;
};

HRESULT Grab(IMediaSample* sample, REFERENCE_TIME*, REFERENCE_TIME*, BOOL, void* user) {
  Grabbed* grabbed = static_cast<Grabbed*>(user);
  BYTE* data = nullptr;
  sample->GetPointer(&data);
  grabbed->pointers.push_back(data);
  grabbed->firsts.push_back(data[0]);
  return S_OK;
}

TEST_F(DirectShowGraphTest, AGrabberDeliversIntoTheCallersBuffer) {
  HRESULT hr = E_FAIL;
  D_CSampleGrabber* grabber = CreateSampleGrabber(nullptr, &hr);
  ASSERT_EQ(S_OK, hr);
  grabber->AddRef();
  AM_MEDIA_TYPE accepted = {};
  accepted.majortype = MEDIATYPE_Video;  // any subtype, any format
  ASSERT_EQ(S_OK, grabber->SetAcceptedMediaType(&accepted));
  BYTE buffer[kFrameBytes] = {};
  ALLOCATOR_PROPERTIES two = {2, kFrameBytes, 1, 0};
  EXPECT_EQ(E_INVALIDARG, grabber->SetDeliveryBuffer(two, buffer));
  ALLOCATOR_PROPERTIES one = {1, kFrameBytes, 1, 0};
  EXPECT_EQ(E_POINTER, grabber->SetDeliveryBuffer(one, nullptr));
  ASSERT_EQ(S_OK, grabber->SetDeliveryBuffer(one, buffer));
  Grabbed grabbed;
  ASSERT_EQ(S_OK, grabber->SetCallback(Grab, &grabbed));
  AM_MEDIA_TYPE none = {};
  EXPECT_EQ(VFW_E_NOT_CONNECTED, grabber->GetConnectedMediaType(&none));

  ASSERT_EQ(S_OK, graph_->AddFilter(grabber, L"SampleGrabber"));
  ASSERT_EQ(S_OK, graph_->ConnectDirect(PinOf(reader_, 0), PinOf(parser_, 0), nullptr));
  ASSERT_EQ(S_OK, graph_->ConnectDirect(PinOf(parser_, 1), grabber->GetPin(0), nullptr));
  ASSERT_EQ(S_OK, graph_->ConnectDirect(grabber->GetPin(1), PinOf(renderer_, 0), nullptr));
  EXPECT_EQ(E_INVALIDARG, grabber->SetDeliveryBuffer(one, buffer));  // too late once connected
  AM_MEDIA_TYPE connected = {};
  ASSERT_EQ(S_OK, grabber->GetConnectedMediaType(&connected));
  EXPECT_TRUE(IsEqualGUID(MEDIASUBTYPE_RGB32, connected.subtype));
  FreeMediaTypeFields(&connected);

  REFERENCE_TIME took = 0;
  EXPECT_EQ(kGraphCompleted, RunToEnd(&took));
  ASSERT_EQ(static_cast<size_t>(kFrames), grabbed.firsts.size());
  ASSERT_EQ(static_cast<size_t>(kFrames), renderer_->drawn.size());
  for (int i = 0; i < kFrames; ++i) {
    EXPECT_EQ(i + 1, grabbed.firsts[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(buffer, grabbed.pointers[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(buffer, renderer_->drawn[static_cast<size_t>(i)].data) << i;
  }
  grabber->Release();
}

TEST_F(DirectShowGraphTest, APausedGraphHoldsItsFramesAndGoesOnWhenRunAgain) {
  ASSERT_EQ(S_OK, graph_->ConnectDirect(PinOf(reader_, 0), PinOf(parser_, 0), nullptr));
  ASSERT_EQ(S_OK, graph_->ConnectDirect(PinOf(parser_, 1), PinOf(renderer_, 0), nullptr));
  IMediaControl* control = nullptr;
  IMediaEvent* event = nullptr;
  ASSERT_EQ(S_OK, graph_->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control)));
  ASSERT_EQ(S_OK, graph_->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&event)));
  ASSERT_TRUE(SUCCEEDED(control->Run()));
  Sleep(350);
  ASSERT_TRUE(SUCCEEDED(control->Pause()));
  const LONG atPause = renderer_->drawnCount;
  Sleep(400);
  // Nothing is drawn while paused, not even a frame that was already waiting for its time.
  EXPECT_EQ(atPause, renderer_->drawnCount);
  EXPECT_LT(atPause, kFrames);
  long code = 0;
  EXPECT_NE(S_OK, event->WaitForCompletion(0, &code));  // not complete while paused
  ASSERT_TRUE(SUCCEEDED(control->Run()));
  EXPECT_EQ(kGraphCompleted, WaitForGraphCompletion(event, &renderer_->drawnCount, 50, 5000));
  control->Stop();
  event->Release();
  control->Release();
  EXPECT_TRUE(parser_->failures.empty()) << std::hex << (parser_->failures.empty() ? 0 : parser_->failures[0]);
  ASSERT_EQ(static_cast<size_t>(kFrames), renderer_->drawn.size());
  for (int i = 0; i < kFrames; ++i) EXPECT_EQ(i + 1, renderer_->drawn[static_cast<size_t>(i)].first) << i;
}

TEST_F(DirectShowGraphTest, AGraphThatStopsDeliveringIsGivenUpAfterTheStallLimit) {
  ASSERT_EQ(S_OK, graph_->ConnectDirect(PinOf(reader_, 0), PinOf(parser_, 0), nullptr));
  ASSERT_EQ(S_OK, graph_->ConnectDirect(PinOf(parser_, 1), PinOf(renderer_, 0), nullptr));
  parser_->stallAfter = 2;
  REFERENCE_TIME took = 0;
  EXPECT_EQ(kGraphStalled, RunToEnd(&took, 400));
  EXPECT_EQ(2u, renderer_->drawn.size());
  // The two frames take a tenth of a second; then the wait gives up after 0.4 s more.
  EXPECT_GE(took, 4000000);
  EXPECT_LE(took, 30000000);
}

TEST_F(DirectShowGraphTest, TheReaderRefusesReadsOutsideItsData) {
  ASSERT_EQ(S_OK, graph_->ConnectDirect(PinOf(reader_, 0), PinOf(parser_, 0), nullptr));
  IAsyncReader* reader = static_cast<PullPin*>(PinOf(parser_, 0))->reader;
  BYTE bytes[16] = {};
  const LONGLONG end = kFrames * kFrameBytes;
  EXPECT_EQ(S_OK, reader->SyncRead(end - 16, 16, bytes));
  EXPECT_EQ(kFrames, bytes[15]);
  EXPECT_EQ(S_FALSE, reader->SyncRead(end - 8, 16, bytes));  // short at the end
  EXPECT_EQ(S_FALSE, reader->SyncRead(end + 1, 16, bytes));  // the stream keeps its place
  LONGLONG total = 0;
  LONGLONG available = 0;
  EXPECT_EQ(S_OK, reader->Length(&total, &available));
  EXPECT_EQ(end, total);
  EXPECT_EQ(end, available);
  // A wait with nothing asked for times out, and fails at once while flushing.
  IMediaSample* sample = nullptr;
  DWORD_PTR user = 0;
  EXPECT_EQ(VFW_E_TIMEOUT, reader->WaitForNext(10, &sample, &user));
  reader->BeginFlush();
  EXPECT_EQ(VFW_E_WRONG_STATE, reader->WaitForNext(INFINITE, &sample, &user));
  reader->EndFlush();
}

}  // namespace
