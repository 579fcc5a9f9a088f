// The index check of AVI files, on files built here chunk by chunk in the shapes the
// platform's parser misreads and in those it reads right. An index the parser would take
// for file positions while it counts from the frames' list is rebased to file positions;
// any other index that names no frame where the parser looks is taken away (its tag
// turned into JUNK), the old one and an OpenDML one alike, and so is an index that names
// only some of the chunks the frames' lists hold, with the one the parser falls back to
// where that falls short too; what the parser reads right is left as it is. A repaired
// file checks right, and nothing but what the repair names changes in it. The check reads
// each index once, however often a super index names it.
#include "engine/media/movie/avi_index_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/media/movie/avi_chunk_builder.h"

namespace {

using namespace avi_build;

// A repair, whose new index goes with it.
struct Repair : AviIndexRepair {
  Repair() : AviIndexRepair() {}
  Repair(const Repair&) = delete;
  Repair& operator=(const Repair&) = delete;
  ~Repair() { ReleaseAviIndexRepair(this); }
};

enum class Base { kList, kFile };
enum class Damage { kNone, kPastEnd, kZero, kTwoBytesOff, kSizes };
enum class Outcome { kRight, kRebase, kNewIndex };

struct IndexShape {
  const char* name;
  std::vector<size_t> junk;  // JUNK chunks in the frames' list before the first frame
  bool recGroups;            // each frame, with a sound chunk, in a `LIST rec ` group
  bool recEntries;           // the index lists the groups too, each before its chunks
  Base base;
  Damage damage;
  Outcome outcome;
};

struct IndexedAvi {
  std::string file;
  std::vector<std::string> chunks;  // the chunks the index lists but groups, header and all
  size_t listType;                  // file position of the frames' list's type
  size_t oldIndex;                  // file position of the idx1 chunk's header
};

std::string IndexEntry(const std::string& tag, uint32_t offset, uint32_t size, uint32_t flags = 0x10) {
  return tag + Le32Of(flags) + Le32Of(offset) + Le32Of(size);
}

IndexedAvi BuildIndexed(const IndexShape& shape, int frames = 3) {
  IndexedAvi built;
  const std::string head = Headers();
  built.listType = 12 + head.size() + 8;
  std::string body;
  for (size_t size : shape.junk) body += Chunk("JUNK", std::string(size, '\0'));
  struct Entry {
    std::string tag;
    size_t offset;  // from the list's type
    uint32_t size;
  };
  std::vector<Entry> entries;
  for (int k = 0; k < frames; ++k) {
    const std::string payload = Frame(30 + 3 * static_cast<size_t>(k), static_cast<char>('a' + k));
    const std::string frame = Chunk("00dc", payload);
    if (shape.recGroups) {
      const std::string sound = Chunk("01wb", std::string(5 + static_cast<size_t>(k), 's'));
      const size_t group = 4 + body.size();
      if (shape.recEntries) entries.push_back({"rec ", group, uint32_t(4 + sound.size() + frame.size())});
      entries.push_back({"01wb", group + 12, uint32_t(5 + k)});
      entries.push_back({"00dc", group + 12 + sound.size(), uint32_t(payload.size())});
      built.chunks.push_back(sound);
      built.chunks.push_back(frame);
      body += List("rec ", sound + frame);
    } else {
      entries.push_back({"00dc", 4 + body.size(), uint32_t(payload.size())});
      built.chunks.push_back(frame);
      body += frame;
    }
  }
  const std::string movi = List("movi", body);
  std::string index;
  for (const Entry& e : entries) {
    uint32_t offset = uint32_t(e.offset + (shape.base == Base::kFile ? built.listType : 0));
    uint32_t size = e.size;
    switch (shape.damage) {
      case Damage::kNone:
        break;
      case Damage::kPastEnd:
        offset += 1 << 20;
        break;
      case Damage::kZero:
        offset = 0;
        break;
      case Damage::kTwoBytesOff:
        offset += 2;
        break;
      case Damage::kSizes:
        size += 1;
        break;
    }
    index += IndexEntry(e.tag, offset, size);
  }
  built.oldIndex = 12 + head.size() + movi.size();
  built.file = Riff(head + movi + Chunk("idx1", index));
  return built;
}

AviIndexCheck CheckIndex(const std::string& file, AviIndexRepair* repair) {
  return CheckAviIndexInMemory(reinterpret_cast<const uint8_t*>(file.data()), static_cast<int64_t>(file.size()),
                               repair);
}

std::string Repaired(const std::string& file, const AviIndexRepair& repair) {
  std::string mended(size_t(MendedAviBytes(int64_t(file.size()), repair)), '\0');
  MendAviInMemory(reinterpret_cast<const uint8_t*>(file.data()), int64_t(file.size()), repair,
                  reinterpret_cast<uint8_t*>(&mended[0]));
  return mended;
}

// The chunk header at `at` of a file: its tag, and the size it says.
std::pair<std::string, uint32_t> ChunkHeaderAt(const std::string& file, size_t at) {
  return {file.substr(at, 4), AviLe32(reinterpret_cast<const uint8_t*>(&file[at + 4]))};
}

// A repair's new index, in the mended copy: it lies where the old index was, right after
// the first frames' list, and names each chunk at `chunks` of the file (headers, in file
// order) by its position in the copy, where the same chunk lies, flagged a key frame but
// the chunks in `notKey`. Everything but the new index and the first RIFF's size is the
// file's, moved past the index by the difference of the two.
void ExpectNewIndexNamingEach(const std::string& file, const AviIndexRepair& repair, const std::string& mended,
                              const std::vector<size_t>& chunks, const std::vector<size_t>& notKey = {}) {
  ASSERT_EQ(int64_t(chunks.size()), repair.indexCount);
  ASSERT_EQ(MendedAviBytes(int64_t(file.size()), repair), int64_t(mended.size()));
  const size_t at = size_t(repair.indexAt);
  ASSERT_EQ("idx1", mended.substr(at, 4));
  EXPECT_EQ(16 * chunks.size(), AviLe32(reinterpret_cast<const uint8_t*>(&mended[at + 4])));
  EXPECT_EQ(
      int64_t(AviLe32(reinterpret_cast<const uint8_t*>(&file[4]))) + int64_t(mended.size()) - int64_t(file.size()),
      int64_t(AviLe32(reinterpret_cast<const uint8_t*>(&mended[4]))));
  for (size_t k = 0; k < chunks.size(); ++k) {
    const auto [tag, size] = ChunkHeaderAt(file, chunks[k]);
    const uint8_t* entry = reinterpret_cast<const uint8_t*>(&mended[at + 8 + 16 * k]);
    const size_t position = AviLe32(entry + 8);
    EXPECT_EQ(tag, mended.substr(at + 8 + 16 * k, 4)) << k;
    const bool key = std::find(notKey.begin(), notKey.end(), chunks[k]) == notKey.end();
    EXPECT_EQ(key ? 0x10u : 0u, AviLe32(entry + 4)) << k;
    EXPECT_EQ(size, AviLe32(entry + 12)) << k;
    EXPECT_EQ(int64_t(position), MendedAviPosition(int64_t(chunks[k]), repair)) << k;
    EXPECT_EQ(file.substr(chunks[k], 8 + size), mended.substr(position, 8 + size)) << k;
  }
  std::string before = file.substr(0, at);
  for (int i = 0; i < repair.dropCount; ++i) {
    if (size_t(repair.drop[i]) < at) before.replace(size_t(repair.drop[i]), 4, "JUNK");
  }
  EXPECT_EQ(before.substr(8), mended.substr(8, at - 8));
  EXPECT_EQ(file.substr(size_t(repair.replacedEnd)), mended.substr(at + 8 + 16 * chunks.size()));
}

// The headers of the video stream's chunks of a file (the only stream its header has),
// found in turn from its first frames' list on.
std::vector<size_t> VideoPositionsOf(const std::string& file, const std::vector<std::string>& chunks) {
  std::vector<size_t> at;
  size_t from = file.find("movi");
  for (const std::string& chunk : chunks) {
    from = file.find(chunk, from);
    if (chunk.compare(0, 2, "00") == 0) at.push_back(from);
  }
  return at;
}

uint32_t OffsetOfEntry(const std::string& file, size_t entries, size_t k) {
  return AviLe32(reinterpret_cast<const uint8_t*>(&file[entries + 16 * k + 8]));
}

const IndexShape kIndexShapes[] = {
    {"from the list", {}, false, false, Base::kList, Damage::kNone, Outcome::kRight},
    {"from the list behind small JUNK", {1, 13}, false, false, Base::kList, Damage::kNone, Outcome::kRight},
    // The first frame two bytes before the list's own position, and at it (the headers
    // take 212 bytes).
    {"from the list, first offset just short", {198}, false, false, Base::kList, Damage::kNone, Outcome::kRight},
    {"from the list, first offset at the list", {200}, false, false, Base::kList, Damage::kNone, Outcome::kRebase},
    {"file positions behind JUNK", {4096}, false, false, Base::kFile, Damage::kNone, Outcome::kRight},
    {"rec groups from the list", {}, true, true, Base::kList, Damage::kNone, Outcome::kRight},
    {"rec groups of file positions behind JUNK", {4096}, true, true, Base::kFile, Damage::kNone, Outcome::kRight},
    {"frames behind JUNK from the list", {4096}, false, false, Base::kList, Damage::kNone, Outcome::kRebase},
    {"frames behind 300 bytes of JUNK from the list",
     {300},
     false,
     false,
     Base::kList,
     Damage::kNone,
     Outcome::kRebase},
    {"frames behind JUNK chunks from the list",
     {1, 13, 4096},
     false,
     false,
     Base::kList,
     Damage::kNone,
     Outcome::kRebase},
    {"rec groups behind JUNK from the list", {4096}, true, true, Base::kList, Damage::kNone, Outcome::kRebase},
    {"rec groups behind JUNK, no rec entries", {4096}, true, false, Base::kList, Damage::kNone, Outcome::kRebase},
    {"offsets past the end", {}, false, false, Base::kList, Damage::kPastEnd, Outcome::kNewIndex},
    {"offsets past the end behind JUNK", {4096}, false, false, Base::kList, Damage::kPastEnd, Outcome::kNewIndex},
    {"rec groups, offsets past the end", {4096}, true, true, Base::kList, Damage::kPastEnd, Outcome::kNewIndex},
    {"offsets all zero", {}, false, false, Base::kList, Damage::kZero, Outcome::kNewIndex},
    {"offsets all zero behind JUNK", {4096}, false, false, Base::kList, Damage::kZero, Outcome::kNewIndex},
    {"offsets two bytes off", {}, false, false, Base::kList, Damage::kTwoBytesOff, Outcome::kNewIndex},
    {"offsets two bytes off behind JUNK", {4096}, false, false, Base::kList, Damage::kTwoBytesOff, Outcome::kNewIndex},
    {"file positions two bytes off behind JUNK",
     {4096},
     false,
     false,
     Base::kFile,
     Damage::kTwoBytesOff,
     Outcome::kNewIndex},
    {"sizes a byte longer than the chunks", {}, false, false, Base::kList, Damage::kSizes, Outcome::kNewIndex},
    {"rec groups from the list, sizes a byte longer", {}, true, true, Base::kList, Damage::kSizes, Outcome::kNewIndex},
};

// Files whose old index the parser never reads, or reads no entry of: it walks the list.
void ExpectIndexesTheParserDoesNotReadLeftAlone() {
  const IndexedAvi wrong = BuildIndexed({"", {4096}, true, true, Base::kList, Damage::kZero, Outcome::kNewIndex});
  const std::string frames = Chunk("JUNK", std::string(4096, '\0')) + Chunk("00dc", Frame(30, 'a'));
  const IndexedAvi toRebase = BuildIndexed({"", {4096}, true, true, Base::kList, Damage::kNone, Outcome::kRebase});
  std::string recEntriesAlone = toRebase.file;
  {
    // Every entry but the groups' renamed to a group's.
    const size_t entries = recEntriesAlone.find("idx1") + 8;
    for (size_t at = entries; at + 16 <= recEntriesAlone.size(); at += 16) recEntriesAlone.replace(at, 4, "rec ");
  }
  std::string afterJunk = wrong.file;
  afterJunk.insert(wrong.oldIndex, Chunk("JUNK", std::string(20, '\0')));
  afterJunk.replace(4, 4, Le32Of(uint32_t(afterJunk.size() - 8)));
  std::string rebaseAfterJunk = toRebase.file;
  rebaseAfterJunk.insert(toRebase.oldIndex, Chunk("JUNK", std::string(20, '\0')));
  rebaseAfterJunk.replace(4, 4, Le32Of(uint32_t(rebaseAfterJunk.size() - 8)));
  std::string afterList = wrong.file;
  afterList.insert(wrong.oldIndex, List("INFO", Chunk("ISFT", "writer")));
  afterList.replace(4, 4, Le32Of(uint32_t(afterList.size() - 8)));
  // Entries the parser passes over lead an index from the list: an empty one, a standard
  // index's named nowhere.
  const IndexedAvi right = BuildIndexed({"", {}, false, false, Base::kList, Damage::kNone, Outcome::kRight});
  std::string passedOver = right.file;
  passedOver.insert(right.oldIndex + 8, std::string(16, '\0') + IndexEntry("ix00", 0x7FFFFFFF, 24));
  passedOver.replace(right.oldIndex + 4, 4,
                     Le32Of(AviLe32(reinterpret_cast<const uint8_t*>(&passedOver[right.oldIndex + 4])) + 32));
  passedOver.replace(4, 4, Le32Of(uint32_t(passedOver.size() - 8)));
  std::string moviUnfilled = wrong.file;
  moviUnfilled.replace(wrong.listType - 4, 4, Le32Of(0));
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"no index", Riff(Headers() + List("movi", frames))},
      {"an empty index", Riff(Headers() + List("movi", frames) + Chunk("idx1", ""))},
      {"an index of the groups' entries alone", recEntriesAlone},
      {"an index led by entries of no stream", passedOver},
      {"a wrong index behind a JUNK chunk after the list", afterJunk},
      {"an index from the list behind a JUNK chunk after the list", rebaseAfterJunk},
      {"a wrong index behind another list after the list", afterList},
      {"a wrong index after a list whose size was never filled in", moviUnfilled},
      {"a wrong index shorter than an entry",
       Riff(Headers() + List("movi", frames) + Chunk("idx1", std::string(15, '\0')))},
  };
  for (const auto& c : cases) {
    Repair repair;
    EXPECT_EQ(kAviIndexRight, CheckIndex(c.file, &repair)) << c.name;
  }
}

