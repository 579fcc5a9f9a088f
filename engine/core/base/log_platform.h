// What the log needs of the operating system (one implementation per platform).
#pragma once

#include <cstddef>

// The separator put between the log folder and the file name.
extern const char kLogPathSeparator;

// Deletes the file and creates it empty. 0, or -1 when it cannot be created.
int LogPlatformRecreateFile(const char* path);
// Opens the file for appending (created when missing), sharing reading and writing with
// others; null when it cannot be opened.
void* LogPlatformOpenAppend(const char* path);
void LogPlatformWrite(void* file, const char* data, size_t length);
void LogPlatformClose(void* file);
// Sends a terminated text to the debugger output.
void LogPlatformDebugOutput(const char* text);
