#include "engine/media/movie/avi_first_frame.h"

namespace {

// A file of more chunks than this before its first frame is left to the system rather
// than read a header at a time.
const int kMaxChunksWalked = 100000;

bool IsVideoFrameTag(const uint8_t* at) { return at[2] == 'd' && (at[3] == 'b' || at[3] == 'c'); }

struct AviWalk {
  AviReadAt read;
  void* source;
  int64_t fileBytes;
  int chunks;
  AviFrameSpan frame;  // the first frame, once found
};

// Reads a chunk's header (and a list's type after it: 12 bytes) at `at`, fewer where the
// file ends first: the count, or -1 when the file could not be read.
int ReadHeader(AviWalk* walk, int64_t at, uint8_t header[12]) {
  if (at >= walk->fileBytes) return 0;
  const int64_t left = walk->fileBytes - at;
  const int wanted = left < 12 ? static_cast<int>(left) : 12;
  return walk->read(walk->source, at, header, wanted) == wanted ? wanted : -1;
}

// The chunks of a movi list (or a rec group in it) in [at, end). `end` may lie past the
// file's end: a cut file's lists still say how long they were.
AviFirstFrameCheck WalkMovi(AviWalk* walk, int64_t at, int64_t end, int depth) {
  // Fewer bytes than a chunk's header at the list's end are padding.
  while (end - at >= 8) {
    if (++walk->chunks > kMaxChunksWalked) return kAviNotChecked;
    uint8_t header[12];
    const int got = ReadHeader(walk, at, header);
    if (got < 0) return kAviNotChecked;
    // The file ends where the list says more chunks follow: no frame came before.
    if (got < 8) return kAviFrameCut;
    const uint32_t size = AviLe32(header + 4);
    const int64_t body = at + 8;
    if (IsAviTag(header, "LIST") && size >= 4) {
      if (got < 12) return kAviFrameCut;
      // A group ends with its list at the latest.
      if (IsAviTag(header + 8, "rec ") && depth < 2) {
        const int64_t groupEnd = body + size < end ? body + size : end;
        const AviFirstFrameCheck inner = WalkMovi(walk, body + 4, groupEnd, depth + 1);
        if (inner != kAviNotChecked) return inner;
      }
    } else if (IsVideoFrameTag(header) && size > 0) {
      // Its pad byte is no part of the frame.
      walk->frame = AviFrameSpan{body, size};
      return body + size <= walk->fileBytes ? kAviFrameWhole : kAviFrameCut;
    }
    at = body + size + (size & 1);
  }
  return kAviNotChecked;
}

}  // namespace

AviFirstFrameCheck CheckAviFirstFrame(AviReadAt read, void* source, int64_t fileBytes, AviFrameSpan* frame) {
  if (read == nullptr || fileBytes < 12) return kAviNotChecked;
  AviWalk walk = {read, source, fileBytes, 0, AviFrameSpan{0, 0}};
  uint8_t header[12];
  if (ReadHeader(&walk, 0, header) != 12 || !IsAviTag(header, "RIFF") || !IsAviTag(header + 8, "AVI ")) {
    return kAviNotChecked;
  }
  // A RIFF size too small to hold a thing (a writer that never came back to fill it in)
  // says nothing: the chunks run to the file's end.
  const uint32_t riffSize = AviLe32(header + 4);
  const int64_t riffEnd = riffSize >= 4 ? int64_t{8} + riffSize : fileBytes;
  int64_t at = 12;
  while (riffEnd - at >= 8) {
    if (++walk.chunks > kMaxChunksWalked) return kAviNotChecked;
    const int got = ReadHeader(&walk, at, header);
    if (got < 0) return kAviNotChecked;
    // The file ends inside the headers, before the frames' list.
    if (got < 8 || (got < 12 && IsAviTag(header, "LIST"))) return kAviFrameCut;
    const uint32_t size = AviLe32(header + 4);
    const int64_t body = at + 8;
    if (got == 12 && IsAviTag(header, "LIST") && IsAviTag(header + 8, "movi")) {
      // A list whose size was never filled in runs to the file's end. One that ends
      // without a frame (sound alone, or nothing) is the system's to judge.
      const int64_t end = size >= 4 ? body + size : fileBytes;
      const AviFirstFrameCheck found = WalkMovi(&walk, body + 4, end, 0);
      if (found == kAviFrameWhole && frame != nullptr) *frame = walk.frame;
      return found;
    }
    at = body + size + (size & 1);
  }
  // A chunk before the frames' list ran past the file's end.
  return at > fileBytes ? kAviFrameCut : kAviNotChecked;
}

AviFirstFrameCheck CheckAviFirstFrameInMemory(const uint8_t* data, int64_t bytes, AviFrameSpan* frame) {
  if (data == nullptr) return kAviNotChecked;
  AviMemory memory = {data, bytes};
  return CheckAviFirstFrame(ReadAviMemoryAt, &memory, bytes, frame);
}

AviFirstFrameCheck CheckAviFileFirstFrame(const char* fileName) {
  AviFile file;
  if (OpenAviFile(fileName, &file) != 0) return kAviNotChecked;
  const AviFirstFrameCheck result = CheckAviFirstFrame(ReadAviFileAt, &file, file.bytes, nullptr);
  CloseAviFile(&file);
  return result;
}
