// The library's fatal stop: the message goes to the log, the end sequence runs, and the
// process ends with exit code -1.
#pragma once

#include "engine/core/base/string_functions.h"

// Writes text and "\n" to the log and ends the process with exit code -1. On the main
// thread the end sequence runs first and the library lock is closed. On any other
// thread the window steps of the end sequence cannot run (they need the main thread's
// message queue), so only the allocator's list of live blocks is written before the
// process ends.
[[noreturn]] void AbortWithLog(const char* text);
// Formats into 1,024 bytes (cut to fit) and calls AbortWithLog.
[[noreturn]] void AbortWithLogF(const char* format, ...) ZV_PRINTF_LIKE(1, 2);
