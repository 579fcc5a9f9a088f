// A movie file copied out to a temporary file, for DirectShow, which opens files by their
// name on disk and so cannot read one inside an archive.
#pragma once

#include <cstddef>

struct AviIndexRepair;

// Copies the file, read through the library's file functions, into a new temporary file
// and writes that file's name, wide, into name (capacity characters); with a repair, the
// copy's AVI index is mended as it says (avi_index_check.h). 0, or -1 with no file left
// behind and a log line naming the step that failed.
int CopyMovieToTempFile(const char* fileName, wchar_t* name, size_t capacity, const AviIndexRepair* repair);