TEST(AviIndexCheck, EachIndexShapeIsLeftRebasedOrMadeAnewAsTheParserWouldReadIt) {
  for (const IndexShape& shape : kIndexShapes) {
    SCOPED_TRACE(shape.name);
    const IndexedAvi built = BuildIndexed(shape);
    ASSERT_EQ("idx1", built.file.substr(built.oldIndex, 4));
    ASSERT_EQ("movi", built.file.substr(built.listType, 4));
    ASSERT_EQ(220u, built.listType);
    Repair repair;
    repair.dropCount = 9;
    const AviIndexCheck check = CheckIndex(built.file, &repair);
    if (shape.outcome == Outcome::kRight) {
      EXPECT_EQ(kAviIndexRight, check);
      EXPECT_EQ(0, repair.dropCount);
      EXPECT_EQ(0, repair.rebaseCount);
      continue;
    }
    ASSERT_EQ(kAviIndexToMend, check);
    const std::string repaired = Repaired(built.file, repair);
    const size_t entries = built.oldIndex + 8;
    const size_t entryCount = AviLe32(reinterpret_cast<const uint8_t*>(&built.file[built.oldIndex + 4])) / 16;
    if (shape.outcome == Outcome::kRebase) {
      EXPECT_EQ(0, repair.dropCount);
      EXPECT_EQ(int64_t(entries), repair.rebaseEntries);
      EXPECT_EQ(int64_t(entryCount), repair.rebaseCount);
      EXPECT_EQ(built.listType, repair.add);
      // Each entry but the groups' now names its own chunk by its position in the file.
      size_t chunk = 0;
      for (size_t k = 0; k < entryCount; ++k) {
        if (repaired.substr(entries + 16 * k, 4) == "rec ") {
          EXPECT_EQ("LIST", repaired.substr(OffsetOfEntry(repaired, entries, k), 4)) << k;
          continue;
        }
        const std::string& expected = built.chunks[chunk++];
        EXPECT_EQ(expected, repaired.substr(OffsetOfEntry(repaired, entries, k), expected.size())) << k;
      }
      EXPECT_EQ(built.chunks.size(), chunk);
    } else {
      // The index names no frame where the parser reads it: a new one in its place names
      // every chunk of the video the list holds (the header has no sound stream).
      EXPECT_EQ(0, repair.rebaseCount);
      EXPECT_EQ(0, repair.dropCount);
      EXPECT_EQ(kAviIndexNamesNoChunk, repair.oldIndexFault);
      EXPECT_EQ(int64_t(built.oldIndex), repair.indexAt);
      EXPECT_EQ(int64_t(built.file.size()), repair.replacedEnd);
      ExpectNewIndexNamingEach(built.file, repair, repaired, VideoPositionsOf(built.file, built.chunks));
    }
    Repair again;
    EXPECT_EQ(kAviIndexRight, CheckIndex(repaired, &again));
  }
  ExpectIndexesTheParserDoesNotReadLeftAlone();
}

