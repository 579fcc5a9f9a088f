// The library's log: Shift-JIS lines in "Log.txt", created empty at each start-up in the
// log folder. Every line begins with the milliseconds since LogInit ("%d:") and one tab
// per indentation level; line ends are written CRLF; every piece written to the file is
// also sent to the debugger output. The file is opened, appended to and closed for
// every write, so it survives a crash up to its last line.
//
// Writers on several threads are serialised by the log's own lock, so each LogWrite
// reaches the file whole. Nothing is written while the system clock is not loaded
// (before LoadSystemDlls and after FreeSystemDlls) or while the log folder is empty.
#pragma once

#include "engine/core/base/string_functions.h"

// Longest folder path the log keeps, terminator included.
const int kLogFolderSize = 260;
// LogPrintf formats into this many bytes: the text is cut to 1,022 characters so that
// the appended "\n" and the terminator always fit.
const int kLogPrintfBufferSize = 1024;

// The folder the log file goes into. 0, or -1 (folder unchanged) for a path that does
// not fit kLogFolderSize.
int SetLogFolder(const char* folder);
const char* GetLogFolder();

// LogOpenFile, indentation 0, not mid-line, start time now. Returns 0.
int LogInit();
// Deletes the log file and creates it empty. Returns 0.
int LogOpenFile();

// Appends a text that may hold several lines or end in the middle of one. Always -1, so
// that a failure path can return its result directly.
int LogWrite(const char* text);
int LogWriteText(const char* text);
// Formats (cut to fit kLogPrintfBufferSize), appends "\n" and writes. Always -1.
int LogPrintf(const char* format, ...) ZV_PRINTF_LIKE(1, 2);
// Formats (cut to fit kLogPrintfBufferSize) and writes the text as it is, without a
// line end of its own: a piece of a line, or lines whose format ends them. Always -1.
int LogWriteF(const char* format, ...) ZV_PRINTF_LIKE(1, 2);

// Indentation + 1 and - 1 (never below 0). Return 0.
int LogIndentUp();
int LogIndentDown();
