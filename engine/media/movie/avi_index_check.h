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
//     at its offset and of the size it says, whatever lies there;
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
// wrong index is taken away, its chunk's tag turned into JUNK, so that the parser reads
// the old index where it is right and names every chunk, or walks the frames' lists,
// finding the same chunks the check found. A new index made from that walk would change
// the file's length and the positions after it, which an OpenDML index gives as file
// positions, for nothing the parser's own walk does not do. The check reads each index
// and each list once: its work grows with the file, whatever the indexes' shape.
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

// What a copy of the file changes.
struct AviIndexRepair {
  int64_t rebaseEntries;  // file position of the old index's first 16-byte entry
  int64_t rebaseCount;    // whole entries inside the file to rebase (0: none)
  uint32_t add;           // what each of their offsets gains: the list type's position
  int dropCount;
  int64_t drop[kAviMaxDroppedIndexes];  // chunk headers whose tag becomes JUNK
};

// Holds every index of the file against the chunks of its frames' lists, as the parser
// reads them. kAviIndexToMend fills *repair; any other result leaves it empty.
AviIndexCheck CheckAviIndex(AviReadAt read, void* source, int64_t fileBytes, AviIndexRepair* repair);
AviIndexCheck CheckAviIndexInMemory(const uint8_t* data, int64_t bytes, AviIndexRepair* repair);
// The same over a file read through the library's file functions; one that cannot be
// opened is not checked.
AviIndexCheck CheckAviFileIndex(const char* fileName, AviIndexRepair* repair);

// Adds `add` to the offset of each of `count` whole 16-byte entries at `entries`.
void RebaseAviIndexEntries(uint8_t* entries, int64_t count, uint32_t add);
// Applies the repair to a whole file held in memory.
void RepairAviIndexInMemory(uint8_t* data, int64_t bytes, const AviIndexRepair& repair);
