#include <windows.h>

#include "engine/media/movie/movie_thread.h"

namespace {

DWORD WINAPI ThreadEntry(LPVOID parameter) {
  const MovieThread* thread = static_cast<const MovieThread*>(parameter);
  thread->procedure(thread->argument);
  return 0;
}

}  // namespace

int StartMovieThread(MovieThread* thread, MovieThreadProcedure procedure, void* argument) {
  thread->procedure = procedure;
  thread->argument = argument;
  DWORD id = 0;
  HANDLE handle = CreateThread(nullptr, 0, ThreadEntry, thread, 0, &id);
  thread->handle = reinterpret_cast<uintptr_t>(handle);
  return handle != nullptr ? 0 : -1;
}

void JoinMovieThread(MovieThread* thread) {
  if (thread->handle == 0) return;
  HANDLE handle = reinterpret_cast<HANDLE>(thread->handle);
  WaitForSingleObject(handle, INFINITE);
  CloseHandle(handle);
  thread->handle = 0;
}
