// Without Windows only the library's own Theora decoder plays movies.
#include "engine/media/movie/movie_engine.h"

const MovieEngine* GetPlatformMovieEngine() { return nullptr; }
