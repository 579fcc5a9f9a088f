#include "engine/media/movie/win32/movie_graph_render.h"

#include <uuids.h>

#include <cwchar>

#include "engine/core/base/log.h"
#include "engine/core/base/win32/system_dll_table.h"

namespace {

MovieGraphMaker g_graphMaker = nullptr;

// Shared by the waiting thread and the render's: each lets go of it once, and the last
// releases what it holds. It comes from the process heap, not the library's allocator: a
// render that never returns keeps it past the library's end.
struct RenderJob {
  volatile LONG owners;
  IGraphBuilder* graph;  // the render thread's own reference
  WCHAR fileName[MAX_PATH];
  HRESULT result;
  MovieGraphHandOver handOver;  // filled only when the wait gave up
};

void LetGoOf(RenderJob* job) {
  if (InterlockedDecrement(&job->owners) != 0) return;
  job->graph->Release();
  for (int i = 0; i < job->handOver.count; ++i) {
    if (job->handOver.references[i] != nullptr) job->handOver.references[i]->Release();
  }
  if (job->handOver.deleteFile[0] != L'\0') DeleteFileW(job->handOver.deleteFile);
  HeapFree(GetProcessHeap(), 0, job);
}

DWORD WINAPI RenderOnThread(void* parameter) {
  RenderJob* job = static_cast<RenderJob*>(parameter);
  // The main thread keeps the multithreaded apartment, so the graph stays usable there.
  const bool joined =
      g_SystemDlls.CoInitializeEx != nullptr && SUCCEEDED(g_SystemDlls.CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  job->result = job->graph->RenderFile(job->fileName, nullptr);
  LetGoOf(job);
  if (joined && g_SystemDlls.CoUninitialize != nullptr) g_SystemDlls.CoUninitialize();
  return 0;
}

}  // namespace

MovieGraphRenderResult RenderMovieGraphWithin(IGraphBuilder* graph, const WCHAR* fileName, DWORD limitMilliseconds,
                                              const MovieGraphHandOver& handOver) {
  RenderJob* job = static_cast<RenderJob*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(RenderJob)));
  if (job == nullptr) {
    LogPrintf("ムービーのグラフを構築する領域を確保できませんでした");
    return kMovieGraphRenderFailed;
  }
  job->owners = 2;
  job->graph = graph;
  graph->AddRef();
  job->result = E_FAIL;
  wcsncpy(job->fileName, fileName, MAX_PATH - 1);
  const HANDLE thread = CreateThread(nullptr, 0, RenderOnThread, job, 0, nullptr);
  if (thread == nullptr) {
    LogPrintf("ムービーのグラフを構築するスレッドを開始できませんでした");
    job->owners = 1;
    LetGoOf(job);
    return kMovieGraphRenderFailed;
  }
  const DWORD waited = WaitForSingleObject(thread, limitMilliseconds);
  CloseHandle(thread);
  if (waited == WAIT_OBJECT_0) {
    const HRESULT result = job->result;
    LetGoOf(job);
    return SUCCEEDED(result) ? kMovieGraphRendered : kMovieGraphRenderFailed;
  }
  // The render may still return at any moment: what it takes over is in the job before
  // the caller lets go of it, and the last of the two releases it all.
  job->handOver = handOver;
  LetGoOf(job);
  return kMovieGraphRenderTimedOut;
}

void SetMovieGraphMaker(MovieGraphMaker maker) { g_graphMaker = maker; }

HRESULT MakeMovieGraph(IGraphBuilder** graph) {
  *graph = nullptr;
  if (g_graphMaker != nullptr) return g_graphMaker(graph);
  const HRESULT result =
      CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder, reinterpret_cast<void**>(graph));
  if (FAILED(result)) *graph = nullptr;
  return result;
}
