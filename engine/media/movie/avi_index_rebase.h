// Where an AVI file's index (its idx1 chunk) counts its chunks from. The format counts an
// entry's offset from the type of the frames' list ('movi'); some writers count from the
// file's start instead, and readers guess which from the first entry. GStreamer's AVI
// demuxer, which Wine's DirectShow parsers run, takes a first offset at or past the
// frames' list's own position in the file for a file position: in a file whose first
// frame lies far enough into that list (behind a JUNK chunk of some kilobytes, say) it
// looks for every frame in the wrong place, finds none, and the parser waits for ever
// for a first picture. Such a file is played from a copy whose index counts from the
// file's start, which every reader takes right.
#pragma once

#include <cstdint>

#include "engine/media/movie/avi_chunks.h"

// The entries of such an index and what each entry's offset gains.
struct AviIndexRebase {
  int64_t entries;     // file position of the first 16-byte entry
  int64_t entryCount;  // whole entries inside the file
  uint32_t add;        // the file position of the frames' list's type
};

// 1 with *rebase filled when the file's index counts from the frames' list and its first
// entry would be taken for a file position; 0 for any other file (no RIFF AVI, no index,
// an index in file positions already, an entry that names no chunk either way, a file
// too long for 32-bit positions).
int FindAviIndexRebase(AviReadAt read, void* source, int64_t fileBytes, AviIndexRebase* rebase);
int FindAviIndexRebaseInMemory(const uint8_t* data, int64_t bytes, AviIndexRebase* rebase);
// The same over a file read through the library's file functions.
int FindAviFileIndexRebase(const char* fileName, AviIndexRebase* rebase);

// Adds `add` to the offset of each of `count` whole 16-byte entries at `entries`.
void RebaseAviIndexEntries(uint8_t* entries, int64_t count, uint32_t add);
