/* A Unix library preloaded (LD_PRELOAD) into a program run under Wine, whose exit handler
 * stands in for those of the Unix libraries Wine loads for a program (OpenGL, LLVM, X,
 * PulseAudio): they run when the process ends through the system's normal end, after the
 * program's exit code is set.
 *   ZV_UNIX_EXIT=slow   the handler takes two seconds, as those handlers can on a loaded
 *                       machine: Wine's server kills a process still ending half a second
 *                       after it said it ended (SIGKILL, 137);
 *   ZV_UNIX_EXIT=fault  the handler dies of SIGSEGV (139), a fault in the process's end
 *                       that the program's own code does not show.
 * It acts only in the process of the program ZV_UNIX_EXIT_PROGRAM names (its file name,
 * "zvgame.exe"), not in the shell, Wine's launcher script or the tools around it. */
#define _GNU_SOURCE
#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char* FileName(const char* path) {
  const char* slash = strrchr(path, '/');
  const char* backslash = strrchr(path, '\\');
  if (backslash != NULL && (slash == NULL || backslash > slash)) slash = backslash;
  return slash != NULL ? slash + 1 : path;
}

__attribute__((destructor)) static void AtUnixExit(void) {
  const char* mode = getenv("ZV_UNIX_EXIT");
  const char* program = getenv("ZV_UNIX_EXIT_PROGRAM");
  if (mode == NULL || program == NULL) return;
  /* Wine names the process after the Windows program it runs. */
  if (strcasecmp(FileName(program_invocation_name), program) != 0) return;
  if (strcmp(mode, "slow") == 0) {
    sleep(2);
  } else if (strcmp(mode, "fault") == 0) {
    /* Wine's own handler would take the signal for an exception of the program. */
    signal(SIGSEGV, SIG_DFL);
    raise(SIGSEGV);
  }
}
