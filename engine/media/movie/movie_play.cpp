#include "engine/media/media_startup.h"
#include "engine/media/movie/movie.h"
#include "engine/media/movie/movie_engine.h"

namespace {

// Every live movie in slot order. -1 when the movie handles are not set up.
template <typename Visit>
int ForEachMovie(Visit visit) {
  HandleTypeRecord* type = GetHandleTypeRecord(kHandleTypeMovie);
  if (type == nullptr) return -1;
  if (type->liveCount == 0) return 0;
  for (int slot = type->lowestUsed; slot <= type->highestUsed; ++slot) {
    const HandleHeader* header = type->slots[slot];
    if (header != nullptr) visit(header->handle);
  }
  return 0;
}

}  // namespace

int PlayMovieHandle(int handle, int playType, int fromAll) {
  MovieRecord* record = GetMovieRecord(handle);
  if (record == nullptr) return -1;
  if (playType == -1) playType = record->playType;
  if (playType == 0) playType = kMoviePlayOnce;
  if (!record->stopped || (fromAll && !record->resume)) return 0;
  record->engine->play(record, playType);
  record->stopped = 0;
  record->playType = playType;
  record->resume = 1;
  return 0;
}

int PauseMovieHandle(int handle, int fromAll) {
  MovieRecord* record = GetMovieRecord(handle);
  if (record == nullptr) return -1;
  if (record->stopped) return 0;
  record->engine->pause(record);
  // The shown frame catches up with the clock first: a later play resumes from it.
  UpdateMovieFrame(handle);
  record->stopped = 1;
  if (!fromAll) record->resume = 0;
  return 0;
}

int PlayAllMovies() {
  return ForEachMovie([](int handle) { PlayMovieHandle(handle, -1, 1); });
}

int PauseAllMovies() {
  return ForEachMovie([](int handle) { PauseMovieHandle(handle, 1); });
}