int ReadNothingPastTheHeader(void*, int64_t offset, uint8_t* out, int bytes) {
  if (offset != 0) return -1;
  const std::string head = "RIFF" + Le32Of(4000) + "AVI ";
  for (int i = 0; i < bytes && i < 12; ++i) out[i] = static_cast<uint8_t>(head[static_cast<size_t>(i)]);
  return bytes < 12 ? bytes : 12;
}

TEST(AviIndexCheck, FilesThatAreNoAviOrCannotBeReadAreNotChecked) {
  std::string wave = BuildIndexed({"", {4096}, false, false, Base::kList, Damage::kZero, Outcome::kNewIndex}).file;
  wave.replace(8, 4, "WAVE");
  Repair repair;
  EXPECT_EQ(kAviIndexNotChecked, CheckIndex(wave, &repair));
  EXPECT_EQ(kAviIndexNotChecked, CheckIndex("RIFF\x04\0\0\0AVI", &repair));
  EXPECT_EQ(kAviIndexNotChecked, CheckAviIndexInMemory(nullptr, 100, &repair));
  EXPECT_EQ(kAviIndexNotChecked, CheckAviIndex(ReadNothingPastTheHeader, nullptr, 4008, &repair));
  EXPECT_EQ(0, repair.dropCount);
}

// The rebase's first entry, at or past the list's position, must still say file
// positions once moved: one that would pass 4 GB has the index made anew instead.
TEST(AviIndexCheck, AFirstEntryThatARebaseWouldCarryPast4GbHasTheIndexMadeAnew) {
  IndexedAvi built = BuildIndexed({"", {4096}, true, true, Base::kList, Damage::kNone, Outcome::kRebase});
  const size_t firstOffset = built.oldIndex + 8 + 8;
  for (const uint32_t first : {0xFFFFFFFFu - uint32_t(built.listType), 0xFFFFFFFFu - uint32_t(built.listType) + 1}) {
    built.file.replace(firstOffset, 4, Le32Of(first));
    Repair repair;
    ASSERT_EQ(kAviIndexToMend, CheckIndex(built.file, &repair)) << first;
    const bool fits = first == 0xFFFFFFFFu - uint32_t(built.listType);
    EXPECT_EQ(0, repair.dropCount) << first;
    EXPECT_EQ(fits ? 9 : 0, repair.rebaseCount) << first;
    EXPECT_EQ(fits ? 0 : 3, repair.indexCount) << first;
    Repair again;
    EXPECT_EQ(kAviIndexRight, CheckIndex(Repaired(built.file, repair), &again)) << first;
  }
}

// An index of file positions led by an entry the parser counts from the list (a group's,
// at 0): it counts every entry from there and misses every frame.
TEST(AviIndexCheck, FilePositionsLedByAnEntryBeforeTheListAreMadeAnew) {
  IndexedAvi built = BuildIndexed({"", {4096}, true, true, Base::kFile, Damage::kNone, Outcome::kRight});
  built.file.replace(built.oldIndex + 8 + 8, 4, Le32Of(0));
  Repair repair;
  ASSERT_EQ(kAviIndexToMend, CheckIndex(built.file, &repair));
  EXPECT_EQ(0, repair.dropCount);
  EXPECT_EQ(kAviIndexNamesNoChunk, repair.oldIndexFault);
  ExpectNewIndexNamingEach(built.file, repair, Repaired(built.file, repair),
                           VideoPositionsOf(built.file, built.chunks));
}

// The index's last entry names the first frame again, so that the whole entries a cut
// leaves still name every frame and are rebased, and nothing past the file's end is. Cut
// into a frame's own entry, the index names 4 of the 5 frames, and what the file holds of
// it gives way to a new one.
TEST(AviIndexCheck, AnIndexCutByTheFilesEndCountsItsWholeEntriesOnly) {
  IndexedAvi built = BuildIndexed({"", {4096}, false, false, Base::kList, Damage::kNone, Outcome::kRebase}, 5);
  built.file += built.file.substr(built.oldIndex + 8, 16);
  built.file.replace(built.oldIndex + 4, 4, Le32Of(6 * 16));
  built.file.replace(4, 4, Le32Of(uint32_t(built.file.size() - 8)));
  for (size_t cut = 0; cut <= 16; cut += 4) {
    const std::string file = built.file.substr(0, built.file.size() - cut);
    Repair repair;
    ASSERT_EQ(kAviIndexToMend, CheckIndex(file, &repair)) << cut;
    EXPECT_EQ(cut == 0 ? 6 : 5, repair.rebaseCount) << cut;
    EXPECT_LE(repair.rebaseEntries + 16 * repair.rebaseCount, int64_t(file.size())) << cut;
  }
  const std::string cut = built.file.substr(0, built.file.size() - 20);
  Repair repair;
  ASSERT_EQ(kAviIndexToMend, CheckIndex(cut, &repair));
  EXPECT_EQ(0, repair.rebaseCount);
  EXPECT_EQ(0, repair.dropCount);
  EXPECT_EQ(kAviIndexNamesSome, repair.oldIndexFault);
  EXPECT_EQ(4, repair.oldIndexNamed);
  EXPECT_EQ(5, repair.chunkCount);
  EXPECT_EQ(int64_t(cut.size()), repair.replacedEnd);
  ExpectNewIndexNamingEach(cut, repair, Repaired(cut, repair), VideoPositionsOf(cut, built.chunks));
}

