// A movie whose graph is not built within the open's time limit, as the system's parsers
// never build one for some damaged files (a motion-JPEG AVI cut inside its only frame
// waits inside RenderFile for ever under Wine). The graph here is the system's filter
// graph wrapped so that its RenderFile of a file that exists waits until the test lets it
// return. The picture load gives up in time and says so naming the file; the graph, the
// movie's renderer and a temporary copy stay with the render while it runs, and go once
// it returns.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/images/image_load.h"
#include "engine/library/game_library.h"
#include "engine/media/dshow/win32/dshow_unknown.h"
#include "engine/media/movie/win32/movie_graph_render.h"
#include "tests/graphics/images/win32/movie_image_device_fixture.h"
#include "tests/library/win32/engine_test_support.h"
#include "tools/gla_writer/gla_writer.h"

namespace {

HANDLE g_slowRenderGoes = nullptr;  // set: the held RenderFile returns
volatile LONG g_liveSlowGraphs = 0;

class SlowRenderGraph : public IGraphBuilder {
 public:
  explicit SlowRenderGraph(IGraphBuilder* inner) : inner_(inner) { InterlockedIncrement(&g_liveSlowGraphs); }
  virtual ~SlowRenderGraph() {
    inner_->Release();
    InterlockedDecrement(&g_liveSlowGraphs);
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IFilterGraph) || IsEqualIID(iid, IID_IGraphBuilder)) {
      *out = static_cast<IGraphBuilder*>(this);
      AddRef();
      return S_OK;
    }
    return inner_->QueryInterface(iid, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE AddFilter(IBaseFilter* filter, LPCWSTR name) override {
    return inner_->AddFilter(filter, name);
  }
  HRESULT STDMETHODCALLTYPE RemoveFilter(IBaseFilter* filter) override { return inner_->RemoveFilter(filter); }
  HRESULT STDMETHODCALLTYPE EnumFilters(IEnumFilters** filters) override { return inner_->EnumFilters(filters); }
  HRESULT STDMETHODCALLTYPE FindFilterByName(LPCWSTR name, IBaseFilter** filter) override {
    return inner_->FindFilterByName(name, filter);
  }
  HRESULT STDMETHODCALLTYPE ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* type) override {
    return inner_->ConnectDirect(out, in, type);
  }
  HRESULT STDMETHODCALLTYPE Reconnect(IPin* pin) override { return inner_->Reconnect(pin); }
  HRESULT STDMETHODCALLTYPE Disconnect(IPin* pin) override { return inner_->Disconnect(pin); }
  HRESULT STDMETHODCALLTYPE SetDefaultSyncSource() override { return inner_->SetDefaultSyncSource(); }
  HRESULT STDMETHODCALLTYPE Connect(IPin* out, IPin* in) override { return inner_->Connect(out, in); }
  HRESULT STDMETHODCALLTYPE Render(IPin* out) override { return inner_->Render(out); }
  // A name that is no file fails at once, as the system's does (a movie inside an archive).
  HRESULT STDMETHODCALLTYPE RenderFile(LPCWSTR file, LPCWSTR playList) override {
    if (GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES) return inner_->RenderFile(file, playList);
    WaitForSingleObject(g_slowRenderGoes, INFINITE);
    return E_ABORT;
  }
  HRESULT STDMETHODCALLTYPE AddSourceFilter(LPCWSTR file, LPCWSTR name, IBaseFilter** filter) override {
    return inner_->AddSourceFilter(file, name, filter);
  }
  HRESULT STDMETHODCALLTYPE SetLogFile(DWORD_PTR file) override { return inner_->SetLogFile(file); }
  HRESULT STDMETHODCALLTYPE Abort() override { return inner_->Abort(); }
  HRESULT STDMETHODCALLTYPE ShouldOperationContinue() override { return inner_->ShouldOperationContinue(); }

 private:
  IGraphBuilder* inner_;
  volatile LONG references_ = 1;
};

HRESULT MakeSlowRenderGraph(IGraphBuilder** graph) {
  SetMovieGraphMaker(nullptr);
  IGraphBuilder* inner = nullptr;
  const HRESULT made = MakeMovieGraph(&inner);
  SetMovieGraphMaker(MakeSlowRenderGraph);
  if (FAILED(made)) return made;
  *graph = new SlowRenderGraph(inner);
  return S_OK;
}

