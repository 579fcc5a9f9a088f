// The Windows engine of movie handles: DirectShow builds the graph from the file's source
// (movie_file_source.h) with the library's D_CMovieRenderer already in it, so that the
// video ends there; the sound, if any, goes to the system's audio renderer and plays with
// it. The renderer keeps the newest frame, which an update of the movie copies into the
// record's frame image. A file DirectShow cannot open by its name (one inside an archive)
// is played from a temporary copy, deleted with the handle. The build runs on a thread of
// its own, waited for while it progresses (movie_graph_render.h): a damaged file on which
// the system's parsers wait for ever is refused instead of stopping the program, and so
// is a close that hangs given up. Files on which Wine's parsers are known to wait so
// never reach them as they are: an AVI file cut inside its first frame, which could show
// nothing, is refused, and one whose index they would misread is played from a copy with
// the index mended (avi_index_check.h); a build abandoned to its thread inside the
// parsers leaves the process to end badly (movie_graph_task.h).
#include <windows.h>

#include <control.h>
#include <strmif.h>
#include <uuids.h>

#include <cstdio>
#include <cstring>

#include "engine/core/base/log.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/string_functions.h"
#include "engine/media/dshow/win32/dshow_unknown.h"
#include "engine/media/movie/avi_first_frame.h"
#include "engine/media/movie/avi_index_check.h"
#include "engine/media/movie/movie.h"
#include "engine/media/movie/movie_engine.h"
#include "engine/media/movie/win32/movie_copy_files.h"
#include "engine/media/movie/win32/movie_graph_render.h"
#include "engine/media/movie/win32/movie_renderer.h"
#include "engine/media/movie/win32/movie_temp_copy.h"

namespace {

// A source that reports no length still gets a frame's worth: a sixtieth of a second.
const LONGLONG kZeroDurationStand = 166666;
// How far past the end the graph's position may run before the movie is taken as ended
// without its renderer's word.
const LONGLONG kEndGrace = 10000000;
// How long the end of a movie waits for its graph to stop and go, busy or not.
const MovieGraphLimits kCloseLimits = {5000, 5000};
// How long an open waits for the graph to be built for its file: a whole movie takes well
// under a second, or several seconds the first time the system's decoders start on a
// busy machine, all the while reading the file or running; a damaged one can keep the
// system's parsers waiting for ever, doing neither.
const MovieGraphLimits kRenderLimits = {10000, 60000};
// How long the library's end waits for graphs given up before while they still progress.
const MovieGraphLimits kSettleLimits = {2000, 30000};

struct DirectShowMovie {
  IGraphBuilder* graph;
  IMediaControl* control;
  IMediaSeeking* seeking;
  IBasicAudio* audio;  // taken with the graph; the sound plays at the system's volume
  D_CMovieRenderer* renderer;
  D_CMovieFileSource* source;  // the graph's source filter, over the file
  LONGLONG duration;           // 100 ns units
  LONGLONG stopPosition;       // 100 ns units, where the movie ends
  int temporaryFile;           // fileName is a copy of the movie, deleted with it
  WCHAR fileName[MAX_PATH];
  PixelImage frame;     // the frame last taken from the renderer
  int takeAgain;        // the device was lost: the next take brings the same frame again
  int toldNoFrame;      // the log has said that the movie ran its length without a frame
  char name[MAX_PATH];  // the file's name as the game gave it, for the log
};

// One system clock for every movie's graph while the library runs. A graph makes a clock
// of its own otherwise and releases it with itself, and under Wine that release can wait
// for ever on the clock's thread (a movie deleted while its frames were being timed, on a
// busy machine): with a clock of the library's, no graph's release ends a clock.
IReferenceClock* g_clock = nullptr;

void UseSharedClock(IGraphBuilder* graph) {
  if (g_clock == nullptr && FAILED(CoCreateInstance(CLSID_SystemClock, nullptr, CLSCTX_INPROC_SERVER,
                                                    IID_IReferenceClock, reinterpret_cast<void**>(&g_clock)))) {
    g_clock = nullptr;
    return;
  }
  IMediaFilter* filter = nullptr;
  if (FAILED(graph->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(&filter)))) return;
  filter->SetSyncSource(g_clock);
  filter->Release();
}

