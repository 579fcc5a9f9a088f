#pragma once
// The few things the game model needs from the operating system. Everything
// else in game/model is platform-neutral; the two implementations live in
// win32/ and posix/.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Drive and folder of the program's own file, ending with a path separator.
// 0, or -1 when the system cannot tell.
int OsGetProgramFolder(std::string& folder);

// Names (no folder) of the directory entries that match a wildcard pattern
// ("*" and "?", Windows rules: case-insensitive, "*.*" also matches names
// without a point), in the order the system returns them; folders and the
// entries "." and ".." included. 0, or -1 with an empty list when nothing
// matches or the search fails.
int OsFindFiles(const std::string& pattern, std::vector<std::string>& names);

// Today's local date. 0, or -1 when the clock cannot be read.
int OsGetLocalDate(int& year, int& month, int& day);

// A millisecond clock that never goes backwards; only differences matter.
int64_t OsGetMilliseconds();

// Pushes what was written to an open file down to the disk. 0 / -1.
int OsCommitFile(std::FILE* file);

// Moves a file over another in one step, replacing it when it exists. 0 / -1.
int OsReplaceFile(const std::string& from, const std::string& to);
