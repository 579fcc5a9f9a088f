#include "engine/media/movie/avi_index_check.h"

#include "engine/core/base/mem_alloc.h"

namespace {

// An old index entry: chunk tag, flags, offset, size.
const int kIndexEntryBytes = 16;
const uint32_t kKeyFrameFlag = 0x10;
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
void PutLe32(uint8_t* at, uint32_t value) {
  for (int b = 0; b < 4; ++b) at[b] = static_cast<uint8_t>(value >> (8 * b));
}

// What the check has learnt of a chunk of the frames' lists: which index names it, read
// the way the parser reads that index, and whether it is an OpenDML standard index that
// a super index already named.
enum ChunkMark : uint8_t {
  kNamedByOpenDml = 1,      // by an entry of a standard index a super index names
  kNamedByOldIndex = 2,     // by an old index's entry, read as the parser reads it
  kNamedFromList = 4,       // by an old index's entry counted from the frames' list
  kStandardIndexNamed = 8,  // a standard index, checked when a super index first named it
  kNotKeyFrame = 16,        // an index that names it says it is no key frame
};

// A chunk of a frames' list: where its header lies, its size and tag, whether its body
// ends inside the list, and its marks.
struct ListedChunk {
  uint32_t position;
  uint32_t size;
  uint8_t tag[4];
  bool inside;
  uint8_t marks;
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
  chunk.marks = 0;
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
ListedChunk* ChunkAt(const IndexCheck& check, uint64_t at) {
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

// The chunk of the frames' lists whose header is at `at` with this tag and size, or null.
ListedChunk* NamedChunk(const IndexCheck& check, uint64_t at, const uint8_t* tag, uint32_t size) {
  ListedChunk* chunk = ChunkAt(check, at);
  return chunk != nullptr && chunk->size == size && std::memcmp(chunk->tag, tag, 4) == 0 ? chunk : nullptr;
}

// A stream's number in a chunk's tag (its first two characters, digits), or -1.
int StreamOfTag(const uint8_t* tag) {
  if (tag[0] < '0' || tag[0] > '9' || tag[1] < '0' || tag[1] > '9') return -1;
  return 10 * (tag[0] - '0') + (tag[1] - '0');
}

// Whether a chunk is one the parser plays of one of the file's `streams` streams when it
// walks the lists: a stream's data, whole inside its list and the file (a standard index
// tagged the other way round, `##ix`, is no data).
bool IsStreamData(const IndexCheck& check, const ListedChunk& chunk, int streams) {
  const int stream = StreamOfTag(chunk.tag);
  return stream >= 0 && stream < streams && !(chunk.tag[2] == 'i' && chunk.tag[3] == 'x') && chunk.inside &&
         int64_t{chunk.position} + 8 + chunk.size <= check.fileBytes;
}

// Streams are numbered by two digits in their chunks' tags.
const int kMaxStreams = 100;

// Whether a stream is timed by its bytes, as sound with a sample size in its header is:
// a chunk of none of them holds neither data nor time (see the header).
struct StreamTiming {
  bool byBytes[kMaxStreams];
};

// Whether a chunk must be named by an index the parser is to play every chunk from: a
// stream's data, but a chunk of no bytes in a stream timed by its bytes.
bool MustBeNamed(const IndexCheck& check, const ListedChunk& chunk, int streams, const StreamTiming& timing) {
  return IsStreamData(check, chunk, streams) && !(chunk.size == 0 && timing.byBytes[StreamOfTag(chunk.tag)]);
}

// How many of the chunks that must be named the index whose entries set `mark` names:
// the parser plays only the chunks its index names, so that an index naming fewer (the
// first frames alone, the first RIFF's alone) plays part of the movie. *total gets how
// many there are.
int64_t CountNamed(const IndexCheck& check, uint8_t mark, int streams, const StreamTiming& timing, int64_t* total) {
  int64_t named = 0;
  int64_t all = 0;
  for (int64_t i = 0; i < check.count; ++i) {
    if (!MustBeNamed(check, check.chunks[i], streams, timing)) continue;
    ++all;
    if ((check.chunks[i].marks & mark) != 0) ++named;
  }
  *total = all;
  return named;
}

// Hands the `count` entries of `kEntryBytes` bytes each from `at` to `visit`, with their
// numbers, reading a block of them at a time, until `visit` returns false. False when it
// did, or when a block could not be read.
template <int kEntryBytes, typename Visit>
bool VisitEntries(IndexCheck* check, int64_t at, int64_t count, Visit visit) {
  uint8_t block[kEntriesPerRead * kEntryBytes];
  for (int64_t done = 0; done < count;) {
    const int n = count - done < kEntriesPerRead ? static_cast<int>(count - done) : kEntriesPerRead;
    const int bytes = n * kEntryBytes;
    if (ReadAt(check, at + done * kEntryBytes, block, bytes) != bytes) return false;
    for (int i = 0; i < n; ++i) {
      if (!visit(block + i * kEntryBytes, done + i)) return false;
    }
    done += n;
  }
  return true;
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

// The frames' lists of the RIFF AVIX chunks that follow the first one, from `at`. Each
// list is walked to its RIFF's end at the latest: one whose size ran on would walk the
// RIFFs after it again, once for every RIFF before them.
void WalkExtensionLists(IndexCheck* check, int64_t at) {
  for (int chunks = 0; check->fileBytes - at >= 12 && chunks < kMaxHeaderChunks && !check->unreadable; ++chunks) {
    uint8_t header[12];
    if (ReadAt(check, at, header, 12) != 12 || !IsAviTag(header, "RIFF") || !IsAviTag(header + 8, "AVIX")) return;
    const uint32_t size = AviLe32(header + 4);
    const int64_t riffEnd = at + 8 + size;
    uint32_t listSize = 0;
    const int64_t movi = FindList(check, at + 12, riffEnd, "movi", &listSize);
    if (movi >= 0 && listSize >= 4) {
      const int64_t listEnd = movi + 8 + listSize;
      WalkList(check, movi + 12, listEnd < riffEnd ? listEnd : riffEnd, 0);
    }
    at = riffEnd + (size & 1);
  }
}

// Whether the OpenDML standard index whose chunk header lies at `at`, named by the super
// index of stream `stream`, has the parser read that stream's chunks: the parser takes it
// for the stream's only when its chunk is tagged with the stream's digits (`ix##`, or
// `##ix` as some writers tag it), and reads each entry's data where and as long as it
// says. Writers keep such an index among the frames' chunks; one found anywhere else, or
// running past its list's end, is taken for wrong, so that the bytes the check reads there
// are never those a repair changes. The parser reads a standard index again for every
// super-index entry that names it, adding its entries each time: named twice, its frames
// play twice, and named by thousands of entries, it gives an index of their product, which
// the parser had not built after a minute. So a standard index named a second time is
// wrong too, and the check reads each one once, whatever the super indexes say.
bool StandardIndexRight(IndexCheck* check, uint64_t at, int stream) {
  ListedChunk* chunk = ChunkAt(*check, at);
  if (chunk == nullptr || !chunk->inside || (chunk->marks & kStandardIndexNamed) != 0) return false;
  chunk->marks |= kStandardIndexNamed;
  const uint8_t* own = chunk->tag;
  if (!(own[0] == 'i' && own[1] == 'x' && StreamOfTag(own + 2) == stream) &&
      !(StreamOfTag(own) == stream && own[2] == 'i' && own[3] == 'x')) {
    return false;
  }
  const uint32_t size = chunk->size;
  uint8_t index[kStandardIndexHeaderBytes];
  const int64_t body = static_cast<int64_t>(at) + 8;
  if (size < kStandardIndexHeaderBytes || ReadAt(check, body, index, sizeof index) != kStandardIndexHeaderBytes) {
    return false;
  }
  const uint32_t count = AviLe32(index + 4);
  const uint8_t* tag = index + 8;
  if (Le16(index) != 2 || index[2] != 0 || index[3] != 1 || StreamOfTag(tag) != stream) return false;
  const int64_t entries = body + kStandardIndexHeaderBytes;
  // Its entries lie within its chunk and the file.
  if ((size - kStandardIndexHeaderBytes) / kStandardEntryBytes < count ||
      check->fileBytes - entries < int64_t{count} * kStandardEntryBytes) {
    return false;
  }
  const uint64_t base = Le64(index + 12);
  return VisitEntries<kStandardEntryBytes>(check, entries, count, [&](const uint8_t* entry, int64_t) {
    // The offset names the data; the top bit of the size marks a frame that is no key frame.
    const uint64_t data = base + AviLe32(entry);
    const uint32_t frameBytes = AviLe32(entry + 4) & 0x7FFFFFFFu;
    ListedChunk* named = data < 8 ? nullptr : NamedChunk(*check, data - 8, tag, frameBytes);
    if (named == nullptr) return false;
    named->marks |= kNamedByOpenDml;
    if ((AviLe32(entry + 4) & 0x80000000u) != 0) named->marks |= kNotKeyFrame;
    return true;
  });
}

// Whether the OpenDML super index of stream `stream` in the `indx` chunk at `at` has the
// parser read the stream's chunks, through standard indexes whose entries all name them.
// One of another kind (an index of fields, or of chunks in the header itself) is not held
// against the chunks and so is taken for wrong.
bool SuperIndexRight(IndexCheck* check, int64_t at, uint32_t size, int stream) {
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
  return VisitEntries<kSuperEntryBytes>(check, entries, count, [&](const uint8_t* entry, int64_t) {
    return StandardIndexRight(check, Le64(entry), stream);
  });
}

// What the header list says of the indexes: how many streams the file has (its streams'
// lists, whose order numbers them), and its OpenDML super indexes.
struct HeaderIndexes {
  int streams;
  int superCount;                         // `indx` chunks found
  int64_t supers[kAviMaxDroppedIndexes];  // the headers of the first of them
  bool superRight;                        // every one has the parser read its stream's chunks
  StreamTiming timing;
};

// A stream header's type and sample size, after its chunk's header.
const int kStreamHeaderBytes = 48;
const int kSampleSizeAt = 44;

// The streams' lists of the header list at `hdrl` (its header; the list lies before the
// frames' list) and the `indx` chunks in them, each held against the chunks.
void ReadHeaderList(IndexCheck* check, int64_t hdrl, uint32_t hdrlSize, HeaderIndexes* out) {
  const int64_t end = hdrl + 8 + hdrlSize;
  int64_t at = hdrl + 12;
  int stream = 0;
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
        uint8_t strh[kStreamHeaderBytes];
        if (IsAviTag(chunk, "strh") && stream < kMaxStreams && chunkSize >= kStreamHeaderBytes &&
            inner + 8 + kStreamHeaderBytes <= strlEnd &&
            ReadAt(check, inner + 8, strh, kStreamHeaderBytes) == kStreamHeaderBytes) {
          out->timing.byBytes[stream] = IsAviTag(strh, "auds") && AviLe32(strh + kSampleSizeAt) != 0;
        }
        if (IsAviTag(chunk, "indx")) {
          if (out->superCount < kAviMaxDroppedIndexes) out->supers[out->superCount] = inner;
          ++out->superCount;
          // One running past its stream's list is taken for wrong, so that what the check
          // reads of it lies inside the header list.
          if (out->superRight &&
              (inner + 8 + chunkSize > strlEnd || !SuperIndexRight(check, inner, chunkSize, stream))) {
            out->superRight = false;
          }
        }
        inner += int64_t{8} + chunkSize + (chunkSize & 1);
      }
      ++stream;
    }
    at += int64_t{8} + size + (size & 1);
  }
  out->streams = stream < kMaxStreams ? stream : kMaxStreams;
}

enum OldIndexReading { kOldIndexRight, kOldIndexRebase, kOldIndexWrong };

// Whether the parser reads an old index's entry: one of a stream's chunk, whose tag begins
// with the stream's two digits. It passes over the rest (a `rec ` group's, a standard
// index's, an empty one).
bool IsStreamEntry(const uint8_t* entry) { return StreamOfTag(entry) >= 0; }

// How the parser reads the old index whose `count` entries start at `entries`, given the
// frames' list's header at `movi`, marking the chunks its entries name as the parser reads
// them and as counted from the list; *readsAny tells whether the parser reads any entry.
OldIndexReading ReadOldIndex(IndexCheck* check, int64_t entries, int64_t count, int64_t movi, bool* readsAny) {
  const int64_t listType = movi + 8;
  bool asRead = true;        // every entry names its chunk the way the parser counts
  bool fromList = true;      // and counted from the list's type
  bool fileOffsets = false;  // the parser takes them for file positions
  bool anyRead = false;      // an entry the parser reads at all
  // Read until neither way of counting can be right.
  const bool whole = VisitEntries<kIndexEntryBytes>(check, entries, count, [&](const uint8_t* entry, int64_t number) {
    if (number == 0) {
      const uint32_t first = AviLe32(entry + 8);
      fileOffsets = first >= movi;
      // Rebased, the first entry must still say file positions.
      if (uint64_t{first} + static_cast<uint64_t>(listType) > 0xFFFFFFFFu) fromList = false;
    }
    if (!IsStreamEntry(entry)) return true;
    anyRead = true;
    const uint64_t offset = AviLe32(entry + 8);
    const uint32_t size = AviLe32(entry + 12);
    ListedChunk* counted = NamedChunk(*check, offset + static_cast<uint64_t>(listType), entry, size);
    ListedChunk* read = fileOffsets ? NamedChunk(*check, offset, entry, size) : counted;
    // An entry without the key-frame flag says its chunk is none.
    const uint8_t key = (AviLe32(entry + 4) & kKeyFrameFlag) != 0 ? 0 : kNotKeyFrame;
    if (read == nullptr) {
      asRead = false;
    } else {
      read->marks |= kNamedByOldIndex | key;
    }
    if (counted == nullptr) {
      fromList = false;
    } else {
      counted->marks |= kNamedFromList | key;
    }
    return asRead || fromList;
  });
  // Stopped while a way of counting could still be right: a block could not be read.
  if (!whole && (asRead || fromList)) return kOldIndexRight;
  *readsAny = anyRead;
  if (check->unreadable || !anyRead || asRead) return kOldIndexRight;
  return fileOffsets && fromList ? kOldIndexRebase : kOldIndexWrong;
}

// Plans the copy's new old index at `at`, right after the first frames' list, in place of
// the chunk there (the old index, or a JUNK chunk), if any, which ends at `nextEnd` (-1:
// none): an entry for each chunk of the streams' data the lists hold, in file order, by
// its position in the copy, flagged a key frame unless an index of the file said
// otherwise. What follows the new index in the first RIFF is what followed that chunk, so
// that the check walks the RIFFs after it in the copy where it walked them in the file.
// False (nothing planned) where there is no such place inside the first RIFF and the
// file, a chunk of the first list reaches it, there is no chunk to name, or the copy would
// reach 4 GB; the parser then walks the lists.
bool PlanNewIndex(IndexCheck* check, uint32_t riffSize, int64_t at, int64_t nextEnd, int streams,
                  AviIndexRepair* mend) {
  if (riffSize < 4 || at < 0 || at > check->fileBytes) return false;
  int64_t replacedEnd = at;
  if (nextEnd >= 0) replacedEnd = nextEnd < check->fileBytes ? nextEnd : check->fileBytes;
  if (replacedEnd > int64_t{8} + riffSize) return false;
  int64_t count = 0;
  for (int64_t i = 0; i < check->count; ++i) {
    const ListedChunk& chunk = check->chunks[i];
    // No chunk reaches where the new index goes, which would move part of it: one of the
    // first list that says it runs on past the list (a damaged one), say.
    if (chunk.position < replacedEnd && int64_t{chunk.position} + 8 + chunk.size > at) return false;
    if (IsStreamData(*check, chunk, streams)) ++count;
  }
  const int64_t delta = 8 + kIndexEntryBytes * count - (replacedEnd - at);
  if (count == 0 || check->fileBytes + delta > int64_t{0xFFFFFFFF} || int64_t{riffSize} + delta > 0xFFFFFFFF) {
    return false;
  }
  uint8_t* entries =
      static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(count * kIndexEntryBytes), "avi_index_check", __LINE__));
  if (entries == nullptr) return false;
  uint8_t* entry = entries;
  for (int64_t i = 0; i < check->count; ++i) {
    const ListedChunk& chunk = check->chunks[i];
    if (!IsStreamData(*check, chunk, streams)) continue;
    const int64_t position = chunk.position < at ? chunk.position : chunk.position + delta;
    std::memcpy(entry, chunk.tag, 4);
    PutLe32(entry + 4, (chunk.marks & kNotKeyFrame) != 0 ? 0 : kKeyFrameFlag);
    PutLe32(entry + 8, static_cast<uint32_t>(position));
    PutLe32(entry + 12, chunk.size);
    entry += kIndexEntryBytes;
  }
  mend->indexAt = at;
  mend->replacedEnd = replacedEnd;
  mend->indexCount = count;
  mend->indexEntries = entries;
  mend->riffSize = static_cast<uint32_t>(riffSize + delta);
  return true;
}

