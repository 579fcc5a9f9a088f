#include "engine/media/movie/avi_index_rebase.h"

namespace {

// An index entry: chunk tag, flags, offset, size.
const int kIndexEntryBytes = 16;
// Top-level chunks walked to the index before the file is left as it is.
const int kMaxTopChunks = 10000;

// Whether the chunk header at `at` carries `tag`.
bool ChunkTagAt(AviReadAt read, void* source, int64_t fileBytes, int64_t at, const uint8_t* tag) {
  if (at < 0 || fileBytes - at < 8) return false;
  uint8_t header[4];
  return read(source, at, header, 4) == 4 && std::memcmp(header, tag, 4) == 0;
}

}  // namespace

int FindAviIndexRebase(AviReadAt read, void* source, int64_t fileBytes, AviIndexRebase* rebase) {
  if (read == nullptr || rebase == nullptr || fileBytes < 12 || fileBytes > int64_t{0xFFFFFFFF}) return 0;
  uint8_t header[12];
  if (read(source, 0, header, 12) != 12 || !IsAviTag(header, "RIFF") || !IsAviTag(header + 8, "AVI ")) return 0;
  const uint32_t riffSize = AviLe32(header + 4);
  const int64_t riffEnd = riffSize >= 4 && int64_t{8} + riffSize < fileBytes ? int64_t{8} + riffSize : fileBytes;
  int64_t movi = -1;  // the frames' list's header
  int64_t index = -1;
  uint32_t indexBytes = 0;
  int64_t at = 12;
  for (int chunks = 0; riffEnd - at >= 8 && chunks < kMaxTopChunks && index < 0; ++chunks) {
    const int got = read(source, at, header, riffEnd - at >= 12 ? 12 : 8);
    if (got < 8) return 0;
    const uint32_t size = AviLe32(header + 4);
    if (got == 12 && movi < 0 && IsAviTag(header, "LIST") && IsAviTag(header + 8, "movi")) movi = at;
    if (IsAviTag(header, "idx1")) {
      index = at + 8;
      indexBytes = size;
    }
    at += int64_t{8} + size + (size & 1);
  }
  if (movi < 0 || index < 0) return 0;
  const int64_t inFile = fileBytes - index < indexBytes ? fileBytes - index : indexBytes;
  if (inFile < kIndexEntryBytes) return 0;
  uint8_t entry[kIndexEntryBytes];
  if (read(source, index, entry, kIndexEntryBytes) != kIndexEntryBytes) return 0;
  const uint32_t offset = AviLe32(entry + 8);
  const int64_t listType = movi + 8;
  // Counted from the list, the entry names its chunk; taken for a file position, it does
  // not, and a reader that guesses takes it so.
  if (offset < movi || !ChunkTagAt(read, source, fileBytes, listType + offset, entry) ||
      ChunkTagAt(read, source, fileBytes, offset, entry)) {
    return 0;
  }
  rebase->entries = index;
  rebase->entryCount = inFile / kIndexEntryBytes;
  rebase->add = static_cast<uint32_t>(listType);
  return 1;
}

int FindAviIndexRebaseInMemory(const uint8_t* data, int64_t bytes, AviIndexRebase* rebase) {
  if (data == nullptr) return 0;
  AviMemory memory = {data, bytes};
  return FindAviIndexRebase(ReadAviMemoryAt, &memory, bytes, rebase);
}

int FindAviFileIndexRebase(const char* fileName, AviIndexRebase* rebase) {
  AviFile file;
  if (OpenAviFile(fileName, &file) != 0) return 0;
  const int found = FindAviIndexRebase(ReadAviFileAt, &file, file.bytes, rebase);
  CloseAviFile(&file);
  return found;
}

void RebaseAviIndexEntries(uint8_t* entries, int64_t count, uint32_t add) {
  for (int64_t i = 0; i < count; ++i) {
    uint8_t* offset = entries + i * kIndexEntryBytes + 8;
    const uint32_t moved = AviLe32(offset) + add;  // positions of a file under 4 GB
    for (int b = 0; b < 4; ++b) offset[b] = static_cast<uint8_t>(moved >> (8 * b));
  }
}
