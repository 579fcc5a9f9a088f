#include "engine/media/movie/win32/movie_graph_render.h"

#include <uuids.h>

#include <cstring>

namespace {

MovieGraphMaker g_graphMaker = nullptr;

struct RenderWork {
  IGraphBuilder* graph;
  D_CMovieFileSource* source;
};
static_assert(sizeof(RenderWork) <= sizeof(MovieGraphTask::data), "the render's data fits the task");

HRESULT RenderSource(void* data) {
  const RenderWork* work = static_cast<const RenderWork*>(data);
  HRESULT hr = work->graph->AddFilter(work->source, L"File Source");
  if (FAILED(hr)) return hr;
  hr = work->graph->Render(work->source->GetOutputPin());
  if (FAILED(hr)) work->graph->RemoveFilter(work->source);
  return hr;
}

// The parser reading the file is the build's progress.
LONG ReadsOf(void* data) { return static_cast<const RenderWork*>(data)->source->GetReadCount(); }

}  // namespace

MovieGraphRenderResult RenderMovieGraphWithin(IGraphBuilder* graph, D_CMovieFileSource* source,
                                              const MovieGraphLimits& limits, const MovieGraphHandOver& handOver) {
  MovieGraphTask task = {};
  task.procedure = RenderSource;
  task.progress = ReadsOf;
  const RenderWork work = {graph, source};
  std::memcpy(task.data, &work, sizeof work);
  task.own[task.ownCount++] = graph;
  task.own[task.ownCount++] = static_cast<IBaseFilter*>(source);
  HRESULT result = E_FAIL;
  switch (RunMovieGraphTask(task, limits, handOver, &result)) {
    case kMovieGraphTaskDone:
      return SUCCEEDED(result) ? kMovieGraphRendered : kMovieGraphRenderFailed;
    case kMovieGraphTaskStalled:
      return kMovieGraphRenderStalled;
    case kMovieGraphTaskTooLong:
      return kMovieGraphRenderTooLong;
    case kMovieGraphTaskNotStarted:
      break;
  }
  return kMovieGraphRenderFailed;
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
