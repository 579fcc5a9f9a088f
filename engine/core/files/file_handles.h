// The file handle type (17) of the handle manager. Nothing in the library creates file
// handles; the type is registered so that a file value kept in a handle record is
// closed through the file-function table when the handle is deleted.
#pragma once

#include "engine/core/base/handle_manager.h"
#include "engine/core/files/stream_functions.h"

struct FileHandleRecord {
  HandleHeader header;
  FileValue file;  // an open file of the current table, or 0
};

constexpr int kMaxFileHandles = 32768;

// Registers the type; -1 when it is already registered.
int InitFileHandles();
// Ends the type, closing every file still held; -1 when it was not registered.
int EndFileHandles();
// The delete callback: closes the record's file through the table and clears it. 0.
int CloseFileHandleRecord(HandleHeader* record);
