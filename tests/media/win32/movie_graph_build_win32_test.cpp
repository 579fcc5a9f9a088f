// The wait for a movie graph's build when the build's work is on threads other than its
// own and reads nothing, as a system parser's is (under Wine, GStreamer's threads,
// which are not even Windows threads): the build here is the test's, in a graph that
// hands it to a thread of its own, and the limits are short. A parser that works on is
// waited for past the stall limit; one that barely runs, or a build that waits for ever
// while the program's other threads work, is given up at the stall limit.
#include "engine/media/movie/win32/movie_graph_render.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/system_dlls.h"
#include "engine/media/dshow/win32/dshow_unknown.h"

namespace {

enum class ParserDoes {
  kWorks,    // takes a whole processor for `milliseconds`, then the build is made
  kTrickles  // takes 2 ms of a processor every 100 ms until let go, then the build fails
};

struct ParserSettings {
  ParserDoes does = ParserDoes::kWorks;
  DWORD milliseconds = 0;
  HANDLE goes = nullptr;    // set: a parser that trickles, or a build that waits, goes on
  bool buildWaits = false;  // the build waits for `goes` without any parser
};

volatile LONG g_liveParsingGraphs = 0;

void Spin(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  while (GetTickCount64() < end) {
  }
}

DWORD WINAPI RunParser(void* data) {
  const ParserSettings* settings = static_cast<const ParserSettings*>(data);
  if (settings->does == ParserDoes::kWorks) {
    Spin(settings->milliseconds);
    return 0;
  }
  while (WaitForSingleObject(settings->goes, 100) == WAIT_TIMEOUT) Spin(2);
  return 0;
}

// A graph whose Render is the test's build: a parser's thread of its own, waited for.
class ParsingGraph : public IGraphBuilder {
 public:
  explicit ParsingGraph(const ParserSettings& settings) : settings_(settings) {
    InterlockedIncrement(&g_liveParsingGraphs);
  }
  virtual ~ParsingGraph() { InterlockedDecrement(&g_liveParsingGraphs); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IFilterGraph) || IsEqualIID(iid, IID_IGraphBuilder)) {
      *out = static_cast<IGraphBuilder*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE AddFilter(IBaseFilter*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveFilter(IBaseFilter*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnumFilters(IEnumFilters**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FindFilterByName(LPCWSTR, IBaseFilter**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ConnectDirect(IPin*, IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reconnect(IPin*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Disconnect(IPin*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetDefaultSyncSource() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Connect(IPin*, IPin*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Render(IPin*) override {
    if (settings_.buildWaits) {
      WaitForSingleObject(settings_.goes, INFINITE);
      return E_ABORT;
    }
    const HANDLE parser = CreateThread(nullptr, 0, RunParser, &settings_, 0, nullptr);
    if (parser == nullptr) return E_FAIL;
    WaitForSingleObject(parser, INFINITE);
    CloseHandle(parser);
    return settings_.does == ParserDoes::kWorks ? S_OK : E_ABORT;
  }
  HRESULT STDMETHODCALLTYPE RenderFile(LPCWSTR, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE AddSourceFilter(LPCWSTR, LPCWSTR, IBaseFilter**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetLogFile(DWORD_PTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Abort() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ShouldOperationContinue() override { return S_OK; }

 private:
  ParserSettings settings_;
  volatile LONG references_ = 1;
};

// A thread of the program's that was there before the build, taking a whole processor
// until let go.
DWORD WINAPI RunBusyThread(void* data) {
  while (WaitForSingleObject(static_cast<HANDLE>(data), 0) == WAIT_TIMEOUT) Spin(10);
  return 0;
}

TEST(MovieGraphBuild, WorkOnAParsersOwnThreadIsWaitedForWhileItTakesAShareOfAProcessor) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
  LoadSystemDlls();
  // Any file will do: the source only opens it, and the test's parser reads nothing.
  WCHAR self[MAX_PATH] = {};
  ASSERT_NE(0u, GetModuleFileNameW(nullptr, self, MAX_PATH));
  const MovieGraphLimits limits = {1000, 30000};
  const struct {
    const char* name;
    ParserDoes does;
    DWORD milliseconds;
    bool buildWaits;
    bool busyThreadBefore;
    MovieGraphRenderResult result;
  } cases[] = {
      {"a parser that works for 2 s", ParserDoes::kWorks, 2000, false, false, kMovieGraphRendered},
      {"a parser that takes a fiftieth of a processor", ParserDoes::kTrickles, 0, false, false,
       kMovieGraphRenderStalled},
      {"a build that waits while a thread from before works", ParserDoes::kWorks, 0, true, true,
       kMovieGraphRenderStalled},
  };
  for (const auto& c : cases) {
    const HANDLE goes = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, goes);
    HANDLE busy = nullptr;
    if (c.busyThreadBefore) busy = CreateThread(nullptr, 0, RunBusyThread, goes, 0, nullptr);
    ParserSettings settings;
    settings.does = c.does;
    settings.milliseconds = c.milliseconds;
    settings.goes = goes;
    settings.buildWaits = c.buildWaits;
    IGraphBuilder* graph = new ParsingGraph(settings);
    D_CMovieFileSource* source = CreateMovieFileSource(self);
    ASSERT_NE(nullptr, source) << c.name;
    static_cast<IBaseFilter*>(source)->AddRef();
    const ULONGLONG begun = GetTickCount64();
    const MovieGraphRenderResult result = RenderMovieGraphWithin(graph, source, limits, MovieGraphHandOver());
    const ULONGLONG took = GetTickCount64() - begun;
    EXPECT_EQ(c.result, result) << c.name << ", after " << took << " ms";
    if (c.result == kMovieGraphRendered) {
      EXPECT_GE(took, c.milliseconds) << c.name;
    }
    // A build given up goes on with the graph and the source; it returns once let go.
    static_cast<IBaseFilter*>(source)->Release();
    graph->Release();
    SetEvent(goes);
    const ULONGLONG end = GetTickCount64() + 10000;
    while ((InterlockedCompareExchange(&g_liveParsingGraphs, 0, 0) != 0 || GetLiveDirectShowObjectCount() != 0) &&
           GetTickCount64() < end) {
      Sleep(20);
    }
    EXPECT_EQ(0, InterlockedCompareExchange(&g_liveParsingGraphs, 0, 0)) << c.name;
    EXPECT_EQ(0, GetLiveDirectShowObjectCount()) << c.name;
    if (busy != nullptr) {
      WaitForSingleObject(busy, INFINITE);
      CloseHandle(busy);
    }
    CloseHandle(goes);
  }
  FreeSystemDlls();
  CoUninitialize();
}

}  // namespace
