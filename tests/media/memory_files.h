// A file table over memory for the readers that go through the library's file functions.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/files/stream_functions.h"

namespace memory_files {

// Every path opens the same bytes, read through a cursor of its own. Only open, close,
// read, seek, tell and eof are served.
class MemoryFiles {
 public:
  using Bytes = std::vector<uint8_t>;
  explicit MemoryFiles(Bytes bytes) : bytes_(std::move(bytes)) {
    Current() = this;
    table_.open = Open;
    table_.close = Close;
    table_.tell = Tell;
    table_.seek = Seek;
    table_.read = Read;
    table_.eof = Eof;
  }
  ~MemoryFiles() {
    if (Current() == this) Current() = nullptr;
  }
  const StreamFunctions* table() const { return &table_; }
  FileValue OpenFile() { return Open("", 0, 0, 0); }
  int openCount() const { return static_cast<int>(open_.size()); }

 private:
  struct Cursor {
    int64_t position = 0;
    bool ended = false;
  };
  static MemoryFiles*& Current() {
    static MemoryFiles* current = nullptr;
    return current;
  }
  static Cursor* Of(FileValue file) { return reinterpret_cast<Cursor*>(file); }
  static FileValue Open(const char*, int, int, int) {
    auto cursor = std::make_unique<Cursor>();
    const FileValue value = reinterpret_cast<FileValue>(cursor.get());
    Current()->open_[value] = std::move(cursor);
    return value;
  }
  static int Close(FileValue file) { return Current()->open_.erase(file) == 1 ? 0 : -1; }
  static int64_t Tell(FileValue file) { return Of(file)->position; }
  static int Seek(FileValue file, int64_t offset, int origin) {
    const int64_t size = static_cast<int64_t>(Current()->bytes_.size());
    const int64_t base = origin == 0 ? 0 : origin == 1 ? Of(file)->position : size;
    if (base + offset < 0 || base + offset > size) return -1;
    Of(file)->position = base + offset;
    Of(file)->ended = false;
    return 0;
  }
  static size_t Read(void* buffer, size_t size, size_t count, FileValue file) {
    MemoryFiles* self = Current();
    Cursor* cursor = Of(file);
    const int64_t left = static_cast<int64_t>(self->bytes_.size()) - cursor->position;
    size_t n = size * count;
    if (static_cast<int64_t>(n) > left) {
      n = static_cast<size_t>(left);
      cursor->ended = true;
    }
    n -= size > 0 ? n % size : 0;
    if (n > 0) std::memcpy(buffer, self->bytes_.data() + cursor->position, n);
    cursor->position += static_cast<int64_t>(n);
    return size > 0 ? n / size : 0;
  }
  static int Eof(FileValue file) { return Of(file)->ended ? -1 : 0; }

  Bytes bytes_;
  StreamFunctions table_{};
  std::map<FileValue, std::unique_ptr<Cursor>> open_;
};

}  // namespace memory_files
