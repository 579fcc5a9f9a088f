#include "engine/core/base/clock.h"
#include "engine/core/base/handle_manager.h"
#include "engine/media/media_startup.h"
#include "engine/media/movie/movie.h"
#include "engine/media/movie/movie_engine.h"
#include "engine/media/movie/movie_surface_calls.h"
#include "engine/media/movie/theora_decoder.h"

namespace {

MovieClock g_clock = nullptr;
MovieSurfaceCalls g_surfaceCalls = {};
bool g_surfaceCallsBound = false;

}  // namespace

int InitMovieHandles() {
  const int result = HandleTypeInit(kHandleTypeMovie, static_cast<int>(sizeof(MovieRecord)), kMaxMovieCount, nullptr,
                                    ReleaseMovieRecord, "ムービー");
  const MovieEngine* platform = GetPlatformMovieEngine();
  if (result == 0 && platform != nullptr && platform->start != nullptr) platform->start();
  return result;
}

int TerminateMovieHandles() {
  if (GetHandleTypeRecord(kHandleTypeMovie) == nullptr) return -1;
  const int result = HandleTypeTerminate(kHandleTypeMovie);
  const MovieEngine* platform = GetPlatformMovieEngine();
  if (platform != nullptr && platform->end != nullptr) platform->end();
  return result;
}

int CheckMovieSystem() { return GetHandleTypeRecord(kHandleTypeMovie) != nullptr ? 0 : -1; }

MovieRecord* GetMovieRecord(int handle) {
  if (handle < 0 || HandleTypeOf(handle) != kHandleTypeMovie) return nullptr;
  HandleHeader* header = HandleLookup(handle);
  if (header == nullptr || header->asyncLoadCount > 0) return nullptr;
  return reinterpret_cast<MovieRecord*>(header);
}

int ReleaseMovieRecord(HandleHeader* header) {
  MovieRecord* record = reinterpret_cast<MovieRecord*>(header);
  if (record->engine != nullptr) record->engine->close(record);
  record->engine = nullptr;
  return 0;
}

void SetMovieClock(MovieClock clock) { g_clock = clock; }

int64_t MovieNowMicroseconds() { return g_clock != nullptr ? g_clock() : GetNowMicroseconds(); }

const MovieSurfaceCalls* GetMovieSurfaceCalls() { return g_surfaceCallsBound ? &g_surfaceCalls : nullptr; }

void SetMovieSurfaceCalls(const MovieSurfaceCalls* calls) {
  HandleTypeRecord* type = GetHandleTypeRecord(kHandleTypeMovie);
  if (type != nullptr && type->liveCount > 0) {
    for (int slot = type->lowestUsed; slot <= type->highestUsed; ++slot) {
      MovieRecord* record = reinterpret_cast<MovieRecord*>(type->slots[slot]);
      if (record != nullptr && record->decoder != nullptr) MarkTheoraSurfaceLost(record->decoder);
    }
  }
  g_surfaceCallsBound = calls != nullptr;
  g_surfaceCalls = calls != nullptr ? *calls : MovieSurfaceCalls{};
}
