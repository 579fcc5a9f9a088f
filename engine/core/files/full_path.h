// Full paths in the library's Windows form: a drive ("C:") or a network prefix ("\\"),
// then components joined by backslashes, with "." and ".." resolved and no trailing
// separator. Backslashes and slashes are both taken as separators on input; components
// are copied double-byte aware, so a trail byte equal to a backslash never splits a name.
#pragma once

#include <cstddef>

// Backslashes and slashes both separate components.
inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// Room for any path the file layer builds.
constexpr size_t kFullPathCapacity = 1024;

// The full path of path against currentFolder into out (capacity bytes with the
// terminator). A null currentFolder asks the file-function table's get-directory entry;
// a null path gives the current folder itself. 0, or -1 with a log line when the result
// does not fit.
int ToFullPath(const char* path, char* out, size_t capacity, const char* currentFolder);
int ConvertToFullPath(const char* path, char* out, size_t capacity, const char* currentFolder);

// ToFullPath against the process's current folder, then a-z upper-cased.
int MakeUpperFullPath(const char* path, char* out, size_t capacity);
