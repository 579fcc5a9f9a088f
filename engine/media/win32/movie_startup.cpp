// Not built yet: movies. Start-up, the end sequence and the activation and display
// handling (through the library's window hooks) call these; each does nothing until
// movies land.
#include "engine/media/media_startup.h"

int InitYuvTables() { return 0; }
int InitMovieHandles() { return 0; }
int TerminateMovieHandles() { return 0; }
int CheckMovieSystem() { return 0; }
int PauseAllMovies() { return 0; }
int PlayAllMovies() { return 0; }