HRESULT ReleaseOnThread(void* data) {
  IUnknown* object = nullptr;
  std::memcpy(&object, data, sizeof object);
  object->Release();
  return S_OK;
}

DirectShowMovie* Of(MovieRecord* record) { return static_cast<DirectShowMovie*>(record->engineData); }

void ReleaseGraph(DirectShowMovie* movie) {
  ReleaseInterface(&movie->audio);
  ReleaseInterface(&movie->seeking);
  ReleaseInterface(&movie->control);
  ReleaseInterface(&movie->graph);
  ReleaseInterface(&movie->renderer);
  ReleaseInterface(&movie->source);
  // The graph's file reader had the copy open until now.
  if (movie->temporaryFile) RemoveMovieCopyFile(movie->fileName);
  movie->temporaryFile = 0;
}

void FreeMovie(DirectShowMovie* movie) {
  ReleaseGraph(movie);
  ReleasePixelImage(&movie->frame);
  MemFree(movie);
}

// The frame image in the renderer's layout: R8G8B8 rows for RGB24, X8R8G8B8 otherwise.
int MakeFrameImage(const MovieFrameLayout& layout, PixelImage* image) {
  ReleasePixelImage(image);
  ColorFormat format;
  if (layout.format == kMovieRgb24) {
    InitRgb24ColorFormat(&format);
  } else {
    InitXrgb8ColorFormat(&format);
  }
  if (CreatePixelImage(layout.width, layout.height, &format, image) != 0) return -1;
  if (image->pitch != layout.pitch) {
    ReleasePixelImage(image);
    return -1;
  }
  std::memset(image->pixels, 0, static_cast<size_t>(layout.frameBytes));
  return 0;
}

bool FitsFrameImage(const MovieFrameLayout& layout, const PixelImage& image) {
  return image.pixels != nullptr && image.width == layout.width && image.height == layout.height &&
         image.pitch == layout.pitch && (image.format.pixelBytes == 3) == (layout.format == kMovieRgb24);
}

// Renders the file named by movie->fileName within the limits: failed when the system's
// file source cannot open it. A render given up keeps the graph: the movie's references
// (and its temporary copy) go to it, and the movie is left with none.
MovieGraphRenderResult RenderWithin(DirectShowMovie* movie) {
  ReleaseInterface(&movie->source);
  movie->source = CreateMovieFileSource(movie->fileName);
  if (movie->source == nullptr) return kMovieGraphRenderFailed;
  movie->source->AddRef();
  MovieGraphHandOver handOver = {};
  IUnknown* const held[] = {movie->audio,
                            movie->seeking,
                            movie->control,
                            movie->graph,
                            static_cast<IBaseFilter*>(movie->renderer),
                            static_cast<IBaseFilter*>(movie->source)};
  for (IUnknown* reference : held) handOver.references[handOver.count++] = reference;
  if (movie->temporaryFile) std::memcpy(handOver.deleteFile, movie->fileName, sizeof movie->fileName);
  const MovieGraphRenderResult result = RenderMovieGraphWithin(movie->graph, movie->source, kRenderLimits, handOver);
  if (result == kMovieGraphRenderStalled || result == kMovieGraphRenderTooLong) {
    movie->audio = nullptr;
    movie->seeking = nullptr;
    movie->control = nullptr;
    movie->graph = nullptr;
    movie->renderer = nullptr;
    movie->source = nullptr;
    movie->temporaryFile = 0;
  }
  return result;
}

