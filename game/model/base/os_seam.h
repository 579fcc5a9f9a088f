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

// One entry of a folder listing: its name (no folder) as the system stores it,
// and whether it is a folder itself.
struct OsFileEntry {
  std::string name;
  bool folder = false;
};

// The directory entries that match a wildcard pattern ("*" and "?", Windows
// rules: case-insensitive, "*.*" also matches names without a point), in the
// order the system returns them; folders and the entries "." and ".."
// included. The folder mark comes with the listing itself, so a caller never
// has to turn a name back into a path of another encoding to ask. 0, or -1
// with an empty list when nothing matches or the search fails.
int OsFindFiles(const std::string& pattern, std::vector<OsFileEntry>& entries);

// Makes a folder whose parent exists; the path is the game's narrow text, as
// the system's narrow calls read it. 0 when the path is a folder afterwards
// (also when it was one already), else -1.
int OsMakeFolder(const std::string& path);

// Today's local date. 0, or -1 when the clock cannot be read.
int OsGetLocalDate(int& year, int& month, int& day);

// A millisecond clock that never goes backwards; only differences matter.
int64_t OsGetMilliseconds();

// Pushes what was written to an open file down to the disk. 0 / -1.
int OsCommitFile(std::FILE* file);

// Whether anything (a file, a folder) has that path, readable or not.
bool OsPathExists(const std::string& path);

// Moves a file over another in one step, replacing it when it exists. 0 / -1.
int OsReplaceFile(const std::string& from, const std::string& to);

// What OsMoveWithoutReplacing answers when something has the target's name.
constexpr int kOsNameTaken = 1;

// Moves a file (or a folder) to a name nothing has, in one step that never replaces: 0;
// kOsNameTaken when something has that name, even one that took it a moment before,
// and then both stay as they are; -1 when it cannot be moved.
int OsMoveWithoutReplacing(const std::string& from, const std::string& to);