// OpenDML indexes: a super index (`indx`) in each stream's list naming standard indexes
// (`ix00`) among the frames' chunks, whose entries name each frame's data from a base.
enum class OpenDmlDamage {
  kNone,
  kZero,
  kPastEnd,
  kOneByteOff,
  kOutsideTheList,
  kNamesAFrame,
  kFieldIndex,
  kPastItsList,
};

struct OpenDmlAvi {
  std::string file;
  std::vector<size_t> superIndexes;  // headers of the indx chunks
  size_t oldIndex;
};

std::string StandardIndex(uint64_t base, const std::vector<std::pair<uint32_t, uint32_t>>& entries) {
  std::string index = std::string("\x02\x00\x00\x01", 4) + Le32Of(uint32_t(entries.size())) + "00dc" +
                      Le32Of(uint32_t(base)) + Le32Of(uint32_t(base >> 32)) + Le32Of(0);
  for (const auto& [offset, size] : entries) index += Le32Of(offset) + Le32Of(size);
  return Chunk("ix00", index);
}

std::string SuperIndex(uint64_t standardIndex, uint32_t size, uint32_t frames, bool fields) {
  return Chunk("indx", std::string("\x04\x00", 2) + std::string(1, fields ? '\x01' : '\x00') + std::string(1, '\0') +
                           Le32Of(1) + "00dc" + std::string(12, '\0') + Le32Of(uint32_t(standardIndex)) +
                           Le32Of(uint32_t(standardIndex >> 32)) + Le32Of(size) + Le32Of(frames));
}

// `streams` stream lists, each with a super index of the same standard index; the old
// index from the list, behind `junk` bytes of JUNK.
OpenDmlAvi BuildOpenDml(OpenDmlDamage damage, size_t junk, int streams = 1) {
  const std::string strh = "vids" + std::string("MJPG") + std::string(48, '\0');
  const std::string strf = std::string(40, '\x01');
  auto headers = [&](const std::string& super) {
    std::string lists;
    for (int s = 0; s < streams; ++s) lists += List("strl", Chunk("strh", strh) + Chunk("strf", strf) + super);
    return List("hdrl", Chunk("avih", std::string(56, '\0')) + lists);
  };
  const size_t headerBytes = headers(SuperIndex(0, 0, 0, false)).size();
  const size_t listType = 12 + headerBytes + 8;
  std::string body = junk > 0 ? Chunk("JUNK", std::string(junk, '\0')) : "";
  std::vector<std::pair<uint32_t, uint32_t>> entries;
  std::string oldIndex;
  for (int k = 0; k < 3; ++k) {
    const std::string payload = Frame(30 + 3 * static_cast<size_t>(k), static_cast<char>('a' + k));
    const std::string frame = Chunk("00dc", payload);
    const size_t at = listType + 4 + body.size();
    oldIndex += IndexEntry("00dc", uint32_t(at - listType), uint32_t(payload.size()));
    entries.push_back({uint32_t(at + 8 - listType), uint32_t(payload.size())});
    body += frame;
  }
  if (damage == OpenDmlDamage::kZero) {
    for (auto& e : entries) e.first = 0;
  } else if (damage == OpenDmlDamage::kPastEnd) {
    for (auto& e : entries) e.first += 1 << 20;
  } else if (damage == OpenDmlDamage::kOneByteOff) {
    entries[1].first += 1;
  }
  const std::string standard = StandardIndex(listType, entries);
  const bool outside = damage == OpenDmlDamage::kOutsideTheList;
  size_t standardAt = listType + 4 + body.size();
  if (!outside) body += standard;
  const std::string movi = List("movi", body);
  const std::string idx1 = Chunk("idx1", oldIndex);
  if (outside) standardAt = 12 + headerBytes + movi.size() + idx1.size();
  if (damage == OpenDmlDamage::kNamesAFrame) standardAt = listType + 4 + (junk > 0 ? junk + 8 : 0);
  const std::string header =
      headers(SuperIndex(standardAt, uint32_t(standard.size()), 3, damage == OpenDmlDamage::kFieldIndex));
  OpenDmlAvi built;
  built.file = Riff(header + movi + idx1 + (outside ? standard : ""));
  for (size_t at = built.file.find("indx"); at != std::string::npos; at = built.file.find("indx", at + 1)) {
    built.superIndexes.push_back(at);
    // Its size says it runs on past its stream's list, its entries as they were.
    if (damage == OpenDmlDamage::kPastItsList) built.file.replace(at + 4, 4, Le32Of(4000));
  }
  built.oldIndex = 12 + headerBytes + movi.size();
  return built;
}

