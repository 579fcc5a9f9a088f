#include "engine/media/movie/avi_index_check.h"

#include "engine/core/base/mem_alloc.h"

namespace {

// An old index entry: chunk tag, flags, offset, size.
const int kIndexEntryBytes = 16;
// Entries read at a time.
const int kEntriesPerRead = 512;
// Chunks of the frames' lists held; a file of more is left as it is.
const int64_t kMaxChunks = int64_t{1} << 20;
// Chunks walked at the top level, in the header list and in a stream's list.
const int kMaxHeaderChunks = 10000;
// An OpenDML standard index's header (after its chunk's), and one of its entries.
const int kStandardIndexHeaderBytes = 24;
const int kStandardEntryBytes = 8;
// An OpenDML super index's header, and one of its entries.
const int kSuperIndexHeaderBytes = 24;
const int kSuperEntryBytes = 16;

uint64_t Le64(const uint8_t* at) { return uint64_t{AviLe32(at)} | uint64_t{AviLe32(at + 4)} << 32; }
uint32_t Le16(const uint8_t* at) { return uint32_t{at[0]} | uint32_t{at[1]} << 8; }

// A chunk of a frames' list: where its header lies, its size and tag, and whether its
// body ends inside the list.
struct ListedChunk {
  uint32_t position;
  uint32_t size;
  uint8_t tag[4];
  bool inside;
};

struct IndexCheck {
  AviReadAt read;
  void* source;
  int64_t fileBytes;
  ListedChunk* chunks;  // in file order
  int64_t count;
  int64_t capacity;
  bool unreadable;  // a read failed, or the lists hold too many chunks: not checked
};

// Reads `bytes` bytes at `at`, fewer where the file ends first: the count, or -1 (and the
// check marked unreadable) when the file could not be read.
int ReadAt(IndexCheck* check, int64_t at, uint8_t* out, int bytes) {
  if (at < 0 || at >= check->fileBytes) return 0;
  const int64_t left = check->fileBytes - at;
  const int wanted = left < bytes ? static_cast<int>(left) : bytes;
  if (check->read(check->source, at, out, wanted) == wanted) return wanted;
  check->unreadable = true;
  return -1;
}

bool AddChunk(IndexCheck* check, int64_t at, uint32_t size, const uint8_t* tag, bool inside) {
  if (check->count == check->capacity) {
    if (check->capacity >= kMaxChunks) {
      check->unreadable = true;
      return false;
    }
    const int64_t capacity = check->capacity == 0 ? 256 : 2 * check->capacity;
    ListedChunk* grown = static_cast<ListedChunk*>(
        MemAlloc(static_cast<size_t>(capacity) * sizeof(ListedChunk), "avi_index_check", __LINE__));
    if (grown == nullptr) {
      check->unreadable = true;
      return false;
    }
    if (check->count > 0) std::memcpy(grown, check->chunks, static_cast<size_t>(check->count) * sizeof(ListedChunk));
    MemFree(check->chunks);
    check->chunks = grown;
    check->capacity = capacity;
  }
  ListedChunk& chunk = check->chunks[check->count++];
  chunk.position = static_cast<uint32_t>(at);
  chunk.size = size;
  std::memcpy(chunk.tag, tag, 4);
  chunk.inside = inside;
  return true;
}

// The chunks of a frames' list (or a rec group in it) in [at, end), as the parser walks
// them: by each chunk's size and pad byte, into `LIST rec ` groups (each ending with its
// list at the latest), to the file's end. Every header read lies inside the list.
void WalkList(IndexCheck* check, int64_t at, int64_t end, int depth) {
  while (end - at >= 8 && !check->unreadable) {
    uint8_t header[12];
    const int got = ReadAt(check, at, header, end - at >= 12 ? 12 : 8);
    if (got < 8) return;
    const uint32_t size = AviLe32(header + 4);
    const int64_t body = at + 8;
    if (IsAviTag(header, "LIST") && size >= 4) {
      if (got == 12 && IsAviTag(header + 8, "rec ") && depth < 2) {
        WalkList(check, body + 4, body + size < end ? body + size : end, depth + 1);
      }
    } else if (!AddChunk(check, at, size, header, body + size <= end)) {
      return;
    }
    at = body + size + (size & 1);
  }
}

// The chunk of the frames' lists whose header is at `at`, or null.
const ListedChunk* ChunkAt(const IndexCheck& check, uint64_t at) {
  if (at > 0xFFFFFFFFu) return nullptr;
  int64_t low = 0;
  int64_t high = check.count;
  while (low < high) {
    const int64_t middle = low + (high - low) / 2;
    if (check.chunks[middle].position < at) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low < check.count && check.chunks[low].position == at ? &check.chunks[low] : nullptr;
}

// Whether a chunk of the frames' lists has its header at `at`, with this tag and size.
bool NamesChunk(const IndexCheck& check, uint64_t at, const uint8_t* tag, uint32_t size) {
  const ListedChunk* chunk = ChunkAt(check, at);
  return chunk != nullptr && chunk->size == size && std::memcmp(chunk->tag, tag, 4) == 0;
}

// The first `LIST <type>` among the chunks in [at, end): its header's position, or -1.
int64_t FindList(IndexCheck* check, int64_t at, int64_t end, const char* type, uint32_t* size) {
  for (int chunks = 0; end - at >= 12 && chunks < kMaxHeaderChunks; ++chunks) {
    uint8_t header[12];
    if (ReadAt(check, at, header, 12) != 12) return -1;
    const uint32_t chunkSize = AviLe32(header + 4);
    if (IsAviTag(header, "LIST") && IsAviTag(header + 8, type)) {
      *size = chunkSize;
      return at;
    }
    at += int64_t{8} + chunkSize + (chunkSize & 1);
  }
  return -1;
}

// The frames' lists of the RIFF AVIX chunks that follow the first one, from `at`.
void WalkExtensionLists(IndexCheck* check, int64_t at) {
  for (int chunks = 0; check->fileBytes - at >= 12 && chunks < kMaxHeaderChunks && !check->unreadable; ++chunks) {
    uint8_t header[12];
    if (ReadAt(check, at, header, 12) != 12 || !IsAviTag(header, "RIFF") || !IsAviTag(header + 8, "AVIX")) return;
    const uint32_t size = AviLe32(header + 4);
    uint32_t listSize = 0;
    const int64_t movi = FindList(check, at + 12, at + 8 + size, "movi", &listSize);
    if (movi >= 0 && listSize >= 4) WalkList(check, movi + 12, movi + 8 + listSize, 0);
    at += int64_t{8} + size + (size & 1);
  }
}

// Whether every entry of the OpenDML standard index whose chunk header lies at `at` names
// a chunk of its stream. Writers keep such an index among the frames' chunks; one found
// anywhere else, or running past its list's end, is taken for wrong, so that the bytes
// the check reads there are never those a repair changes.
bool StandardIndexRight(IndexCheck* check, uint64_t at) {
  const ListedChunk* chunk = ChunkAt(*check, at);
  if (chunk == nullptr || !chunk->inside) return false;
  const uint32_t size = chunk->size;
  uint8_t index[kStandardIndexHeaderBytes];
  const int64_t body = static_cast<int64_t>(at) + 8;
  if (size < kStandardIndexHeaderBytes || ReadAt(check, body, index, sizeof index) != kStandardIndexHeaderBytes) {
    return false;
  }
  const uint32_t count = AviLe32(index + 4);
  if (Le16(index) != 2 || index[2] != 0 || index[3] != 1) return false;
  const int64_t entries = body + kStandardIndexHeaderBytes;
  // Its entries lie within its chunk and the file.
  if ((size - kStandardIndexHeaderBytes) / kStandardEntryBytes < count ||
      check->fileBytes - entries < int64_t{count} * kStandardEntryBytes) {
    return false;
  }
  const uint8_t* tag = index + 8;
  const uint64_t base = Le64(index + 12);
  uint8_t block[kEntriesPerRead * kStandardEntryBytes];
  for (uint32_t done = 0; done < count;) {
    const int n = count - done < kEntriesPerRead ? static_cast<int>(count - done) : kEntriesPerRead;
    const int bytes = n * kStandardEntryBytes;
    if (ReadAt(check, entries + int64_t{done} * kStandardEntryBytes, block, bytes) != bytes) return false;
    for (int i = 0; i < n; ++i) {
      // The offset names the data; the top bit of the size marks a frame that is no key frame.
      const uint64_t data = base + AviLe32(block + i * kStandardEntryBytes);
      const uint32_t frameBytes = AviLe32(block + i * kStandardEntryBytes + 4) & 0x7FFFFFFFu;
      if (data < 8 || !NamesChunk(*check, data - 8, tag, frameBytes)) return false;
    }
    done += static_cast<uint32_t>(n);
  }
  return true;
}

// Whether the OpenDML super index in the `indx` chunk at `at` has the parser read the
// frames' chunks, through standard indexes whose entries all name them. One of another
// kind (an index of fields, or of chunks in the header itself) is not held against the
// chunks and so is taken for wrong.
bool SuperIndexRight(IndexCheck* check, int64_t at, uint32_t size) {
  uint8_t header[kSuperIndexHeaderBytes];
  if (size < kSuperIndexHeaderBytes || ReadAt(check, at + 8, header, sizeof header) != kSuperIndexHeaderBytes) {
    return false;
  }
  const uint32_t count = AviLe32(header + 4);
  // An empty one gives the parser nothing to read.
  if (count == 0) return true;
  if (Le16(header) != 4 || header[2] != 0 || header[3] != 0) return false;
  const int64_t entries = at + 8 + kSuperIndexHeaderBytes;
  if ((size - kSuperIndexHeaderBytes) / kSuperEntryBytes < count ||
      check->fileBytes - entries < int64_t{count} * kSuperEntryBytes) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t entry[kSuperEntryBytes];
    if (ReadAt(check, entries + int64_t{i} * kSuperEntryBytes, entry, kSuperEntryBytes) != kSuperEntryBytes ||
        !StandardIndexRight(check, Le64(entry))) {
      return false;
    }
  }
  return true;
}

// The `indx` chunks of the streams' lists in the header list at `hdrl` (its header; the
// list lies before the frames' list), into `found` (their headers' positions, up to
// kAviMaxDroppedIndexes of them) and their count: whether every one is right.
bool SuperIndexesRight(IndexCheck* check, int64_t hdrl, uint32_t hdrlSize, int64_t* found, int* foundCount) {
  bool right = true;
  const int64_t end = hdrl + 8 + hdrlSize;
  int64_t at = hdrl + 12;
  for (int chunks = 0; end - at >= 12 && chunks < kMaxHeaderChunks; ++chunks) {
    uint8_t header[12];
    if (ReadAt(check, at, header, 12) != 12) break;
    const uint32_t size = AviLe32(header + 4);
    if (IsAviTag(header, "LIST") && IsAviTag(header + 8, "strl")) {
      const int64_t strlEnd = at + 8 + size < end ? at + 8 + size : end;
      int64_t inner = at + 12;
      for (int streamChunks = 0; strlEnd - inner >= 8 && streamChunks < kMaxHeaderChunks; ++streamChunks) {
        uint8_t chunk[8];
        if (ReadAt(check, inner, chunk, 8) != 8) break;
        const uint32_t chunkSize = AviLe32(chunk + 4);
        if (IsAviTag(chunk, "indx")) {
          if (*foundCount < kAviMaxDroppedIndexes) found[*foundCount] = inner;
          ++*foundCount;
          // One running past its stream's list is taken for wrong, so that what the check
          // reads of it lies inside the header list.
          if (right && (inner + 8 + chunkSize > strlEnd || !SuperIndexRight(check, inner, chunkSize))) right = false;
        }
        inner += int64_t{8} + chunkSize + (chunkSize & 1);
      }
    }
    at += int64_t{8} + size + (size & 1);
  }
  return right;
}

enum OldIndexReading { kOldIndexRight, kOldIndexRebase, kOldIndexWrong };

// Whether the parser reads an old index's entry: one of a stream's chunk, whose tag begins
// with the stream's two digits. It passes over the rest (a `rec ` group's, a standard
// index's, an empty one).
bool IsStreamEntry(const uint8_t* entry) {
  return entry[0] >= '0' && entry[0] <= '9' && entry[1] >= '0' && entry[1] <= '9';
}

// How the parser reads the old index whose `count` entries start at `entries`, given the
// frames' list's header at `movi`.
OldIndexReading ReadOldIndex(IndexCheck* check, int64_t entries, int64_t count, int64_t movi) {
  const int64_t listType = movi + 8;
  uint8_t block[kEntriesPerRead * kIndexEntryBytes];
  bool asRead = true;        // every entry names its chunk the way the parser counts
  bool fromList = true;      // and counted from the list's type
  bool fileOffsets = false;  // the parser takes them for file positions
  bool anyRead = false;      // an entry the parser reads at all
  for (int64_t done = 0; done < count && (asRead || fromList);) {
    const int n = count - done < kEntriesPerRead ? static_cast<int>(count - done) : kEntriesPerRead;
    const int bytes = n * kIndexEntryBytes;
    if (ReadAt(check, entries + done * kIndexEntryBytes, block, bytes) != bytes) return kOldIndexRight;
    if (done == 0) {
      const uint32_t first = AviLe32(block + 8);
      fileOffsets = first >= movi;
      // Rebased, the first entry must still say file positions.
      if (uint64_t{first} + static_cast<uint64_t>(listType) > 0xFFFFFFFFu) fromList = false;
    }
    for (int i = 0; i < n; ++i) {
      const uint8_t* entry = block + i * kIndexEntryBytes;
      if (!IsStreamEntry(entry)) continue;
      anyRead = true;
      const uint64_t offset = AviLe32(entry + 8);
      const uint32_t size = AviLe32(entry + 12);
      const bool named = NamesChunk(*check, offset + static_cast<uint64_t>(listType), entry, size);
      if (!(fileOffsets ? NamesChunk(*check, offset, entry, size) : named)) asRead = false;
      if (!named) fromList = false;
    }
    done += n;
  }
  if (check->unreadable || !anyRead || asRead) return kOldIndexRight;
  return fileOffsets && fromList ? kOldIndexRebase : kOldIndexWrong;
}

// The check of a RIFF AVI file of under 4 GB whose first 12 bytes are read. What a repair
// changes (the old index's entries, the `indx` chunks' tags) lies outside every list the
// check walks and every index it reads, so that a repaired copy checks right.
AviIndexCheck CheckIndexes(IndexCheck* check, const uint8_t riff[12], AviIndexRepair* repair) {
  const uint32_t riffSize = AviLe32(riff + 4);
  const int64_t riffEnd = riffSize >= 4 ? int64_t{8} + riffSize : check->fileBytes;
  uint32_t hdrlSize = 0;
  uint32_t moviSize = 0;
  const int64_t hdrl = FindList(check, 12, riffEnd, "hdrl", &hdrlSize);
  const int64_t movi = FindList(check, 12, riffEnd, "movi", &moviSize);
  if (movi < 0) return check->unreadable ? kAviIndexNotChecked : kAviIndexRight;
  // A list whose size was never filled in runs to the file's end, with no index after it.
  const bool moviSized = moviSize >= 4;
  const int64_t moviEnd = moviSized ? movi + 8 + moviSize : check->fileBytes;
  WalkList(check, movi + 12, moviEnd, 0);

  int64_t oldIndexAt = -1;
  int64_t oldIndexEnd = moviEnd;
  uint32_t oldIndexSize = 0;
  if (moviSized) {
    uint8_t header[8];
    const int64_t at = moviEnd + (moviSize & 1);
    if (ReadAt(check, at, header, 8) == 8 && IsAviTag(header, "idx1")) {
      oldIndexAt = at;
      oldIndexSize = AviLe32(header + 4);
      oldIndexEnd = at + 8 + oldIndexSize;
    }
  }
  // The RIFF AVIX chunks of a long file follow the first one, after its index.
  if (riffSize >= 4 && riffEnd >= oldIndexEnd) WalkExtensionLists(check, riffEnd + (riffSize & 1));
  if (check->unreadable) return kAviIndexNotChecked;

  int64_t superIndexes[kAviMaxDroppedIndexes];
  int superIndexCount = 0;
  const bool superRight = hdrl < 0 || hdrl + 8 + int64_t{hdrlSize} > movi ||
                          SuperIndexesRight(check, hdrl, hdrlSize, superIndexes, &superIndexCount);

  OldIndexReading oldIndex = kOldIndexRight;
  int64_t entryCount = 0;
  if (oldIndexAt >= 0) {
    const int64_t inFile = check->fileBytes - (oldIndexAt + 8);
    entryCount = (inFile < oldIndexSize ? inFile : int64_t{oldIndexSize}) / kIndexEntryBytes;
    oldIndex = ReadOldIndex(check, oldIndexAt + 8, entryCount, movi);
  }
  if (check->unreadable) return kAviIndexNotChecked;
  if (superRight && oldIndex == kOldIndexRight) return kAviIndexRight;

  AviIndexRepair mend = {};
  if (!superRight) {
    if (superIndexCount + 1 > kAviMaxDroppedIndexes) return kAviIndexCannotMend;
    for (int i = 0; i < superIndexCount; ++i) mend.drop[mend.dropCount++] = superIndexes[i];
  }
  if (oldIndex == kOldIndexRebase) {
    mend.rebaseEntries = oldIndexAt + 8;
    mend.rebaseCount = entryCount;
    mend.add = static_cast<uint32_t>(movi + 8);
  } else if (oldIndex == kOldIndexWrong) {
    mend.drop[mend.dropCount++] = oldIndexAt;
  }
  *repair = mend;
  return kAviIndexToMend;
}

}  // namespace

