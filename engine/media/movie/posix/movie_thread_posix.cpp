#include <pthread.h>

#include "engine/media/movie/movie_thread.h"

static_assert(sizeof(pthread_t) <= sizeof(uintptr_t), "a pthread_t must fit the handle");

namespace {

void* ThreadEntry(void* parameter) {
  const MovieThread* thread = static_cast<const MovieThread*>(parameter);
  thread->procedure(thread->argument);
  return nullptr;
}

}  // namespace

int StartMovieThread(MovieThread* thread, MovieThreadProcedure procedure, void* argument) {
  thread->procedure = procedure;
  thread->argument = argument;
  thread->handle = 0;
  pthread_t id;
  if (pthread_create(&id, nullptr, ThreadEntry, thread) != 0) return -1;
  thread->handle = static_cast<uintptr_t>(id);
  return 0;
}

void JoinMovieThread(MovieThread* thread) {
  if (thread->handle == 0) return;
  pthread_join(static_cast<pthread_t>(thread->handle), nullptr);
  thread->handle = 0;
}