// Says in the log why the copy goes without an index of the file, and what it has
// instead: a new index naming every chunk, or none, so that the parser walks the lists.
void LogIndexFaults(const AviIndexRepair& repair, const char* fileName) {
  const char* instead = repair.indexCount > 0 ? "索引を作り直した" : "索引を外した";
  const struct {
    const char* name;
    AviIndexFault fault;
    int64_t named;
  } indexes[] = {{"OpenDML", repair.openDmlFault, repair.openDmlNamed},
                 {"idx1", repair.oldIndexFault, repair.oldIndexNamed}};
  for (const auto& index : indexes) {
    if (index.fault == kAviIndexNamesNoChunk) {
      LogPrintf("ムービーの索引(%s)がフレームを指していないため、%s一時ファイルで開きます：%s", index.name, instead,
                fileName);
    } else if (index.fault == kAviIndexNamesSome) {
      LogPrintf(
          "ムービーの索引(%s)がデータのチャンク %lld 個のうち %lld 個しか"
          "指していないため、%s一時ファイルで開きます：%s",
          index.name, static_cast<long long>(repair.chunkCount), static_cast<long long>(index.named), instead,
          fileName);
    }
  }
}

// The file rendered by its own name, then from a temporary copy of it; an AVI file whose
// index the system's parsers would misread goes to a copy with its index mended at once,
// or, when no copy can be made or the index cannot be mended, is refused at once.
// 0, or -1 (with a log line naming the file when the render was given up).
int RenderChecked(DirectShowMovie* movie, const char* fileName, AviIndexCheck index, const AviIndexRepair& repair) {
  MovieGraphRenderResult result = kMovieGraphRenderFailed;
  if (index == kAviIndexCannotMend) {
    LogPrintf("ムービーの索引をこのシステムのパーサーが読み違えるうえ、直せないため開けません：%s", fileName);
    return -1;
  }
  const bool mend = index == kAviIndexToMend;
  if (mend) {
    if (repair.rebaseCount > 0) {
      LogPrintf("ムービーの索引をファイルの先頭からの位置に書き直した一時ファイルで開きます：%s", fileName);
    }
    LogIndexFaults(repair, fileName);
  } else if (MultiByteToWideChar(static_cast<UINT>(GetCodePage()), 0, fileName, -1, movie->fileName, MAX_PATH) != 0) {
    result = RenderWithin(movie);
    if (result == kMovieGraphRendered) return 0;
  }
  if (result == kMovieGraphRenderFailed) {
    if (CopyMovieToTempFile(fileName, movie->fileName, MAX_PATH, mend ? &repair : nullptr) != 0) return -1;
    movie->temporaryFile = 1;
    result = RenderWithin(movie);
    if (result == kMovieGraphRendered) return 0;
  }
  if (result == kMovieGraphRenderStalled) {
    LogPrintf("ムービーのグラフの構築が %lu ミリ秒進まないため打ち切りました：%s",
              static_cast<unsigned long>(kRenderLimits.stallMilliseconds), fileName);
    return -1;
  }
  if (result == kMovieGraphRenderTooLong) {
    LogPrintf("ムービーのグラフの構築が %lu ミリ秒で終わらないため打ち切りました：%s",
              static_cast<unsigned long>(kRenderLimits.ceilingMilliseconds), fileName);
    return -1;
  }
  LogPrintf("グラフの構築に失敗しました");
  return -1;
}

int RenderMovieFile(DirectShowMovie* movie, const char* fileName) {
  AviIndexRepair repair = {};
  const AviIndexCheck index = CheckAviFileIndex(fileName, &repair);
  const int result = RenderChecked(movie, fileName, index, repair);
  ReleaseAviIndexRepair(&repair);
  return result;
}

