// Work on a movie's DirectShow graph (its build, its teardown) on a thread of its own,
// waited for while it makes progress (graph_progress_watch.h): Wine's parsers wait for
// ever on some damaged files, and its graph can hang in a teardown; waited for on the
// main thread, either would stop the program. Work that is given up is abandoned to its
// thread together with what it holds (references, a temporary file), which that thread
// lets go of once the work returns, if ever.
//
// Under Wine a thread that is still inside the system's parsers when the process ends,
// or a graph whose parser still lives then, cannot be ended: the process dies on a fault
// instead of with its own exit code, whatever way it ends (TerminateProcess too), and
// whatever the library did or did not release or unload before. So the library's end
// waits for abandoned work while that work progresses, up to a ceiling, and then seals
// the rest: work that returns afterwards lets go of nothing and only ends its thread, so
// that nothing abandoned is torn down while the process ends. A graph that stays stuck
// in the parsers is beyond any help; the open's own checks keep the files known to do
// that from the parsers.
#pragma once

#include <windows.h>

#include <unknwn.h>

struct MovieGraphLimits {
  DWORD stallMilliseconds;    // given up after this long without progress
  DWORD ceilingMilliseconds;  // and after this long whatever it does
};

enum MovieGraphTaskResult {
  kMovieGraphTaskDone = 0,
  kMovieGraphTaskStalled,     // given up: no progress for the stall limit
  kMovieGraphTaskTooLong,     // given up: still at work at the ceiling
  kMovieGraphTaskNotStarted,  // no thread could be started (logged)
};

// What work given up takes over from its caller: references it releases (nulls may be
// among them) and a file it deletes once they are gone; empty for none.
struct MovieGraphHandOver {
  IUnknown* references[8];
  int count;
  WCHAR deleteFile[MAX_PATH];
};

struct MovieGraphTask {
  // Runs on the task's thread, in the multithreaded apartment, with the task's own copy
  // of `data`: the work's result.
  HRESULT (*procedure)(void* data);
  // A count the work raises as it goes (bytes or reads of its file), read from the
  // waiting thread while the task holds `own`; null for none. The task's thread running
  // counts as progress too, and so do the threads started since the task began (the
  // system parser's own) while they take a tenth of a processor or more.
  LONG (*progress)(void* data);
  unsigned char data[32];
  // References the task holds for its work from its start and releases when both the
  // work and the wait are over.
  IUnknown* own[4];
  int ownCount;
};

// Runs the task and waits for it within the limits. Done: *result is the procedure's.
// Given up: handOver's references and file belong to the task from then on, and the
// caller must not touch them, nor anything the work uses, again; otherwise handOver is
// left alone. `name` (the movie file's) goes into the log lines of an abandoned task.
MovieGraphTaskResult RunMovieGraphTask(const MovieGraphTask& task, const MovieGraphLimits& limits,
                                       const MovieGraphHandOver& handOver, HRESULT* result);

// The library's end: waits for abandoned tasks while they progress, within the limits,
// then seals those still at work (see above). The number of those, logged when not 0.
int SettleAbandonedMovieGraphTasks(const MovieGraphLimits& limits);
// Abandoned tasks still at work, sealed or not.
int GetAbandonedMovieGraphTaskCount();
