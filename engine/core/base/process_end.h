// How the program's process ends once its own end sequence has run.
#pragma once

// Flushes the C runtime's open files and ends the process with the exit code at once,
// without the system's process-end sequence (its libraries' detach and exit handlers).
// The program's own end (windows, sounds, log, allocator list) must have run before.
//
// Under Wine the system's normal end runs the exit handlers of the Unix libraries the
// process loaded (OpenGL, LLVM, X, PulseAudio) after the process has told Wine's server
// it ended, and the server kills a process still there half a second later: on a loaded
// machine a clean quit then ended with SIGKILL (137) instead of its own code. Ending the
// process this way leaves the Unix side at once, with the code given.
[[noreturn]] void EndProcess(int exitCode);