// The check of a RIFF AVI file of under 4 GB whose first 12 bytes are read. What a repair
// changes (the old index's entries, the index chunks' tags) lies outside every list the
// check walks and every index it reads, and is read the same way once changed; a new old
// index names every chunk by its place in the copy, the lists having moved with what
// follows it: a repaired copy checks right.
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
  uint32_t oldIndexSize = 0;
  // Where the chunk after the frames' list ends: the old index, or what a repair left of
  // it, a JUNK chunk of the same size; and with its pad byte, -1 without one.
  int64_t afterList = moviEnd;
  int64_t nextEnd = -1;
  if (moviSized) {
    uint8_t header[8];
    const int64_t at = moviEnd + (moviSize & 1);
    if (ReadAt(check, at, header, 8) == 8 && (IsAviTag(header, "idx1") || IsAviTag(header, "JUNK"))) {
      afterList = at + 8 + AviLe32(header + 4);
      nextEnd = afterList + (AviLe32(header + 4) & 1);
      if (IsAviTag(header, "idx1")) {
        oldIndexAt = at;
        oldIndexSize = AviLe32(header + 4);
      }
    }
  }
  // The RIFF AVIX chunks of a long file follow the first one, after its index.
  if (riffSize >= 4 && riffEnd >= afterList) WalkExtensionLists(check, riffEnd + (riffSize & 1));
  if (check->unreadable) return kAviIndexNotChecked;

  HeaderIndexes headers = {};
  headers.superRight = true;
  if (hdrl >= 0 && hdrl + 8 + int64_t{hdrlSize} <= movi) ReadHeaderList(check, hdrl, hdrlSize, &headers);
  AviIndexRepair mend = {};
  // The parser reads the OpenDML index wherever there is one. It plays only the chunks
  // that index names, so one that names fewer of a stream's chunks than the lists hold is
  // taken away as a wrong one is, and the parser reads the old index instead.
  const bool openDml = headers.superCount > 0;
  if (openDml && headers.superRight) {
    mend.openDmlNamed = CountNamed(*check, kNamedByOpenDml, headers.streams, headers.timing, &mend.chunkCount);
    if (mend.openDmlNamed < mend.chunkCount) mend.openDmlFault = kAviIndexNamesSome;
  } else if (openDml) {
    mend.openDmlFault = kAviIndexNamesNoChunk;
  }
  const bool dropOpenDml = mend.openDmlFault != kAviIndexKept;

  OldIndexReading oldIndex = kOldIndexRight;
  int64_t entryCount = 0;
  bool oldIndexRead = false;  // the parser reads entries of it
  if (oldIndexAt >= 0) {
    const int64_t inFile = check->fileBytes - (oldIndexAt + 8);
    entryCount = (inFile < oldIndexSize ? inFile : int64_t{oldIndexSize}) / kIndexEntryBytes;
    oldIndex = ReadOldIndex(check, oldIndexAt + 8, entryCount, movi, &oldIndexRead);
    if (oldIndex == kOldIndexWrong) mend.oldIndexFault = kAviIndexNamesNoChunk;
    // Read by the parser (no OpenDML index is left), it must name every chunk as well,
    // rebased if it is to be; else it goes too.
    if ((!openDml || dropOpenDml) && oldIndexRead && oldIndex != kOldIndexWrong) {
      mend.oldIndexNamed = CountNamed(*check, oldIndex == kOldIndexRebase ? kNamedFromList : kNamedByOldIndex,
                                      headers.streams, headers.timing, &mend.chunkCount);
      if (mend.oldIndexNamed < mend.chunkCount) {
        oldIndex = kOldIndexWrong;
        mend.oldIndexFault = kAviIndexNamesSome;
      }
    }
  }
  if (check->unreadable) return kAviIndexNotChecked;
  if (!dropOpenDml && oldIndex == kOldIndexRight) return kAviIndexRight;

  if (dropOpenDml) {
    if (headers.superCount + 1 > kAviMaxDroppedIndexes) return kAviIndexCannotMend;
    for (int i = 0; i < headers.superCount; ++i) mend.drop[mend.dropCount++] = headers.supers[i];
  }
  if (oldIndex == kOldIndexRebase) {
    mend.rebaseEntries = oldIndexAt + 8;
    mend.rebaseCount = entryCount;
    mend.add = static_cast<uint32_t>(movi + 8);
  }
  // Left with no index it reads, the parser would walk the lists: the copy gets one that
  // names every chunk instead, where the old index is (or would be).
  const bool oldIndexKept = oldIndexAt >= 0 && oldIndexRead && oldIndex != kOldIndexWrong;
  const bool openDmlKept = openDml && !dropOpenDml;
  if (openDmlKept || oldIndexKept ||
      !PlanNewIndex(check, riffSize, moviSized ? moviEnd + (moviSize & 1) : -1, nextEnd, headers.streams, &mend)) {
    if (oldIndex == kOldIndexWrong) mend.drop[mend.dropCount++] = oldIndexAt;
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

void ReleaseAviIndexRepair(AviIndexRepair* repair) {
  if (repair == nullptr) return;
  MemFree(repair->indexEntries);
  *repair = AviIndexRepair{};
}

int64_t MendedAviBytes(int64_t bytes, const AviIndexRepair& repair) {
  if (repair.indexCount <= 0) return bytes;
  return bytes + 8 + kIndexEntryBytes * repair.indexCount - (repair.replacedEnd - repair.indexAt);
}

int64_t MendedAviPosition(int64_t at, const AviIndexRepair& repair) {
  if (repair.indexCount <= 0 || at < repair.replacedEnd) return at;
  return at + MendedAviBytes(0, repair);
}

void AviNewIndexHeader(const AviIndexRepair& repair, uint8_t header[8]) {
  std::memcpy(header, "idx1", 4);
  PutLe32(header + 4, static_cast<uint32_t>(kIndexEntryBytes * repair.indexCount));
}

void RebaseAviIndexEntries(uint8_t* entries, int64_t count, uint32_t add) {
  for (int64_t i = 0; i < count; ++i) {
    uint8_t* offset = entries + i * kIndexEntryBytes + 8;
    PutLe32(offset, AviLe32(offset) + add);  // positions of a file under 4 GB
  }
}

void MendAviInMemory(const uint8_t* data, int64_t bytes, const AviIndexRepair& repair, uint8_t* out) {
  if (repair.indexCount > 0 && repair.indexEntries != nullptr && repair.indexAt >= 8 &&
      repair.indexAt <= repair.replacedEnd && repair.replacedEnd <= bytes) {
    const int64_t indexBytes = kIndexEntryBytes * repair.indexCount;
    std::memcpy(out, data, static_cast<size_t>(repair.indexAt));
    AviNewIndexHeader(repair, out + repair.indexAt);
    std::memcpy(out + repair.indexAt + 8, repair.indexEntries, static_cast<size_t>(indexBytes));
    std::memcpy(out + repair.indexAt + 8 + indexBytes, data + repair.replacedEnd,
                static_cast<size_t>(bytes - repair.replacedEnd));
    PutLe32(out + 4, repair.riffSize);
  } else if (bytes > 0) {
    std::memcpy(out, data, static_cast<size_t>(bytes));
  }
  const int64_t outBytes = MendedAviBytes(bytes, repair);
  if (repair.rebaseCount > 0 && repair.rebaseEntries >= 0 &&
      repair.rebaseEntries + repair.rebaseCount * kIndexEntryBytes <= bytes) {
    RebaseAviIndexEntries(out + MendedAviPosition(repair.rebaseEntries, repair), repair.rebaseCount, repair.add);
  }
  for (int i = 0; i < repair.dropCount && i < kAviMaxDroppedIndexes; ++i) {
    const int64_t at = MendedAviPosition(repair.drop[i], repair);
    if (repair.drop[i] >= 0 && outBytes - at >= 4) std::memcpy(out + at, "JUNK", 4);
  }
}
