// The threads that decode movies ahead of their display, one per movie: started on a
// procedure of their own and waited for when they have ended. The thread layer of the
// core runs loading jobs and starts its threads stopped; a decode thread runs at once.
//
// One implementation per platform: win32/movie_thread_win32.cpp, posix/movie_thread_posix.cpp.
#pragma once

#include <cstdint>

typedef void (*MovieThreadProcedure)(void* argument);

// Kept by the caller for as long as the thread runs.
struct MovieThread {
  uintptr_t handle;  // the platform's thread; 0 when none
  MovieThreadProcedure procedure;
  void* argument;
};

// Starts procedure(argument) on a new thread. 0, or -1 when it cannot be made.
int StartMovieThread(MovieThread* thread, MovieThreadProcedure procedure, void* argument);
// Waits until the thread's procedure has returned and lets the thread go. Nothing for a
// thread that was never started.
void JoinMovieThread(MovieThread* thread);
