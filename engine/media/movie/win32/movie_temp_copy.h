// A movie file copied out to a temporary file, for DirectShow, which opens files by their
// name on disk and so cannot read one inside an archive.
#pragma once

#include <cstddef>

struct AviIndexRebase;

// Copies the file, read through the library's file functions, into a new temporary file
// and writes that file's name, wide, into name (capacity characters); with a rebase, the
// copy's AVI index counts from the file's start (avi_index_rebase.h). 0, or -1 with no
// file left behind; failures are logged.
int CopyMovieToTempFile(const char* fileName, wchar_t* name, size_t capacity, const AviIndexRebase* rebase);
