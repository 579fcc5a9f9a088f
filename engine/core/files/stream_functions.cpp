#include "engine/core/files/stream_functions.h"

#include "engine/core/files/stream_data.h"

namespace {

StreamFunctions g_table = *GetArchiveStreamFunctions();

// The file operation set forwards to the table that is current at the time of the call,
// with the data pointer as the file value.
FileValue AsFile(void* data) { return reinterpret_cast<FileValue>(data); }
int64_t FileTell(void* data) { return g_table.tell(AsFile(data)); }
int FileSeek(void* data, int64_t offset, int origin) { return g_table.seek(AsFile(data), offset, origin); }
size_t FileRead(void* buffer, size_t elementSize, size_t count, void* data) {
  return g_table.read(buffer, elementSize, count, AsFile(data));
}
int FileEof(void* data) { return g_table.eof(AsFile(data)); }
int FileIdle(void* data) { return g_table.idle(AsFile(data)); }
int FileClose(void* data) { return g_table.close(AsFile(data)); }

const StreamDataOps kFileOps = {FileTell, FileSeek, FileRead, FileEof, FileIdle, FileClose};

}  // namespace

int SetStreamFunctions(const StreamFunctions* table) {
  g_table = table != nullptr ? *table : *GetArchiveStreamFunctions();
  return 0;
}

const StreamFunctions* GetStreamFunctions() { return &g_table; }

const StreamDataOps* GetFileStreamOps() { return &kFileOps; }

void MakeFileStreamData(StreamData* out, FileValue file) {
  out->ops = kFileOps;
  out->data = reinterpret_cast<void*>(file);
}

FileValue FileFnOpen(const char* path, int cacheFlag, int blockFlag, int asyncFlag) {
  return g_table.open(path, cacheFlag, blockFlag, asyncFlag);
}
int FileFnClose(FileValue file) { return g_table.close(file); }
int64_t FileFnTell(FileValue file) { return g_table.tell(file); }
int FileFnSeek(FileValue file, int64_t offset, int origin) { return g_table.seek(file, offset, origin); }
size_t FileFnRead(void* buffer, size_t elementSize, size_t count, FileValue file) {
  return g_table.read(buffer, elementSize, count, file);
}
int FileFnEof(FileValue file) { return g_table.eof(file); }
int FileFnIdle(FileValue file) { return g_table.idle(file); }
int FileFnSetDirectory(const char* path) { return g_table.setDirectory(path); }
int FileFnGetDirectory(char* buffer, size_t capacity) { return g_table.getDirectory(buffer, capacity); }
