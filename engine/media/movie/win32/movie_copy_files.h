// The temporary copies of movie files the library plays from (movie_temp_copy.h), and
// their removal. A copy is named zvmovie-<process>-<number>.tmp in the system's temporary
// folder, so that the library knows its own copies by their name, and the library holds
// it open from its making until it deletes it, sharing reading and writing but not its
// deletion: while a program of the library runs, no other can delete the copies it plays.
// The graph's file reader alone would not keep them, since it shares their deletion.
//
// A copy goes with its movie, or with the work on its graph that was given up, once that
// work returns. Work that never returns (a parser that waits for ever) holds its copy
// until the program ends: the library's end deletes what it can of those, and the next
// start of a program of the library deletes what no program holds, each said in the log.
#pragma once

#include <windows.h>

#include <cstddef>

// Makes a new, empty copy file for writing: 0 with *writer open for writing (reading
// shared) and the file's name in `name` (capacity characters), the library holding it;
// -1 when the temporary folder has no room for the name or the file cannot be made, the
// system's error left for GetLastError.
int CreateMovieCopyFile(HANDLE* writer, WCHAR* name, size_t capacity);

// Lets go of a copy and deletes it: 0 once it is gone or goes when the last program that
// has it open closes it, -1 while one holds it without sharing its deletion (the library
// tries again at its end). A name that is not a copy the library holds is deleted all
// the same.
int RemoveMovieCopyFile(const WCHAR* name);

// The library's end: deletes every copy still held, saying in the log which went, which
// go once the work still reading them lets go, and which stay for the next start.
void RemoveMovieCopyFilesAtEnd();

// The library's start: deletes the copies in the temporary folder that no program holds,
// left by programs that ended before they could, each said in the log. The number
// deleted.
int RemoveLeftMovieCopyFiles();

// How many copies the library holds now.
int GetHeldMovieCopyFileCount();
