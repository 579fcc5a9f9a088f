// A movie file copied out to a temporary file, for DirectShow, which opens files by their
// name on disk and so cannot read one inside an archive.
#pragma once

#include <cstddef>

struct AviIndexRepair;

// Copies the file, read through the library's file functions, into a new copy file the
// library holds (movie_copy_files.h) and writes that file's name into name (capacity
// characters); with a repair, the copy's AVI indexes are mended as it says, a new index
// written in its place (avi_index_check.h). 0, the copy to be let go of with
// RemoveMovieCopyFile; or -1 with no file left behind and a log line naming the step that
// failed.
int CopyMovieToTempFile(const char* fileName, wchar_t* name, size_t capacity, const AviIndexRepair* repair);
