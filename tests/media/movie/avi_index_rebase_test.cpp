// The index check of AVI files: an index counted from the frames' list whose first entry
// a guessing reader would take for a file position is found, and rebased to file
// positions it names the same chunks; any other file is left as it is.
#include "engine/media/movie/avi_index_rebase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/media/movie/avi_chunk_builder.h"

namespace {

using namespace avi_build;

struct IndexedFile {
  std::string file;
  std::vector<std::string> frames;  // each frame chunk, header and all, in file order
};

// Frames behind JUNK chunks of the given sizes in the frames' list, and an index of them
// counted from the list's type or, with fromFileStart, from the file's start.
IndexedFile WithIndex(const std::vector<size_t>& junk, bool fromFileStart, int frames = 3) {
  IndexedFile built;
  std::string body;
  for (size_t size : junk) body += Chunk("JUNK", std::string(size, '\0'));
  std::vector<size_t> offsets;  // from the list's type
  for (int k = 0; k < frames; ++k) {
    offsets.push_back(4 + body.size());
    built.frames.push_back(Chunk("00dc", Frame(30 + 3 * static_cast<size_t>(k), static_cast<char>('a' + k))));
    body += built.frames.back();
  }
  const std::string head = Headers();
  const size_t listType = 12 + head.size() + 8;
  std::string index;
  for (int k = 0; k < frames; ++k) {
    const size_t offset = offsets[static_cast<size_t>(k)] + (fromFileStart ? listType : 0);
    index += "00dc" + Le32Of(0x10) + Le32Of(static_cast<uint32_t>(offset)) +
             Le32Of(static_cast<uint32_t>(built.frames[static_cast<size_t>(k)].size() - 8));
  }
  built.file = Riff(head + List("movi", body) + Chunk("idx1", index));
  return built;
}

int Find(const std::string& file, AviIndexRebase* rebase) {
  return FindAviIndexRebaseInMemory(reinterpret_cast<const uint8_t*>(file.data()), static_cast<int64_t>(file.size()),
                                    rebase);
}

TEST(AviIndexRebase, AnIndexFromTheListWhoseFirstEntryLiesPastTheListsPositionIsRebasedToFilePositions) {
  for (const std::vector<size_t>& junk :
       {std::vector<size_t>{4096}, std::vector<size_t>{1, 13, 4096}, std::vector<size_t>{300}}) {
    IndexedFile built = WithIndex(junk, false);
    AviIndexRebase rebase = {};
    ASSERT_EQ(1, Find(built.file, &rebase)) << junk.size();
    const size_t listType = built.file.find("movi");
    EXPECT_EQ(listType, rebase.add);
    EXPECT_EQ(static_cast<int64_t>(built.file.find("idx1") + 8), rebase.entries);
    ASSERT_EQ(3, rebase.entryCount);

    RebaseAviIndexEntries(reinterpret_cast<uint8_t*>(&built.file[static_cast<size_t>(rebase.entries)]),
                          rebase.entryCount, rebase.add);
    // Each entry now names its own frame's chunk by its position in the file.
    for (size_t k = 0; k < built.frames.size(); ++k) {
      const size_t offsetField = static_cast<size_t>(rebase.entries) + 16 * k + 8;
      const uint8_t* at = reinterpret_cast<const uint8_t*>(&built.file[offsetField]);
      const size_t position = AviLe32(at);
      EXPECT_EQ(built.frames[k], built.file.substr(position, built.frames[k].size())) << k;
    }
    // Rebased, the index is in file positions: nothing left to do.
    EXPECT_EQ(0, Find(built.file, &rebase));
  }
}

TEST(AviIndexRebase, FilesThatEveryReaderTakesRightOrThatNameNoChunkAreLeftAsTheyAre) {
  std::string garbageEntry = WithIndex({4096}, false).file;
  const size_t firstOffset = garbageEntry.find("idx1") + 16;
  garbageEntry.replace(firstOffset, 4, Le32Of(5000));
  std::string notAvi = WithIndex({4096}, false).file;
  notAvi.replace(8, 4, "WAVE");
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      // The first entry lies before the list's position: no reader takes it for a file
      // position.
      {"small JUNK", WithIndex({13}, false).file},
      {"no JUNK", WithIndex({}, false).file},
      {"an index of file positions", WithIndex({4096}, true).file},
      {"no index",
       Riff(Headers() + List("movi", Chunk("JUNK", std::string(4096, '\0')) + Chunk("00dc", Frame(30, 'a'))))},
      {"an empty index",
       Riff(Headers() + List("movi", Chunk("JUNK", std::string(4096, '\0')) + Chunk("00dc", Frame(30, 'a')))) +
           Chunk("idx1", "")},
      {"an entry that names no chunk", garbageEntry},
      {"no AVI", notAvi},
  };
  for (const auto& c : cases) {
    AviIndexRebase rebase = {};
    EXPECT_EQ(0, Find(c.file, &rebase)) << c.name;
  }
  AviIndexRebase rebase = {};
  EXPECT_EQ(0, FindAviIndexRebaseInMemory(nullptr, 100, &rebase));
}

TEST(AviIndexRebase, AnIndexCutByTheFilesEndCountsItsWholeEntriesOnly) {
  const IndexedFile built = WithIndex({4096}, false, 5);
  for (size_t cut = 0; cut <= 16; cut += 4) {
    const std::string file = built.file.substr(0, built.file.size() - cut);
    AviIndexRebase rebase = {};
    ASSERT_EQ(1, Find(file, &rebase)) << cut;
    EXPECT_EQ(cut == 0 ? 5 : 4, rebase.entryCount) << cut;
    EXPECT_LE(rebase.entries + 16 * rebase.entryCount, static_cast<int64_t>(file.size())) << cut;
  }
}

}  // namespace
