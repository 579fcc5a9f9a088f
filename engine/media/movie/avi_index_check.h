// Whether the platform's AVI parser reads an AVI file's index right, and what a copy of
// the file must change for it to do so. GStreamer's AVI demuxer, which Wine's DirectShow
// parsers run, takes the index as it finds it and never holds it against the chunks:
//   - it reads an OpenDML index (an `indx` chunk in a stream's header list, whose
//     entries name standard indexes, `ix##` chunks, whose entries name the frames' data)
//     whenever the file has one, and the old index (an `idx1` chunk) only where not;
//   - it reads the old index only from the chunk right after the frames' list ('movi'),
//     and walks that list for its chunks where there is none there, or where the index
//     names no chunk of any stream;
//   - it takes the old index's offsets for file positions when the first entry's offset,
//     whatever that entry is (a `rec ` group's own entry too), is at or past the frames'
//     list's own position in the file, and counts them from the list's type otherwise;
//   - it reads the entries of streams' chunks (tags that begin with a stream's two
//     digits), passing over the rest (a `rec ` group's own entry, say), each entry's data
//     at its offset and of the size it says, whatever lies there, in the RIFF AVIX chunks
//     after the first RIFF too;
//   - it plays only the chunks the index it reads names: an old index that lists the
//     first frames alone, or only the first RIFF's (as OpenDML writers leave it), plays
//     that much of the movie;
//   - it reads an OpenDML standard index again for each super-index entry that names it.
// So an index counted from the list whose first chunk lies far into it (behind a JUNK
// chunk of some kilobytes, say), an index whose offsets are past the file's end, zero or
// a few bytes off, or whose sizes are not those of its chunks, has it read bytes that are
// no frame: a raw picture shows scrambled, and a compressed one never decodes, so that
// the graph's build waits for ever. An index that names fewer of a stream's chunks than
// the frames' lists hold (all RIFFs' lists) shows part of the movie, a still for one
// that names the first frame alone; a super index that names one standard index more than
// once plays its frames again, and named thousands of times, the parser builds an index
// of their product for over a minute. Such a file is played from a copy the parser reads
// right: an old index that is right when counted from the list gets file positions
// (every reader takes those right, and the parser keeps an index to seek by); any other
// wrong index is taken away, its chunk's tag turned into JUNK. Where that leaves the
// parser no index it reads, the copy gets a new old index in the place the parser reads
// it from, naming every chunk of the streams' data that the check found in the lists of
// all RIFFs, by file position, in file order: without one the parser would walk the
// lists, chunk by chunk, 30 to 70 times as long as it reads a whole index on a big file.
// What follows the new index in the copy moves by the difference of the two indexes'
// lengths, the first RIFF's size with it; the OpenDML indexes, whose positions that would
// make wrong, have all been taken away by then, so none is left for the parser to read
// instead. The check reads each index and each list once: its work grows with the file,
// whatever the indexes' shape.
//
// A chunk of no bytes holds no data, and the parser still counts it where a stream is
// timed by its chunks, as video is, the n-th frame shown at n frame times: measured under
// Wine, 20 frames whose 11th is empty last 2.0 s with that chunk named or walked to, and
// 1.9 s, every later frame a frame early, with it left out of the old index. Sound with a
// sample size in its header is timed by its bytes, to which such a chunk adds none: 2.0 s
// of sound in 20 chunks and one empty chunk last 2.0 s with the empty one named or left
// out (and 1.9 s without a chunk of sound). An empty chunk of such sound left out of an
// index needs no copy; one of any other stream does.
#pragma once

#include <cstdint>

#include "engine/media/movie/avi_chunks.h"

enum AviIndexCheck {
  kAviIndexRight = 0,        // the parser reads the file's index right, or it has none
  kAviIndexNotChecked = 1,   // no RIFF AVI, a file of 4 GB or more or of too many chunks
  kAviIndexToMend = 2,       // a copy changed as the repair says is read right
  kAviIndexCannotMend = -1,  // more index chunks to take away than a repair holds
};

// The most index chunks a repair turns into JUNK: the old index and one OpenDML index of
// each stream.
const int kAviMaxDroppedIndexes = 64;

// Why a repair takes an index away.
enum AviIndexFault {
  kAviIndexKept = 0,          // it stays (or the file has none)
  kAviIndexNamesNoChunk = 1,  // an entry names no chunk where the parser reads it
  kAviIndexNamesSome = 2,     // its entries name chunks, but not every chunk of the lists
};

// What a copy of the file changes. A repair that holds a new index (indexCount > 0) owns
// its entries: ReleaseAviIndexRepair frees them.
struct AviIndexRepair {
  int64_t rebaseEntries;  // file position of the old index's first 16-byte entry
  int64_t rebaseCount;    // whole entries inside the file to rebase (0: none)
  uint32_t add;           // what each of their offsets gains: the list type's position
  int dropCount;
  int64_t drop[kAviMaxDroppedIndexes];  // chunk headers whose tag becomes JUNK
  // Why the old index and the OpenDML indexes go, and how many of the chunks of the
  // streams' data in the lists (chunkCount) each named, read as the parser reads it.
  AviIndexFault oldIndexFault;
  AviIndexFault openDmlFault;
  int64_t oldIndexNamed;
  int64_t openDmlNamed;
  int64_t chunkCount;
  // A new old index chunk written at indexAt in place of the file's bytes up to
  // replacedEnd (the old index, or nothing): indexCount entries of 16 bytes, each offset
  // a file position of the copy. Everything from replacedEnd on moves by the difference,
  // and the first RIFF's size becomes riffSize.
  int64_t indexAt;
  int64_t replacedEnd;
  int64_t indexCount;
  uint8_t* indexEntries;
  uint32_t riffSize;
};

// Holds every index of the file against the chunks of its frames' lists, as the parser
// reads them. kAviIndexToMend fills *repair; any other result leaves it empty.
AviIndexCheck CheckAviIndex(AviReadAt read, void* source, int64_t fileBytes, AviIndexRepair* repair);
AviIndexCheck CheckAviIndexInMemory(const uint8_t* data, int64_t bytes, AviIndexRepair* repair);
// The same over a file read through the library's file functions; one that cannot be
// opened is not checked.
AviIndexCheck CheckAviFileIndex(const char* fileName, AviIndexRepair* repair);
// Frees a repair's new index and empties it.
void ReleaseAviIndexRepair(AviIndexRepair* repair);

// The length of the mended copy of a file of `bytes` bytes, and where a byte of the file
// at `at` (not one the new index replaces) lies in it.
int64_t MendedAviBytes(int64_t bytes, const AviIndexRepair& repair);
int64_t MendedAviPosition(int64_t at, const AviIndexRepair& repair);
// The chunk header of the repair's new index: its tag and the size of its entries.
void AviNewIndexHeader(const AviIndexRepair& repair, uint8_t header[8]);

// Adds `add` to the offset of each of `count` whole 16-byte entries at `entries`.
void RebaseAviIndexEntries(uint8_t* entries, int64_t count, uint32_t add);
// Writes the mended copy of a whole file held in memory into `out`, of MendedAviBytes.
void MendAviInMemory(const uint8_t* data, int64_t bytes, const AviIndexRepair& repair, uint8_t* out);
