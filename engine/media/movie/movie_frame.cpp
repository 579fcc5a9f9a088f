#include "engine/media/movie/movie.h"
#include "engine/media/movie/movie_engine.h"

int UpdateMovieFrame(int handle) {
  MovieRecord* record = GetMovieRecord(handle);
  if (record == nullptr) return -1;
  if (!record->stopped) record->engine->update(record);
  if (record->frameCallback != nullptr) record->frameCallback(record, record->userData);
  record->frameShown = 1;
  return 0;
}

int SetMovieFrameCallback(int handle, MovieFrameCallback callback, int userData) {
  MovieRecord* record = GetMovieRecord(handle);
  if (record == nullptr) return -1;
  record->frameCallback = callback;
  record->userData = userData;
  return 0;
}

int TakeMovieFrame(MovieRecord* record, void** surface) { return record->engine->takeFrame(record, surface); }

int ReleaseMovieImage(int handle) {
  MovieRecord* record = GetMovieRecord(handle);
  if (record == nullptr) return -1;
  record->engine->deviceLost(record);
  return 0;
}