TEST(AviIndexCheck, AnOpenDmlIndexThatNamesNoFrameIsTakenAwayForTheOldIndex) {
  const struct {
    const char* name;
    OpenDmlDamage damage;
    size_t junk;
    bool rebaseOld;  // the old index needs its rebase too
  } cases[] = {
      {"offsets all zero", OpenDmlDamage::kZero, 0, false},
      {"offsets past the end", OpenDmlDamage::kPastEnd, 0, false},
      {"one offset a byte off", OpenDmlDamage::kOneByteOff, 0, false},
      {"a standard index outside the frames' list", OpenDmlDamage::kOutsideTheList, 0, false},
      {"a super index naming a frame for its standard index", OpenDmlDamage::kNamesAFrame, 0, false},
      {"an index of fields", OpenDmlDamage::kFieldIndex, 0, false},
      {"a super index running past its stream's list", OpenDmlDamage::kPastItsList, 0, false},
      {"offsets all zero, the old index behind JUNK from the list", OpenDmlDamage::kZero, 4096, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OpenDmlAvi built = BuildOpenDml(c.damage, c.junk);
    ASSERT_EQ(1u, built.superIndexes.size());
    Repair repair;
    ASSERT_EQ(kAviIndexToMend, CheckIndex(built.file, &repair));
    ASSERT_EQ(1, repair.dropCount);
    EXPECT_EQ(int64_t(built.superIndexes[0]), repair.drop[0]);
    EXPECT_EQ(c.rebaseOld ? int64_t(built.oldIndex + 8) : 0, repair.rebaseEntries);
    EXPECT_EQ(c.rebaseOld ? 3 : 0, repair.rebaseCount);
    const std::string repaired = Repaired(built.file, repair);
    EXPECT_EQ("JUNK", repaired.substr(built.superIndexes[0], 4));
    Repair again;
    EXPECT_EQ(kAviIndexRight, CheckIndex(repaired, &again));
  }
  // A right one is kept; an old index beside it that wants a rebase still gets it.
  Repair repair;
  EXPECT_EQ(kAviIndexRight, CheckIndex(BuildOpenDml(OpenDmlDamage::kNone, 0).file, &repair));
  EXPECT_EQ(kAviIndexToMend, CheckIndex(BuildOpenDml(OpenDmlDamage::kNone, 4096).file, &repair));
  EXPECT_EQ(0, repair.dropCount);
  EXPECT_EQ(3, repair.rebaseCount);
}

TEST(AviIndexCheck, EveryStreamsOpenDmlIndexGoesOrTheFileCannotBeMended) {
  for (const int streams : {2, kAviMaxDroppedIndexes - 1, kAviMaxDroppedIndexes}) {
    const OpenDmlAvi built = BuildOpenDml(OpenDmlDamage::kZero, 0, streams);
    ASSERT_EQ(size_t(streams), built.superIndexes.size());
    Repair repair;
    if (streams == kAviMaxDroppedIndexes) {
      EXPECT_EQ(kAviIndexCannotMend, CheckIndex(built.file, &repair));
      EXPECT_EQ(0, repair.dropCount);
      continue;
    }
    ASSERT_EQ(kAviIndexToMend, CheckIndex(built.file, &repair)) << streams;
    ASSERT_EQ(streams, repair.dropCount);
    for (int s = 0; s < streams; ++s) EXPECT_EQ(int64_t(built.superIndexes[size_t(s)]), repair.drop[s]) << s;
    Repair again;
    EXPECT_EQ(kAviIndexRight, CheckIndex(Repaired(built.file, repair), &again)) << streams;
  }
}

// Files for the coverage of the index the parser reads, built from a description: stream
// lists (motion-JPEG video first, sound after it), RIFFs (the first AVI, the rest AVIX)
// each with a frames' list of data chunks, an old index after the first list naming the
// chunks it is told to, and, where asked, an OpenDML index: a standard index per stream at
// the end of each RIFF's list naming the stream's chunks there, and a super index per
// stream naming those. The parser plays only the chunks its index names.
struct CoverageLayout {
  int streams = 1;
  std::vector<std::vector<std::string>> riffs;  // the data chunks' tags of each RIFF's list
  std::vector<size_t> oldEntries;               // chunks (numbered over all RIFFs) idx1 names
  bool oldIndex = true;                         // an idx1 chunk at all
  bool oldFilePositions = false;                // its offsets file positions, else from the list
  size_t junk = 0;                              // bytes of JUNK before the first list's chunks
  int openDmlStreams = 0;                       // the first streams given an OpenDML index
  bool standardTaggedAfterDigits = false;       // standard indexes tagged `00ix`, not `ix00`
  std::vector<size_t> empty;                    // chunks of no bytes
  std::vector<size_t> notKey;                   // chunks every index says are no key frame
  uint32_t soundSampleSize = 0;                 // the sound's header's sample size
};

struct CoverageAvi {
  std::string file;
  std::vector<size_t> chunks;     // header of each data chunk, numbered over all RIFFs
  std::vector<size_t> standards;  // header of each standard index, RIFF by RIFF, stream by stream
  std::vector<size_t> supers;     // header of each stream's super index
  size_t oldIndex = std::string::npos;
};

CoverageAvi BuildCoverage(const CoverageLayout& layout) {
  CoverageAvi built;
  const size_t riffs = layout.riffs.size();
  auto headers = [&](const std::vector<size_t>& standards, const std::vector<uint32_t>& sizes) {
    std::string lists;
    for (int s = 0; s < layout.streams; ++s) {
      std::string strh = (s == 0 ? "vidsMJPG" : "auds" + std::string(4, '\0')) + std::string(48, '\0');
      if (s > 0) strh.replace(44, 4, Le32Of(layout.soundSampleSize));
      std::string super;
      if (s < layout.openDmlStreams) {
        std::vector<std::pair<uint64_t, uint32_t>> names;
        for (size_t r = 0; r < riffs; ++r) {
          const size_t k = r * size_t(layout.openDmlStreams) + size_t(s);
          names.push_back({k < standards.size() ? standards[k] : 0, k < sizes.size() ? sizes[k] : 0});
        }
        super = SuperIndexChunk(StreamChunkTag(s, s == 0 ? "dc" : "wb"), names);
      }
      lists += List("strl", Chunk("strh", strh) + Chunk("strf", std::string(40, '\x01')) + super);
    }
    return List("hdrl", Chunk("avih", std::string(56, '\0')) + lists);
  };
  const std::string head = headers({}, {});
  std::string rest;  // everything after the first RIFF's header list
  std::vector<uint32_t> standardSizes;
  std::vector<std::pair<std::string, uint32_t>> payloads;  // each data chunk's tag and size
  size_t firstEnd = 0;  // where the first RIFF ends: after its list and its old index
  for (size_t r = 0; r < riffs; ++r) {
    // The file position of this RIFF's frames' list's type.
    const size_t riffAt = 12 + head.size() + rest.size();
    const size_t listType = r == 0 ? riffAt + 8 : riffAt + 12 + 8;
    std::string body = r == 0 && layout.junk > 0 ? Chunk("JUNK", std::string(layout.junk, '\0')) : "";
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> perStream(size_t(layout.streams));
    for (const std::string& tag : layout.riffs[r]) {
      const size_t k = built.chunks.size();
      const bool empty = std::find(layout.empty.begin(), layout.empty.end(), k) != layout.empty.end();
      const std::string payload = empty                   ? std::string()
                                  : tag.substr(2) == "dc" ? Frame(30 + k % 7, char('a' + k % 26))
                                                          : std::string(5 + k % 3, 's');
      const size_t at = listType + 4 + body.size();
      built.chunks.push_back(at);
      payloads.push_back({tag, uint32_t(payload.size())});
      const int stream = (tag[0] - '0') * 10 + (tag[1] - '0');
      const bool key = std::find(layout.notKey.begin(), layout.notKey.end(), k) == layout.notKey.end();
      if (stream < layout.streams) {
        perStream[size_t(stream)].push_back({uint32_t(at + 8), uint32_t(payload.size()) | (key ? 0 : 0x80000000u)});
      }
      body += Chunk(tag, payload);
    }
    for (int s = 0; s < layout.openDmlStreams; ++s) {
      const std::string tag = layout.standardTaggedAfterDigits ? StreamChunkTag(s, "ix") : "ix" + StreamChunkTag(s, "");
      const std::string standard =
          StandardIndexChunk(tag, StreamChunkTag(s, s == 0 ? "dc" : "wb"), 0, perStream[size_t(s)]);
      built.standards.push_back(listType + 4 + body.size());
      standardSizes.push_back(uint32_t(standard.size()));
      body += standard;
    }
    if (r == 0) {
      rest += List("movi", body);
      if (layout.oldIndex) {
        // Its entries are written once every chunk has its place.
        built.oldIndex = 12 + head.size() + rest.size();
        rest += Chunk("idx1", std::string(16 * layout.oldEntries.size(), '\0'));
      }
      firstEnd = 12 + head.size() + rest.size();
    } else {
      rest += Chunk("RIFF", "AVIX" + List("movi", body));
    }
  }
  built.file = "RIFF" + Le32Of(uint32_t(firstEnd - 8)) + "AVI " + headers(built.standards, standardSizes) + rest;
  const size_t firstListType = 12 + head.size() + 8;
  for (size_t i = 0; i < layout.oldEntries.size() && built.oldIndex != std::string::npos; ++i) {
    const size_t k = layout.oldEntries[i];
    const uint32_t offset = uint32_t(built.chunks[k] - (layout.oldFilePositions ? 0 : firstListType));
    const bool key = std::find(layout.notKey.begin(), layout.notKey.end(), k) == layout.notKey.end();
    built.file.replace(built.oldIndex + 8 + 16 * i, 16,
                       IndexEntry(payloads[k].first, offset, payloads[k].second, key ? 0x10 : 0));
  }
  for (size_t at = built.file.find("indx"); at != std::string::npos; at = built.file.find("indx", at + 1)) {
    if (at < 12 + head.size()) built.supers.push_back(at);
  }
  return built;
}

// Writes a little-endian number of `bytes` bytes at `at`.
void PutLe(std::string* file, size_t at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) (*file)[at + size_t(i)] = char(value >> (8 * i));
}
uint64_t LeAt(const std::string& file, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | uint8_t(file[at + size_t(i)]);
  return value;
}

