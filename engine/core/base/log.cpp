#include "engine/core/base/log.h"

#include <cstring>

#include "engine/core/base/clock.h"
#include "engine/core/base/log_line_format.h"
#include "engine/core/base/log_platform.h"
#include "engine/core/base/mem_alloc.h"
#include "engine/core/base/system_dlls.h"
#include "engine/core/base/thread_functions.h"

namespace {

const char kLogFileName[] = "Log.txt";
// Texts shorter than this are converted on the stack; longer ones in an allocated block.
const size_t kStackTextLength = 256;
// Folder, separator, file name and terminator.
const size_t kLogPathSize = kLogFolderSize + 1 + sizeof kLogFileName;

struct LogState {
  char folder[kLogFolderSize];
  int startTime;
  int indentation;
  int midLine;  // the last text written did not end with "\n"
};

LogState g_log;

// The log's own lock. It keeps each write whole, and it is never held while calling the
// allocator: the allocator logs while holding its own lock.
CriticalSection* LogLock() {
  static CriticalSection section;
  static const bool initialised = (CriticalSectionInit(&section), true);
  (void)initialised;
  return &section;
}

// Caller holds the lock.
bool BuildLogPath(char* path) {
  return LogJoinPath(g_log.folder, kLogPathSeparator, kLogFileName, path, kLogPathSize) == 0;
}

// One piece goes to the file (when it is open) and to the debugger output.
void EmitPiece(void* file, const char* text, size_t length) {
  if (file != nullptr) LogPlatformWrite(file, text, length);
  LogPlatformDebugOutput(text);
}

void WriteConverted(const char* text, size_t length) {
  CriticalSectionEnter(LogLock());
  char path[kLogPathSize];
  if (BuildLogPath(path)) {
    // A file that cannot be opened loses this write's text; the debugger output still
    // gets every piece and the line state moves on as if it had been written.
    void* file = LogPlatformOpenAppend(path);
    if (!g_log.midLine) {
      char prefix[16];
      const int written =
          FormatToBuffer(prefix, sizeof prefix, "%d:", ElapsedMilliseconds(g_log.startTime, GetNowMilliseconds()));
      EmitPiece(file, prefix, static_cast<size_t>(written));
      char tabs[33];
      for (int remaining = g_log.indentation; remaining > 0;) {
        const int n = remaining < 32 ? remaining : 32;
        std::memset(tabs, '\t', static_cast<size_t>(n));
        tabs[n] = 0;
        EmitPiece(file, tabs, static_cast<size_t>(n));
        remaining -= n;
      }
    }
    EmitPiece(file, text, length);
    g_log.midLine = text[length - 1] != '\n' ? 1 : 0;
    if (file != nullptr) LogPlatformClose(file);
  }
  CriticalSectionLeave(LogLock());
}

}  // namespace

int SetLogFolder(const char* folder) {
  if (folder == nullptr) folder = "";
  if (StringLength(folder) >= kLogFolderSize) return -1;
  CriticalSectionEnter(LogLock());
  CopyString(g_log.folder, folder);
  CriticalSectionLeave(LogLock());
  return 0;
}

const char* GetLogFolder() { return g_log.folder; }

int LogOpenFile() {
  CriticalSectionEnter(LogLock());
  char path[kLogPathSize];
  if (BuildLogPath(path)) LogPlatformRecreateFile(path);
  CriticalSectionLeave(LogLock());
  return 0;
}

int LogInit() {
  LogOpenFile();
  CriticalSectionEnter(LogLock());
  g_log.indentation = 0;
  g_log.midLine = 0;
  g_log.startTime = GetNowMilliseconds();
  CriticalSectionLeave(LogLock());
  return 0;
}

int LogWrite(const char* text) {
  if (text == nullptr || !IsSystemClockLoaded()) return -1;
  const size_t length = std::strlen(text);
  if (length == 0) return -1;
  // The conversion needs room for every "\n" doubled and the terminator.
  char stackBuffer[2 * (kStackTextLength - 1) + 1];
  char* converted = stackBuffer;
  if (length >= kStackTextLength) {
    if (length > static_cast<size_t>(kMemMaxUserSize - 1) / 2) return -1;
    // Allocated before the log's lock is taken, never under it.
    converted = static_cast<char*>(MemAlloc(2 * length + 1, "log.cpp", __LINE__));
    if (converted == nullptr) return -1;
  }
  const size_t convertedLength = LogConvertLineEnds(text, length, converted);
  WriteConverted(converted, convertedLength);
  if (converted != stackBuffer) MemFree(converted);
  return -1;
}

int LogWriteText(const char* text) { return LogWrite(text); }

int LogPrintf(const char* format, ...) {
  char buffer[kLogPrintfBufferSize];
  va_list args;
  va_start(args, format);
  // Leave room for the "\n" and the terminator.
  int length = FormatV(buffer, sizeof buffer - 1, format, args);
  va_end(args);
  if (length < 0) return -1;
  buffer[length] = '\n';
  buffer[length + 1] = 0;
  return LogWrite(buffer);
}

int LogWriteF(const char* format, ...) {
  char buffer[kLogPrintfBufferSize];
  va_list args;
  va_start(args, format);
  const int length = FormatV(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length < 0) return -1;
  return LogWrite(buffer);
}

int LogIndentUp() {
  CriticalSectionEnter(LogLock());
  ++g_log.indentation;
  CriticalSectionLeave(LogLock());
  return 0;
}

int LogIndentDown() {
  CriticalSectionEnter(LogLock());
  if (g_log.indentation > 0) --g_log.indentation;
  CriticalSectionLeave(LogLock());
  return 0;
}
