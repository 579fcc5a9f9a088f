// A new, empty temporary file in the system's temporary folder (Windows only).
#pragma once

#include <cstddef>

// Creates the file for writing (no sharing) and copies its full name into name (when
// given; capacity bytes with the terminator). The Win32 file handle, or null on failure
// (also when the name does not fit, in which case the file is removed again).
void* CreateTempFile(char* name, size_t capacity);
