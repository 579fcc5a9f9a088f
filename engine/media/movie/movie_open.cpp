#include "engine/core/base/log.h"
#include "engine/media/movie/movie.h"
#include "engine/media/movie/movie_engine.h"

int OpenMovie(const char* fileName, int* width, int* height, int loaderFlag) {
  if (fileName == nullptr) return -1;
  const int handle = HandleAdd(kHandleTypeMovie, -1);
  if (handle < 0) return -1;
  MovieRecord* record = reinterpret_cast<MovieRecord*>(HandleLookup(handle));
  record->sound = -1;
  record->playType = kMoviePlayOnce;
  record->stopped = 1;
  const MovieEngine* engines[] = {GetTheoraMovieEngine(), GetPlatformMovieEngine()};
  for (const MovieEngine* engine : engines) {
    int w = 0;
    int h = 0;
    if (engine == nullptr || engine->open(record, fileName, &w, &h, loaderFlag) != 0) continue;
    record->engine = engine;
    record->width = w;
    record->height = h;
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    return handle;
  }
  LogPrintf("ムービーファイルオープン処理時にエラーが発生しました");
  DeleteHandle(handle);
  return -1;
}