// Builds the graph and the frame image. 0, or -1 with the failure's log line in message.
int BuildGraph(DirectShowMovie* movie, const char* fileName, char* message, size_t capacity) {
  auto fail = [&](const char* text) {
    std::snprintf(message, capacity, "%s", text);
    return -1;
  };
  if (FAILED(MakeMovieGraph(&movie->graph))) {
    movie->graph = nullptr;
    return fail("CLSID_FilterGraph の作成に失敗しました");
  }
  HRESULT hr = S_OK;
  movie->renderer = CreateMovieRenderer(nullptr, &hr);
  if (movie->renderer != nullptr) movie->renderer->AddRef();
  if (movie->renderer == nullptr || FAILED(movie->graph->AddFilter(movie->renderer, L"MovieRenderer"))) {
    return fail("Could not add renderer filter to graph!");
  }
  if (FAILED(movie->graph->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&movie->audio)))) {
    movie->audio = nullptr;
    return fail("BasicAudio インターフェースの取得に失敗しました");
  }
  if (FAILED(movie->graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&movie->control)))) {
    movie->control = nullptr;
    return fail("IID_IMediaControlインターフェイスの取得に失敗しました");
  }
  if (FAILED(movie->graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&movie->seeking)))) {
    movie->seeking = nullptr;
    return fail("IID_IMediaSeekingインターフェイスの取得に失敗しました");
  }
  if (RenderMovieFile(movie, fileName) != 0) {
    std::snprintf(message, capacity, "ファイル:%s が開けませんでした", fileName);
    return -1;
  }
  // The graph may have been built without the renderer (a file of sound only, or video in
  // no format it takes, sent to a renderer of the system's own window).
  const MovieFrameLayout layout = movie->renderer->GetFrameLayout();
  if (layout.width == 0) return fail("ムービーの映像を表示できる形式で受け取れませんでした");
  if (MakeFrameImage(layout, &movie->frame) != 0)
    return fail("ムービーのフレームを格納するメモリ領域の確保に失敗しました");
  if (FAILED(movie->seeking->GetDuration(&movie->duration)) || movie->duration == 0) {
    movie->duration = kZeroDurationStand;
  }
  if (FAILED(movie->seeking->GetStopPosition(&movie->stopPosition))) movie->stopPosition = movie->duration;
  UseSharedClock(movie->graph);
  return 0;
}

int OpenMovieDirectShow(MovieRecord* record, const char* fileName, int* width, int* height, int) {
  if (CheckAviFileFirstFrame(fileName) == kAviFrameCut) {
    LogPrintf("ムービーの最初のフレームがファイルの終わりで途切れているため開けません：%s", fileName);
    return -1;
  }
  DirectShowMovie* movie =
      static_cast<DirectShowMovie*>(MemAllocZero(sizeof(DirectShowMovie), "platform_movie_engine_win32", __LINE__));
  if (movie == nullptr) return -1;
  std::snprintf(movie->name, sizeof movie->name, "%s", fileName);
  char message[kLogPrintfBufferSize] = {};
  if (BuildGraph(movie, fileName, message, sizeof message) != 0) {
    FreeMovie(movie);
    LogPrintf("%s", message);
    return -1;
  }
  record->engineData = movie;
  record->frameImage = &movie->frame;
  *width = movie->frame.width;
  *height = movie->frame.height;
  return 0;
}

void PlayDirectShowMovie(MovieRecord* record, int) {
  if (FAILED(Of(record)->control->Run())) LogPrintf("ムービーの再生を開始できませんでした");
}

void PauseDirectShowMovie(MovieRecord* record) {
  if (FAILED(Of(record)->control->Pause())) LogPrintf("ムービーを一時停止できませんでした");
}

void UpdateDirectShowMovie(MovieRecord* record) {
  DirectShowMovie* movie = Of(record);
  LONGLONG current = 0;
  if (FAILED(movie->seeking->GetCurrentPosition(&current)) || current < movie->stopPosition) return;
  // The graph's position runs by its clock from the moment it was told to run, a little
  // ahead of the frames, which are timed from when the filters start: the movie has ended
  // once the renderer has shown its last frame too (or, should it never say so, a while
  // after the position passed the end).
  if (!movie->renderer->HasReachedEnd() && current < movie->stopPosition + kEndGrace) return;
  // A file whose frames never came (one cut short) leaves the picture black: the log says
  // why, once.
  if (movie->renderer->GetRenderedFrameCount() == 0 && !movie->toldNoFrame) {
    movie->toldNoFrame = 1;
    LogPrintf("ムービーの最後まで１フレームも届きませんでした：%s", movie->name);
  }
  if ((record->playType & kMovieLoopBit) == 0) {
    record->resume = 0;
    record->stopped = 1;
    return;
  }
  LONGLONG start = 0;
  if (FAILED(movie->seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning)) ||
      FAILED(movie->control->Run())) {
    LogPrintf("ムービーを先頭に戻せませんでした");
  }
}

