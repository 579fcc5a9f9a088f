#include "engine/media/movie/avi_chunks.h"

int ReadAviMemoryAt(void* source, int64_t offset, uint8_t* out, int bytes) {
  const AviMemory* memory = static_cast<const AviMemory*>(source);
  if (offset < 0 || offset >= memory->bytes || bytes <= 0) return 0;
  const int64_t left = memory->bytes - offset;
  const int count = left < bytes ? static_cast<int>(left) : bytes;
  std::memcpy(out, memory->data + offset, static_cast<size_t>(count));
  return count;
}

int OpenAviFile(const char* fileName, AviFile* out) {
  *out = AviFile{GetStreamFunctions(), 0, 0};
  if (fileName == nullptr || out->files == nullptr) return -1;
  out->file = out->files->open(fileName, 0, 0, 0);
  if (out->file == 0) return -1;
  if (out->files->seek(out->file, 0, 2) == 0) out->bytes = out->files->tell(out->file);
  if (out->bytes <= 0) {
    CloseAviFile(out);
    return -1;
  }
  return 0;
}

void CloseAviFile(AviFile* file) {
  if (file->file != 0) file->files->close(file->file);
  file->file = 0;
}

int ReadAviFileAt(void* source, int64_t offset, uint8_t* out, int bytes) {
  const AviFile* file = static_cast<const AviFile*>(source);
  if (bytes <= 0 || file->files->seek(file->file, offset, 0) != 0) return -1;
  return static_cast<int>(file->files->read(out, 1, static_cast<size_t>(bytes), file->file));
}
