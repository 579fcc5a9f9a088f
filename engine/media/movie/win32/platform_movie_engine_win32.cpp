// The Windows engine of movie handles: movies that the Theora decoder refuses are to play
// through a DirectShow filter graph here. Until that engine is built, none: such a file
// fails to open as a movie.
#include "engine/media/movie/movie_engine.h"

const MovieEngine* GetPlatformMovieEngine() { return nullptr; }