AviIndexCheck CheckAviIndex(AviReadAt read, void* source, int64_t fileBytes, AviIndexRepair* repair) {
  if (repair == nullptr) return kAviIndexNotChecked;
  *repair = AviIndexRepair{};
  if (read == nullptr || fileBytes < 12 || fileBytes > int64_t{0xFFFFFFFF}) return kAviIndexNotChecked;
  IndexCheck check = {read, source, fileBytes, nullptr, 0, 0, false};
  uint8_t riff[12];
  if (ReadAt(&check, 0, riff, 12) != 12 || !IsAviTag(riff, "RIFF") || !IsAviTag(riff + 8, "AVI ")) {
    return kAviIndexNotChecked;
  }
  const AviIndexCheck result = CheckIndexes(&check, riff, repair);
  MemFree(check.chunks);
  return result;
}

AviIndexCheck CheckAviIndexInMemory(const uint8_t* data, int64_t bytes, AviIndexRepair* repair) {
  if (data == nullptr) {
    if (repair != nullptr) *repair = AviIndexRepair{};
    return kAviIndexNotChecked;
  }
  AviMemory memory = {data, bytes};
  return CheckAviIndex(ReadAviMemoryAt, &memory, bytes, repair);
}

AviIndexCheck CheckAviFileIndex(const char* fileName, AviIndexRepair* repair) {
  AviFile file;
  if (OpenAviFile(fileName, &file) != 0) {
    if (repair != nullptr) *repair = AviIndexRepair{};
    return kAviIndexNotChecked;
  }
  const AviIndexCheck result = CheckAviIndex(ReadAviFileAt, &file, file.bytes, repair);
  CloseAviFile(&file);
  return result;
}

void RebaseAviIndexEntries(uint8_t* entries, int64_t count, uint32_t add) {
  for (int64_t i = 0; i < count; ++i) {
    uint8_t* offset = entries + i * kIndexEntryBytes + 8;
    const uint32_t moved = AviLe32(offset) + add;  // positions of a file under 4 GB
    for (int b = 0; b < 4; ++b) offset[b] = static_cast<uint8_t>(moved >> (8 * b));
  }
}

void RepairAviIndexInMemory(uint8_t* data, int64_t bytes, const AviIndexRepair& repair) {
  if (repair.rebaseCount > 0 && repair.rebaseEntries >= 0 &&
      repair.rebaseEntries + repair.rebaseCount * kIndexEntryBytes <= bytes) {
    RebaseAviIndexEntries(data + repair.rebaseEntries, repair.rebaseCount, repair.add);
  }
  for (int i = 0; i < repair.dropCount && i < kAviMaxDroppedIndexes; ++i) {
    if (repair.drop[i] >= 0 && bytes - repair.drop[i] >= 4) std::memcpy(data + repair.drop[i], "JUNK", 4);
  }
}