// The temporary files GetTempFileName makes ("tmp*.tmp" in the temporary folder).
std::set<std::string> TemporaryFilesNow() {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  std::set<std::string> names;
  WIN32_FIND_DATAA found;
  const HANDLE find = FindFirstFileA((std::string(folder) + "tmp*.tmp").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(std::string(folder) + found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  return names;
}

bool EndsWithText(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class ImageMovieOpenLimitDeviceTest : public MovieImageDeviceFixture {
 protected:
  void SetUp() override {
    g_slowRenderGoes = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, g_slowRenderGoes);
    MovieImageDeviceFixture::SetUp();
    SetMovieGraphMaker(MakeSlowRenderGraph);
  }
  void TearDown() override {
    SetMovieGraphMaker(nullptr);
    // A render still held would keep the graph past the library's end.
    SetEvent(g_slowRenderGoes);
    EXPECT_TRUE(AllLetGo());
    MovieImageDeviceFixture::TearDown();
    CloseHandle(g_slowRenderGoes);
  }
  // Waits (up to 10 s) until the held render's graph and every filter of the library's
  // in it are gone.
  static bool AllLetGo() {
    const ULONGLONG end = GetTickCount64() + 10000;
    while (GetTickCount64() < end) {
      if (InterlockedCompareExchange(&g_liveSlowGraphs, 0, 0) == 0 && GetLiveDirectShowObjectCount() == 0) return true;
      Sleep(20);
    }
    return false;
  }
  // Loads the picture, which must fail within the limit (some seconds) with the log
  // line naming the file, then the open's and the load's failures.
  void ExpectGivenUpInTime(const char* name) {
    const ULONGLONG begun = GetTickCount64();
    EXPECT_EQ(-1, LoadImageFile(name, 0));
    EXPECT_LT(GetTickCount64() - begun, 20000u);
    const std::vector<std::string> lines = engine_test::LogLinesOf(folder_.file("Log.txt"));
    const std::string gaveUp = "ムービーのグラフの構築が";
    const std::string named = std::string("\\") + name;
    const auto told = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
      // Named by the path the library opened.
      return line.rfind(gaveUp, 0) == 0 && line.find("打ち切りました：") != std::string::npos &&
             EndsWithText(line, named);
    });
    ASSERT_NE(lines.end(), told) << Log();
    engine_test::ExpectInOrder(
        std::vector<std::string>(told, lines.end()),
        {"ムービーファイルオープン処理時にエラーが発生しました", "右記のグラフィックファイルのロードに失敗しました"});
  }
};

std::vector<uint8_t> MovieBytes(const char* name) {
  std::ifstream in(std::string(ZV_MOVIE_FIXTURES) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(ImageMovieOpenLimitDeviceTest, AGraphNotBuiltInTimeIsGivenUpNamingTheFileAndGoesOnceItsRenderReturns) {
  ASSERT_TRUE(
      CopyFileA((std::string(ZV_MOVIE_FIXTURES) + "/clip_mjpeg.avi").c_str(), folder_.file("slow.avi").c_str(), FALSE));
  ExpectGivenUpInTime("slow.avi");
  // The render still runs: the graph, and the movie's renderer in it, are kept for it.
  EXPECT_EQ(1, InterlockedCompareExchange(&g_liveSlowGraphs, 0, 0));
  EXPECT_GT(GetLiveDirectShowObjectCount(), 0);
  // The program goes on meanwhile: the next movie is built in the system's graph and opens.
  SetMovieGraphMaker(nullptr);
  const int image = LoadImageFile("slow.avi", 0);
  ASSERT_GE(image, 0) << Log();
  EXPECT_EQ(0, DeleteHandle(image));
  SetEvent(g_slowRenderGoes);
  EXPECT_TRUE(AllLetGo());
}

TEST_F(ImageMovieOpenLimitDeviceTest, ATemporaryCopyGivenUpWithItsGraphIsDeletedOnceItsRenderReturns) {
  const std::vector<uint8_t> bytes = MovieBytes("clip_mjpeg.avi");
  ASSERT_FALSE(bytes.empty());
  GlaSourceEntry entry;
  entry.path = "clip.avi";
  entry.data = bytes;
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(BuildGlaArchive({entry}, GlaWriteOptions(), &archive, &error)) << error;
  std::ofstream(folder_.file("MOVIES.GLA"), std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));

  const std::set<std::string> before = TemporaryFilesNow();
  ExpectGivenUpInTime("MOVIES\\clip.avi");
  // The copy the render reads stays while it runs.
  std::set<std::string> copies = TemporaryFilesNow();
  for (const std::string& name : before) copies.erase(name);
  EXPECT_EQ(1u, copies.size());
  SetEvent(g_slowRenderGoes);
  EXPECT_TRUE(AllLetGo());
  // Deleted by the render's thread right after the graph went.
  for (int wait = 0; wait < 250 && TemporaryFilesNow() != before; ++wait) Sleep(20);
  EXPECT_EQ(before, TemporaryFilesNow());
}

}  // namespace