// Stops the graph, so that no streaming thread is still in the renderer when it goes,
// and lets go of the movie.
HRESULT CloseOnThread(void* data) {
  DirectShowMovie* movie = nullptr;
  std::memcpy(&movie, data, sizeof movie);
  movie->control->Stop();
  FreeMovie(movie);
  return S_OK;
}

void CloseDirectShowMovie(MovieRecord* record) {
  DirectShowMovie* movie = Of(record);
  if (movie == nullptr) return;
  record->engineData = nullptr;
  record->frameImage = nullptr;
  // Wine's graph can hang in its stop or its release: the delete returns within its limit
  // whatever the graph does, leaving a stuck close to its thread with the movie.
  MovieGraphTask task = {};
  task.procedure = CloseOnThread;
  std::memcpy(task.data, &movie, sizeof movie);
  char name[MAX_PATH];
  std::snprintf(name, sizeof name, "%s", movie->name);
  switch (RunMovieGraphTask(task, kCloseLimits, MovieGraphHandOver(), nullptr)) {
    case kMovieGraphTaskDone:
      break;
    case kMovieGraphTaskStalled:
    case kMovieGraphTaskTooLong:
      LogPrintf("ムービーのグラフの片付けが %lu ミリ秒で終わらないため打ち切りました：%s",
                static_cast<unsigned long>(kCloseLimits.ceilingMilliseconds), name);
      break;
    case kMovieGraphTaskNotStarted:
      CloseOnThread(task.data);
      break;
  }
}

void StartDirectShowMovies() { RemoveLeftMovieCopyFiles(); }

void EndDirectShowMovies() {
  SettleAbandonedMovieGraphTasks(kSettleLimits);
  // What work given up still reads goes when that work lets go of it, or stays for the
  // next start.
  RemoveMovieCopyFilesAtEnd();
  if (g_clock == nullptr) return;
  // The movies have gone, and with them the graphs that timed their frames by it: its
  // thread is idle (a graph still stuck in work given up keeps its own reference). Its
  // release is waited for no longer than a graph's all the same.
  MovieGraphTask task = {};
  task.procedure = ReleaseOnThread;
  std::memcpy(task.data, &g_clock, sizeof g_clock);
  g_clock = nullptr;
  if (RunMovieGraphTask(task, kCloseLimits, MovieGraphHandOver(), nullptr) == kMovieGraphTaskNotStarted) {
    ReleaseOnThread(task.data);
  }
}

void DirectShowDeviceLost(MovieRecord* record) { Of(record)->takeAgain = 1; }

int TakeDirectShowFrame(MovieRecord* record, void**) {
  DirectShowMovie* movie = Of(record);
  const MovieFrameLayout layout = movie->renderer->GetFrameLayout();
  if (layout.width == 0) return 0;
  if (!FitsFrameImage(layout, movie->frame) && MakeFrameImage(layout, &movie->frame) != 0) return 0;
  if (!movie->renderer->TakeFrame(movie->frame.pixels, layout.frameBytes, movie->takeAgain)) return 0;
  movie->takeAgain = 0;
  record->frameImage = &movie->frame;
  return 1;
}

const MovieEngine kDirectShowEngine = {OpenMovieDirectShow,   PlayDirectShowMovie,  PauseDirectShowMovie,
                                       UpdateDirectShowMovie, CloseDirectShowMovie, DirectShowDeviceLost,
                                       TakeDirectShowFrame,   EndDirectShowMovies,  StartDirectShowMovies};

}  // namespace

const MovieEngine* GetPlatformMovieEngine() { return &kDirectShowEngine; }