// Damage to an OpenDML index, made in place.
enum class Odml {
  kAsBuilt,
  kSuperPastTheEnd,
  kStandardTwoBytesLate,
  kFirstStandardAlone,
  kFirstStandardTwice,
  kLastStandardOneShort,  // its count one less: it leaves out the RIFF's last chunk
};

void DamageOpenDml(CoverageAvi* built, Odml damage) {
  for (size_t super : built->supers) {
    const size_t count = size_t(LeAt(built->file, super + 8 + 4, 4));
    const size_t entries = super + 8 + 24;
    if (damage == Odml::kSuperPastTheEnd) {
      for (size_t i = 0; i < count; ++i) {
        PutLe(&built->file, entries + 16 * i, LeAt(built->file, entries + 16 * i, 8) + built->file.size(), 8);
      }
    } else if (damage == Odml::kFirstStandardAlone) {
      PutLe(&built->file, super + 8 + 4, 1, 4);
    } else if (damage == Odml::kFirstStandardTwice) {
      built->file.replace(entries + 16, 16, built->file.substr(entries, 16));
    }
  }
  if (damage == Odml::kLastStandardOneShort) {
    const size_t last = built->standards.back();
    PutLe(&built->file, last + 8 + 4, LeAt(built->file, last + 8 + 4, 4) - 1, 4);
  }
  if (damage == Odml::kStandardTwoBytesLate) {
    for (size_t standard : built->standards) {
      const size_t count = size_t(LeAt(built->file, standard + 8 + 4, 4));
      for (size_t i = 0; i < count; ++i) {
        const size_t at = standard + 8 + 24 + 8 * i;
        PutLe(&built->file, at, LeAt(built->file, at, 4) + 2, 4);
      }
    }
  }
}

std::vector<std::string> Repeated(const std::vector<std::string>& tags, int times) {
  std::vector<std::string> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), tags.begin(), tags.end());
  return out;
}
std::vector<size_t> Numbers(size_t from, size_t to) {
  std::vector<size_t> out;
  for (size_t k = from; k < to; ++k) out.push_back(k);
  return out;
}

// Why an index goes, and how many chunks it named.
struct Verdict {
  AviIndexFault fault;
  int64_t named;
};
const Verdict kKept = {kAviIndexKept, 0};
const Verdict kNoChunk = {kAviIndexNamesNoChunk, 0};
Verdict Some(int64_t named) { return {kAviIndexNamesSome, named}; }

