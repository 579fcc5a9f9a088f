#include "engine/core/files/win_file.h"

namespace {

WinFileRecord* AsRecord(FileValue file) { return reinterpret_cast<WinFileRecord*>(file); }

FileValue PlainOpen(const char* path, int cacheFlag, int blockFlag, int asyncFlag) {
  return reinterpret_cast<FileValue>(WinFileOpen(path, cacheFlag, blockFlag, asyncFlag));
}
int PlainClose(FileValue file) { return file == 0 ? -1 : WinFileClose(AsRecord(file)); }
int64_t PlainTell(FileValue file) { return file == 0 ? -1 : WinFileTell(AsRecord(file)); }
int PlainSeek(FileValue file, int64_t offset, int origin) {
  return file == 0 ? -1 : WinFileSeek(AsRecord(file), offset, origin);
}
size_t PlainRead(void* buffer, size_t elementSize, size_t count, FileValue file) {
  return file == 0 ? 0 : WinFileRead(buffer, elementSize, count, AsRecord(file));
}
int PlainEof(FileValue file) { return file == 0 ? -1 : WinFileEof(AsRecord(file)); }
int PlainIdle(FileValue file) { return file == 0 ? -1 : WinFileIdle(AsRecord(file)); }

const StreamFunctions kPlainSet = {
    PlainOpen, PlainClose,          PlainTell,           PlainSeek,        PlainRead,       PlainEof,
    PlainIdle, WinFileSetDirectory, WinFileGetDirectory, WinFileFindFirst, WinFileFindNext, WinFileFindClose,
};

}  // namespace

const StreamFunctions* GetWinFileStreamFunctions() { return &kPlainSet; }
