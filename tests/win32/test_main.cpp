// The Windows test programs' entry: GoogleTest's, except that the process ends the way
// the game's does, with the tests' own result. Under Wine the system's normal end runs
// the exit handlers of the Unix libraries a display or sound test loaded, and Wine's
// server kills a process still ending half a second after it said it ended: on a loaded
// machine a program whose every test passed could end with SIGKILL (137) and fail.
#include <gtest/gtest.h>

#include "engine/core/base/process_end.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  EndProcess(RUN_ALL_TESTS());
}