// The parser plays only the chunks the index it reads names: where that index names fewer
// of a stream's chunks than the frames' lists hold (the first frames alone, the first
// RIFF's alone, the video's alone), the copy goes without it, and without every index the
// parser would fall back to that names fewer too; left with no index, it gets a new old
// index naming every chunk of all RIFFs in its place. An index naming every chunk is left
// as it is, with chunks named twice too, and so is an OpenDML index with an old index of
// the first RIFF's chunks beside it, as writers leave them. A chunk of no bytes need not
// be named where its stream is timed by its bytes (sound with a sample size), and must be
// elsewhere. A repaired copy checks right.
TEST(AviIndexCheck, AnIndexNamingOnlySomeOfTheChunksGoesForANewOneNamingThemAll) {
  const std::vector<std::string> twenty(20, "00dc");
  const std::vector<std::string> ten(10, "00dc");
  const std::vector<std::string> interleaved = Repeated({"00dc", "01wb"}, 10);
  std::vector<size_t> againSome = Numbers(0, 20);
  for (size_t k : {3, 7, 7, 12, 19}) againSome.push_back(k);
  std::vector<size_t> oneMissing = Numbers(0, 20);
  oneMissing[5] = 4;
  std::vector<size_t> videoAlone;
  for (size_t k = 0; k < 20; k += 2) videoAlone.push_back(k);
  auto without = [](std::vector<size_t> entries, size_t k) {
    entries.erase(std::find(entries.begin(), entries.end(), k));
    return entries;
  };
  // 19 of 20 frames, and 10 of them again: an old index longer than the new one.
  std::vector<size_t> longerThanWhole = without(Numbers(0, 20), 5);
  for (size_t k = 10; k < 20; ++k) longerThanWhole.push_back(k);
  struct Case {
    const char* name;
    CoverageLayout layout;
    Odml damage;
    bool dropSupers;
    bool newIndex;
    bool rebaseOld;
    Verdict openDml;
    Verdict old;
  };
  auto one = [](std::vector<std::vector<std::string>> riffs, std::vector<size_t> entries) {
    CoverageLayout layout;
    layout.riffs = std::move(riffs);
    layout.oldEntries = std::move(entries);
    return layout;
  };
  auto with = [](CoverageLayout layout, auto change) {
    change(layout);
    return layout;
  };
  const CoverageLayout avix = with(one({ten, ten}, Numbers(0, 10)), [](CoverageLayout& l) { l.openDmlStreams = 1; });
  const CoverageLayout avixWholeOld = with(avix, [](CoverageLayout& l) {
    l.oldEntries = Numbers(0, 20);
    l.oldFilePositions = true;
  });
  const CoverageLayout twoStreams = with(one({interleaved}, Numbers(0, 20)), [](CoverageLayout& l) { l.streams = 2; });
  const Case cases[] = {
      {"idx1 names the first of 20 frames", one({twenty}, {0}), Odml::kAsBuilt, false, true, false, kKept, Some(1)},
      {"idx1 names the first 10 of 20 frames", one({twenty}, Numbers(0, 10)), Odml::kAsBuilt, false, true, false, kKept,
       Some(10)},
      {"idx1 names 19 of 20 frames, one of them twice", one({twenty}, oneMissing), Odml::kAsBuilt, false, true, false,
       kKept, Some(19)},
      {"idx1 names 19 of 20 frames and 10 again", one({twenty}, longerThanWhole), Odml::kAsBuilt, false, true, false,
       kKept, Some(19)},
      {"idx1 behind JUNK from the list names 10 of 20 frames",
       with(one({twenty}, Numbers(0, 10)), [](CoverageLayout& l) { l.junk = 4096; }), Odml::kAsBuilt, false, true,
       false, kKept, Some(10)},
      {"idx1 names the video of two streams alone",
       with(one({interleaved}, videoAlone), [](CoverageLayout& l) { l.streams = 2; }), Odml::kAsBuilt, false, true,
       false, kKept, Some(10)},
      {"idx1 leaves out a video chunk of no bytes",
       with(one({twenty}, without(Numbers(0, 20), 7)), [](CoverageLayout& l) { l.empty = {7}; }), Odml::kAsBuilt, false,
       true, false, kKept, Some(19)},
      {"idx1 leaves out a sound chunk of no bytes, the sound timed by its chunks",
       with(twoStreams,
            [&](CoverageLayout& l) {
              l.empty = {7};
              l.oldEntries = without(Numbers(0, 20), 7);
            }),
       Odml::kAsBuilt, false, true, false, kKept, Some(19)},
      {"idx1 leaves out a sound chunk of no bytes, the sound timed by its bytes",
       with(twoStreams,
            [&](CoverageLayout& l) {
              l.empty = {7};
              l.oldEntries = without(Numbers(0, 20), 7);
              l.soundSampleSize = 4;
            }),
       Odml::kAsBuilt, false, false, false, kKept, kKept},
      {"idx1 names every frame", one({twenty}, Numbers(0, 20)), Odml::kAsBuilt, false, false, false, kKept, kKept},
      {"idx1 names every frame and some again", one({twenty}, againSome), Odml::kAsBuilt, false, false, false, kKept,
       kKept},
      {"idx1 names every frame, one of no bytes",
       with(one({twenty}, Numbers(0, 20)), [](CoverageLayout& l) { l.empty = {7}; }), Odml::kAsBuilt, false, false,
       false, kKept, kKept},
      {"idx1 behind JUNK from the list names every frame",
       with(one({twenty}, Numbers(0, 20)), [](CoverageLayout& l) { l.junk = 4096; }), Odml::kAsBuilt, false, false,
       true, kKept, kKept},
      {"idx1 names every chunk of two streams", twoStreams, Odml::kAsBuilt, false, false, false, kKept, kKept},
      {"idx1 leaves out the chunks of a stream the header has not", one({interleaved}, videoAlone), Odml::kAsBuilt,
       false, false, false, kKept, kKept},
      {"AVIX, OpenDML right, idx1 of the first RIFF", avix, Odml::kAsBuilt, false, false, false, kKept, kKept},
      {"AVIX, OpenDML right in `00ix` chunks, idx1 of the first RIFF",
       with(avix, [](CoverageLayout& l) { l.standardTaggedAfterDigits = true; }), Odml::kAsBuilt, false, false, false,
       kKept, kKept},
      {"AVIX, super index past the end, idx1 of the first RIFF", avix, Odml::kSuperPastTheEnd, true, true, false,
       kNoChunk, Some(10)},
      {"AVIX, standard entries two bytes late, idx1 of the first RIFF", avix, Odml::kStandardTwoBytesLate, true, true,
       false, kNoChunk, Some(10)},
      {"AVIX, super index naming the first RIFF's standard index alone", avix, Odml::kFirstStandardAlone, true, true,
       false, Some(10), Some(10)},
      {"5 RIFFs, the last standard index one entry short, idx1 of the first RIFF",
       with(avix,
            [&](CoverageLayout& l) {
              l.riffs = {ten, ten, ten, ten, ten};
            }),
       Odml::kLastStandardOneShort, true, true, false, Some(49), Some(10)},
      {"AVIX, super index past the end, no idx1", with(avix, [](CoverageLayout& l) { l.oldIndex = false; }),
       Odml::kSuperPastTheEnd, true, true, false, kNoChunk, kKept},
      {"AVIX, super index past the end, idx1 of file positions of both RIFFs", avixWholeOld, Odml::kSuperPastTheEnd,
       true, false, false, kNoChunk, kKept},
      {"AVIX, super index naming the first standard index twice", avixWholeOld, Odml::kFirstStandardTwice, true, false,
       false, kNoChunk, kKept},
      {"OpenDML of the video alone, idx1 of both streams",
       with(twoStreams, [](CoverageLayout& l) { l.openDmlStreams = 1; }), Odml::kAsBuilt, true, false, false, Some(10),
       kKept},
      {"OpenDML of both streams, idx1 of the video alone",
       with(one({interleaved}, videoAlone),
            [](CoverageLayout& l) {
              l.streams = 2;
              l.openDmlStreams = 2;
            }),
       Odml::kAsBuilt, false, false, false, kKept, kKept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoverageAvi built = BuildCoverage(c.layout);
    DamageOpenDml(&built, c.damage);
    ASSERT_EQ(size_t(c.layout.openDmlStreams), built.supers.size());
    Repair repair;
    const AviIndexCheck check = CheckIndex(built.file, &repair);
    if (!c.dropSupers && !c.newIndex && !c.rebaseOld) {
      EXPECT_EQ(kAviIndexRight, check);
      continue;
    }
    EXPECT_EQ(kAviIndexToMend, check);
    if (check != kAviIndexToMend) continue;
    std::vector<int64_t> dropped;
    if (c.dropSupers) {
      for (size_t super : built.supers) dropped.push_back(int64_t(super));
    }
    EXPECT_EQ(dropped, std::vector<int64_t>(repair.drop, repair.drop + repair.dropCount));
    EXPECT_EQ(c.rebaseOld ? int64_t(c.layout.oldEntries.size()) : 0, repair.rebaseCount);
    EXPECT_EQ(c.openDml.fault, repair.openDmlFault);
    EXPECT_EQ(c.old.fault, repair.oldIndexFault);
    if (c.openDml.fault == kAviIndexNamesSome) {
      EXPECT_EQ(c.openDml.named, repair.openDmlNamed);
    }
    if (c.old.fault == kAviIndexNamesSome) {
      EXPECT_EQ(c.old.named, repair.oldIndexNamed);
    }
    if (c.openDml.fault == kAviIndexNamesSome || c.old.fault == kAviIndexNamesSome) {
      EXPECT_EQ(int64_t(built.chunks.size()), repair.chunkCount);
    }
    const std::string repaired = Repaired(built.file, repair);
    if (c.newIndex) {
      // In the old index's place, or right after the first list where there was none.
      EXPECT_EQ(int64_t(built.oldIndex != std::string::npos ? built.oldIndex : built.file.find("RIFF", 12)),
                repair.indexAt);
      ExpectNewIndexNamingEach(built.file, repair, repaired, built.chunks);
    } else {
      EXPECT_EQ(0, repair.indexCount);
    }
    Repair again;
    EXPECT_EQ(kAviIndexRight, CheckIndex(repaired, &again));
  }
}

// The new index says a chunk is no key frame where an index of the file said so, the old
// index (an entry without the key-frame flag) or the OpenDML one (the top bit of the
// size), and flags every other chunk a key frame.
TEST(AviIndexCheck, TheNewIndexKeepsWhatTheFilesIndexesSaidOfKeyFrames) {
  CoverageLayout layout;
  layout.riffs = {std::vector<std::string>(10, "00dc"), std::vector<std::string>(10, "00dc")};
  layout.oldEntries = Numbers(0, 10);
  layout.openDmlStreams = 1;
  layout.notKey = {3, 4, 14};
  CoverageAvi built = BuildCoverage(layout);
  DamageOpenDml(&built, Odml::kLastStandardOneShort);
  Repair repair;
  ASSERT_EQ(kAviIndexToMend, CheckIndex(built.file, &repair));
  ExpectNewIndexNamingEach(built.file, repair, Repaired(built.file, repair), built.chunks,
                           {built.chunks[3], built.chunks[4], built.chunks[14]});
}

// Reads a file held in memory as if it went on with zeros to `bytes`.
struct PaddedFile {
  AviMemory memory;
  int64_t bytes;
};
int ReadPadded(void* source, int64_t offset, uint8_t* out, int bytes) {
  const PaddedFile* file = static_cast<const PaddedFile*>(source);
  AviMemory memory = file->memory;
  const int got = ReadAviMemoryAt(&memory, offset, out, bytes);
  const int64_t left = file->bytes - offset;
  const int wanted = left < bytes ? int(left) : bytes;
  if (wanted <= got) return got;
  std::memset(out + got, 0, size_t(wanted - got));
  return wanted;
}

// Where the copy has no place for a new index, the parser is left to walk the lists, as
// it was: the first RIFF's size ending before the old index, a chunk of the first list
// that says it runs on into the old index (the new one would move part of it), or a copy
// that the new index would carry to 4 GB (a file of 4 GB less 100 bytes).
TEST(AviIndexCheck, WithoutAPlaceForANewIndexTheOldOneIsTakenAway) {
  CoverageLayout layout;
  layout.riffs = {std::vector<std::string>(20, "00dc")};
  layout.oldEntries = Numbers(0, 10);
  const CoverageAvi built = BuildCoverage(layout);
  std::string riffShort = built.file;
  riffShort.replace(4, 4, Le32Of(uint32_t(built.oldIndex + 8 - 8)));
  std::string intoTheIndex = built.file;
  intoTheIndex.replace(built.chunks.back() + 4, 4, Le32Of(uint32_t(built.oldIndex + 20 - (built.chunks.back() + 8))));
  for (const std::string& file : {riffShort, intoTheIndex}) {
    Repair repair;
    ASSERT_EQ(kAviIndexToMend, CheckIndex(file, &repair));
    EXPECT_EQ(0, repair.indexCount);
    ASSERT_EQ(1, repair.dropCount);
    EXPECT_EQ(int64_t(built.oldIndex), repair.drop[0]);
    EXPECT_EQ(kAviIndexNamesSome, repair.oldIndexFault);
    Repair again;
    EXPECT_EQ(kAviIndexRight, CheckIndex(Repaired(file, repair), &again));
  }

  for (const int64_t bytes : {int64_t{0xFFFFFFFF} - 20 * 16, int64_t{0xFFFFFFFF} - 100}) {
    SCOPED_TRACE(bytes);
    PaddedFile padded = {{reinterpret_cast<const uint8_t*>(built.file.data()), int64_t(built.file.size())}, bytes};
    Repair large;
    ASSERT_EQ(kAviIndexToMend, CheckAviIndex(ReadPadded, &padded, bytes, &large));
    const bool fits = bytes + 20 * 16 - 10 * 16 <= int64_t{0xFFFFFFFF};
    EXPECT_EQ(fits ? 20 : 0, large.indexCount);
    EXPECT_EQ(fits ? 0 : 1, large.dropCount);
  }
}

// A JUNK chunk right after the first list (a writer's padding, or an old index a repair
// took away) is where the parser would look for an old index: the new index takes its
// place, so that the RIFFs after the first are walked in the copy as in the file. One
// whose size runs past the first RIFF leaves no room, and the parser walks the lists.
TEST(AviIndexCheck, AJunkChunkAfterTheListGivesWayToTheNewIndex) {
  CoverageLayout layout;
  layout.riffs = {std::vector<std::string>(10, "00dc"), std::vector<std::string>(10, "00dc")};
  layout.oldEntries = Numbers(0, 10);
  layout.openDmlStreams = 1;
  CoverageAvi built = BuildCoverage(layout);
  DamageOpenDml(&built, Odml::kSuperPastTheEnd);
  built.file.replace(built.oldIndex, 4, "JUNK");
  const size_t junkEnd = built.oldIndex + 8 + 16 * 10;
  Repair repair;
  ASSERT_EQ(kAviIndexToMend, CheckIndex(built.file, &repair));
  EXPECT_EQ(int64_t(built.oldIndex), repair.indexAt);
  EXPECT_EQ(int64_t(junkEnd), repair.replacedEnd);
  EXPECT_EQ(kAviIndexKept, repair.oldIndexFault);
  const std::string mended = Repaired(built.file, repair);
  ExpectNewIndexNamingEach(built.file, repair, mended, built.chunks);
  Repair again;
  EXPECT_EQ(kAviIndexRight, CheckIndex(mended, &again));

  built.file.replace(built.oldIndex + 4, 4, Le32Of(0xA0000030u));
  Repair pastTheRiff;
  ASSERT_EQ(kAviIndexToMend, CheckIndex(built.file, &pastTheRiff));
  EXPECT_EQ(0, pastTheRiff.indexCount);
  ASSERT_EQ(1, pastTheRiff.dropCount);
  EXPECT_EQ(int64_t(built.supers[0]), pastTheRiff.drop[0]);
  Repair pastAgain;
  EXPECT_EQ(kAviIndexRight, CheckIndex(Repaired(built.file, pastTheRiff), &pastAgain));
}

// A standard index tagged for another stream the parser passes over: the stream's frames
// are named by nothing it reads.
TEST(AviIndexCheck, AStandardIndexTaggedForAnotherStreamIsTakenAway) {
  CoverageLayout layout;
  layout.riffs = {std::vector<std::string>(10, "00dc")};
  layout.oldEntries = Numbers(0, 10);
  layout.openDmlStreams = 1;
  CoverageAvi built = BuildCoverage(layout);
  ASSERT_EQ(1u, built.standards.size());
  built.file.replace(built.standards[0], 4, "ix01");
  Repair repair;
  ASSERT_EQ(kAviIndexToMend, CheckIndex(built.file, &repair));
  ASSERT_EQ(1, repair.dropCount);
  EXPECT_EQ(int64_t(built.supers[0]), repair.drop[0]);
}

// Reads through to memory, counting the bytes read, and fails every read past a budget.
struct CountedReads {
  AviMemory memory;
  int64_t read;
  int64_t budget;
};
int ReadCounted(void* source, int64_t offset, uint8_t* out, int bytes) {
  CountedReads* reads = static_cast<CountedReads*>(source);
  if (reads->read + bytes > reads->budget) return -1;
  reads->read += bytes;
  return ReadAviMemoryAt(&reads->memory, offset, out, bytes);
}

// A super index whose 16,384 entries all name one standard index of 16,384 entries: the
// check read that index once for each entry, 2 GB for a file of 393 KB, for seconds on the
// thread that opens the movie, and the parser would build an index of their product. The
// index goes, its standard index read once, and the check reads about as much as the
// file holds, as it does for the plain file of one super entry, which stays as it is.
TEST(AviIndexCheck, ASuperIndexNamingOneStandardIndexOverAndOverIsReadOnceAndTakenAway) {
  for (const int superEntries : {1, 2, 16384}) {
    SCOPED_TRACE(superEntries);
    const std::string file = avi_build::SuperIndexNamingOneStandardIndex(superEntries, 16384);
    const int64_t bytes = int64_t(file.size());
    CountedReads reads = {{reinterpret_cast<const uint8_t*>(file.data()), bytes}, 0, 3 * bytes};
    Repair repair;
    const AviIndexCheck check = CheckAviIndex(ReadCounted, &reads, bytes, &repair);
    std::printf("%d super entries, a file of %lld bytes: %lld bytes read\n", superEntries,
                static_cast<long long>(bytes), static_cast<long long>(reads.read));
    EXPECT_LE(reads.read, 2 * bytes);
    if (superEntries == 1) {
      EXPECT_EQ(kAviIndexRight, check);
      continue;
    }
    ASSERT_EQ(kAviIndexToMend, check);
    ASSERT_EQ(1, repair.dropCount);
    EXPECT_EQ(int64_t(file.find("indx")), repair.drop[0]);
    EXPECT_EQ(0, repair.rebaseCount);
  }
}

// RIFF AVIX chunks whose frames' lists say they run on far past their RIFF: walked so,
// each list walked the RIFFs after it again, a million chunk headers for a file of 2,000
// RIFFs of one frame. Each is walked to its RIFF's end, and the check reads about as much
// as the file holds.
TEST(AviIndexCheck, FramesListsRunningPastTheirRiffAreWalkedOnce) {
  std::string file = Riff(Headers() + List("movi", Chunk("00dc", Frame(20, 'a'))));
  for (int k = 0; k < 2000; ++k) {
    file += "RIFF" + Le32Of(4 + 12 + 12) + "AVIX" + "LIST" + Le32Of(0xFFFFFF00u) + "movi" + Chunk("00dc", "abcd");
  }
  const int64_t bytes = int64_t(file.size());
  CountedReads reads = {{reinterpret_cast<const uint8_t*>(file.data()), bytes}, 0, 3 * bytes};
  Repair repair;
  EXPECT_EQ(kAviIndexRight, CheckAviIndex(ReadCounted, &reads, bytes, &repair));
  EXPECT_LE(reads.read, 2 * bytes);
}

}  // namespace
