#include "engine/core/files/file_handles.h"

int InitFileHandles() {
  return HandleTypeInit(kHandleTypeFile, static_cast<int>(sizeof(FileHandleRecord)), kMaxFileHandles, nullptr,
                        CloseFileHandleRecord, "ファイル");
}

int EndFileHandles() {
  if (GetHandleTypeRecord(kHandleTypeFile) == nullptr) return -1;
  return HandleTypeTerminate(kHandleTypeFile);
}

int CloseFileHandleRecord(HandleHeader* record) {
  FileHandleRecord* file = reinterpret_cast<FileHandleRecord*>(record);
  if (file->file != 0) GetStreamFunctions()->close(file->file);
  file->file = 0;
  return 0;
}
