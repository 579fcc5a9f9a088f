#include "engine/core/files/gla_archive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/files/gla_cipher.h"
#include "engine/core/files/lz_decode.h"
#include "tests/core/files/gla_test_archives.h"

namespace {

using gla_test::Build;
using gla_test::Bytes;
using gla_test::File;
using gla_test::Folder;

// 2020-01-02 03:04:05 UTC as a FILETIME.
constexpr uint64_t kSomeTime = (1577934245ULL + 11644473600ULL) * 10000000ULL;

std::vector<GlaSourceEntry> SampleEntries() {
  return {
      File("README", Bytes("plain text at the root\n"), kSomeTime),
      File("Data\\Img\\a.png", gla_test::Noise(5000, 1)),
      File("DATA\\IMG\\B.PNG", gla_test::Text(3000, 2)),
      File("data\\empty.bin", {}),
      File("data\\long.bin", gla_test::Text(200000, 3)),
      File("ゲーム\\テキスト.TXT", Bytes("日本語の名前")),
      Folder("DATA\\SOUND"),
  };
}

std::vector<uint8_t> ReadAll(ArchiveFileStream* stream, size_t chunk) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> buffer(chunk);
  for (;;) {
    const size_t n = ReadArchiveFileStream(stream, buffer.data(), chunk);
    if (n == 0) break;
    out.insert(out.end(), buffer.begin(), buffer.begin() + n);
  }
  return out;
}

enum class Mode { kMemory, kLazy, kWhole, kWholeBackground };

struct RoundTrip {
  int version;
  bool pack;
  Mode mode;
};

class GlaRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(GlaRoundTrip, EveryFileReadsBackAsWritten) {
  const RoundTrip p = GetParam();
  const std::vector<GlaSourceEntry> entries = SampleEntries();
  std::vector<uint8_t> archive = Build(entries, p.version, p.pack);
  const std::vector<uint8_t> original = archive;
  gla_test::ScratchFolder scratch;
  const std::string path = scratch.Path("TEST.GLA");
  gla_test::WriteFile(path, archive);

  ArchiveReader reader;
  switch (p.mode) {
    case Mode::kMemory:
      ASSERT_EQ(OpenArchiveFromMemory(&reader, archive.data(), archive.size(), nullptr), 0);
      break;
    case Mode::kLazy:
      ASSERT_EQ(OpenArchiveFileLazy(&reader, path.c_str(), nullptr), 0);
      break;
    case Mode::kWhole:
      ASSERT_EQ(OpenArchiveFileWhole(&reader, path.c_str(), nullptr, 0), 0);
      break;
    case Mode::kWholeBackground:
      ASSERT_EQ(OpenArchiveFileWhole(&reader, path.c_str(), nullptr, 1), 0);
      break;
  }
  EXPECT_EQ(GetArchiveMemoryImage(&reader) != nullptr, p.mode != Mode::kLazy);

  for (const GlaSourceEntry& e : entries) {
    if (e.folder) continue;
    SCOPED_TRACE(e.path);
    ArchiveFileStream stream;
    ASSERT_EQ(OpenArchiveFileStream(&stream, &reader, e.path.c_str(), 0), 0);
    EXPECT_EQ(ReadAll(&stream, 777), e.data);
    EXPECT_EQ(ArchiveFileStreamEof(&stream), -1);
    if (e.data.size() > 10) {
      // Back to a middle position; a read there gives the bytes from there.
      ASSERT_EQ(SeekArchiveFileStream(&stream, -10, 2), 0);
      EXPECT_EQ(ArchiveFileStreamEof(&stream), 0);
      EXPECT_EQ(TellArchiveFileStream(&stream), static_cast<int64_t>(e.data.size() - 10));
      uint8_t tail[10];
      ASSERT_EQ(ReadArchiveFileStream(&stream, tail, 100), 10u);
      EXPECT_EQ(0, std::memcmp(tail, e.data.data() + e.data.size() - 10, 10));
      ASSERT_EQ(SeekArchiveFileStream(&stream, 3, 0), 0);
      ASSERT_EQ(SeekArchiveFileStream(&stream, 2, 1), 0);
      uint8_t five;
      ASSERT_EQ(ReadArchiveFileStream(&stream, &five, 1), 1u);
      EXPECT_EQ(five, e.data[5]);
    }
    EXPECT_EQ(CloseArchiveFileStream(&stream), 0);
  }
  CloseArchiveReader(&reader);
  if (p.mode == Mode::kMemory) {
    EXPECT_EQ(archive, original) << "the caller's image is enciphered again on release";
  }
}

std::vector<RoundTrip> AllRoundTrips() {
  std::vector<RoundTrip> all;
  for (int version = 0; version <= 5; ++version) {
    for (bool pack : {false, true}) {
      if (pack && version < 2) continue;
      for (Mode mode : {Mode::kMemory, Mode::kLazy, Mode::kWhole, Mode::kWholeBackground})
        all.push_back({version, pack, mode});
    }
  }
  return all;
}

std::string RoundTripName(const ::testing::TestParamInfo<RoundTrip>& info) {
  static const char* const modes[] = {"Memory", "Lazy", "Whole", "WholeBackground"};
  return "V" + std::to_string(info.param.version) + (info.param.pack ? "Packed" : "Stored") +
         modes[static_cast<int>(info.param.mode)];
}

INSTANTIATE_TEST_SUITE_P(VersionsAndModes, GlaRoundTrip, ::testing::ValuesIn(AllRoundTrips()), RoundTripName);

class GlaArchiveTest : public ::testing::Test {
 protected:
  void Open(int version, bool pack = false) {
    image_ = Build(SampleEntries(), version, pack);
    ASSERT_EQ(OpenArchiveFromMemory(&reader_, image_.data(), image_.size(), nullptr), 0);
    opened_ = true;
  }
  void TearDown() override {
    if (opened_) CloseArchiveReader(&reader_);
  }
  std::vector<std::string> List(const char* pattern) {
    std::vector<std::string> names;
    ArchiveListing listing;
    if (ArchiveFindFirstEntry(&listing, &reader_, pattern) != 0) return {"<failed>"};
    FileFindData data;
    while (ArchiveFindNextEntry(&listing, &data) == 0)
      names.push_back(std::string(data.directory ? "+" : "") + data.name);
    return names;
  }

  std::vector<uint8_t> image_;
  ArchiveReader reader_;
  bool opened_ = false;
};

TEST_F(GlaArchiveTest, LookupsIgnoreCaseAndWalkFolders) {
  Open(5);
  const GlaFileEntry* a = FindArchiveFileEntry("data\\img\\A.PNG", &reader_);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->size, 5000u);
  EXPECT_STREQ(GetArchiveEntryName(&reader_, a), "a.png") << "the name as written";
  EXPECT_NE(FindArchiveFileEntry("DATA/IMG/b.png", &reader_), nullptr) << "slashes separate too";
  EXPECT_NE(FindArchiveFileEntry("README", &reader_), nullptr);
  EXPECT_NE(FindArchiveFileEntry("ゲーム\\テキスト.txt", &reader_), nullptr);
  EXPECT_EQ(FindArchiveFileEntry("DATA\\NOPE\\X.PNG", &reader_), nullptr);
  EXPECT_EQ(FindArchiveFileEntry("DATA\\IMG", &reader_), nullptr) << "a folder is not a file";
  EXPECT_EQ(FindArchiveFileEntry("DATA\\README", &reader_), nullptr);
  EXPECT_EQ(FindArchiveFileEntry("A.PNG", &reader_), nullptr) << "relative to the current folder";

  ASSERT_EQ(ChangeArchiveDirectory(&reader_, "DATA\\IMG", 0, nullptr), 0);
  EXPECT_NE(FindArchiveFileEntry("A.PNG", &reader_), nullptr);
  EXPECT_NE(FindArchiveFileEntry("\\README", &reader_), nullptr) << "a leading separator starts at the root";
  EXPECT_NE(FindArchiveFileEntry("B.PNG", &reader_), nullptr) << "the lookup kept the current folder";
  ASSERT_EQ(ChangeArchiveDirectory(&reader_, "..", 0, nullptr), 0);
  EXPECT_NE(FindArchiveFileEntry("EMPTY.BIN", &reader_), nullptr);
  ASSERT_EQ(ChangeArchiveDirectory(&reader_, ".", 0, nullptr), 0);
  EXPECT_NE(FindArchiveFileEntry("LONG.BIN", &reader_), nullptr);
  EXPECT_EQ(ChangeArchiveDirectory(&reader_, "IMG\\NOPE", 1, nullptr), -1);
  EXPECT_NE(FindArchiveFileEntry("LONG.BIN", &reader_), nullptr) << "restored after the failed walk";
  ASSERT_EQ(ChangeArchiveDirectory(&reader_, "/", 0, nullptr), 0);
  EXPECT_NE(FindArchiveFileEntry("README", &reader_), nullptr);
  EXPECT_EQ(ChangeArchiveDirectory(&reader_, "..", 0, nullptr), -1) << "the root has no parent";
  ASSERT_EQ(ChangeArchiveDirectory(&reader_, "DATA\\\\ゲーム", 0, nullptr), 0)
      << "a doubled separator goes to the root";
  EXPECT_NE(FindArchiveFileEntry("テキスト.TXT", &reader_), nullptr);
}

TEST_F(GlaArchiveTest, ListingsStartWithDotEntries) {
  Open(4);
  // Table order: the writer sorts each folder by key name.
  EXPECT_EQ(List("*"), (std::vector<std::string>{"+.", "+Data", "README", "+ゲーム"}));
  EXPECT_EQ(List("data\\*"), (std::vector<std::string>{"+.", "+..", "empty.bin", "+Img", "long.bin", "+SOUND"}));
  EXPECT_EQ(List("DATA\\IMG\\*.png"), (std::vector<std::string>{"a.png", "B.PNG"}));
  EXPECT_EQ(List("DATA\\SOUND\\*"), (std::vector<std::string>{"+.", "+.."}));
  EXPECT_EQ(List("*.*"), (std::vector<std::string>{})) << "no name at the root has a dot with something after it";
  EXPECT_EQ(List("NOPE\\*"), (std::vector<std::string>{"<failed>"}));

  ArchiveListing listing;
  ASSERT_EQ(ArchiveFindFirstEntry(&listing, &reader_, "README"), 0);
  FileFindData data;
  ASSERT_EQ(ArchiveFindNextEntry(&listing, &data), 0);
  EXPECT_STREQ(data.name, "README");
  EXPECT_EQ(data.directory, 0);
  EXPECT_EQ(data.size, 23u);
  LocalDateTime expected;
  LocalDateFromFileTime(kSomeTime, &expected);
  EXPECT_EQ(data.lastWriteTime.year, 2020);
  EXPECT_EQ(data.lastWriteTime.minute, expected.minute);
  EXPECT_EQ(data.lastWriteTime.second, 5);
  EXPECT_EQ(ArchiveFindNextEntry(&listing, &data), -1);
  EXPECT_EQ(reader_.currentFolder, 0u) << "listings keep the current folder";
}

TEST_F(GlaArchiveTest, FileLocationInAnImage) {
  Open(5);
  uint64_t position = 0, size = 0;
  ASSERT_EQ(GetArchiveFileLocation(&reader_, "README", &position, &size), 0);
  ASSERT_EQ(size, 23u);
  const uint8_t* image = static_cast<const uint8_t*>(GetArchiveMemoryImage(&reader_));
  EXPECT_EQ(std::string(image + position, image + position + size), "plain text at the root\n");
  EXPECT_EQ(GetArchiveFileLocation(&reader_, "NOPE", &position, &size), -1);
}

TEST(GlaKeys, FallbackKeyDiffersFromTheDefaultKey) {
  uint8_t defaultKey[12], fallbackKey[12];
  MakeArchiveKey(nullptr, defaultKey);
  MakeFallbackArchiveKey(fallbackKey);
  EXPECT_NE(std::memcmp(defaultKey, fallbackKey, sizeof defaultKey), 0);
}

TEST(GlaKeys, FallbackKeyOpensAndForeignKeyDoesNot) {
  const std::vector<GlaSourceEntry> entries = {File("X.TXT", Bytes("x marks"))};
  for (int version : {1, 5}) {
    SCOPED_TRACE(version);
    std::vector<uint8_t> fallback = Build(entries, version, false, true);
    ArchiveReader reader;
    ASSERT_EQ(OpenArchiveFromMemory(&reader, fallback.data(), fallback.size(), nullptr), 0);
    ArchiveFileStream stream;
    ASSERT_EQ(OpenArchiveFileStream(&stream, &reader, "X.TXT", 0), 0);
    EXPECT_EQ(ReadAll(&stream, 3), Bytes("x marks"));
    CloseArchiveFileStream(&stream);
    CloseArchiveReader(&reader);

    std::vector<uint8_t> foreign = Build(entries, version, false, false, "someone else");
    const std::vector<uint8_t> before = foreign;
    EXPECT_EQ(OpenArchiveFromMemory(&reader, foreign.data(), foreign.size(), nullptr), -1);
    EXPECT_EQ(foreign, before);
    ASSERT_EQ(OpenArchiveFromMemory(&reader, foreign.data(), foreign.size(), "someone else"), 0);
    CloseArchiveReader(&reader);
  }
}

TEST(GlaFormat, VersionOneEntriesAreFortyBytes) {
  const std::vector<uint8_t> v1 = Build({File("A", Bytes("1")), File("B", Bytes("22"))}, 1, false);
  const std::vector<uint8_t> v2 = Build({File("A", Bytes("1")), File("B", Bytes("22"))}, 2, false);
  EXPECT_EQ(v2.size() - v1.size(), 2u * 4) << "two entries, four bytes each";
}

// Deciphers (or enciphers) a version 0-4 archive: one stream from key position 0.
void CipherWhole(std::vector<uint8_t>* archive) {
  uint8_t key[12];
  MakeArchiveKey(nullptr, key);
  ApplyArchiveCipher(archive->data(), archive->size(), key, 0);
}

template <typename T>
void Put(std::vector<uint8_t>* bytes, size_t at, T value) {
  std::memcpy(bytes->data() + at, &value, sizeof value);
}
template <typename T>
T Get(const std::vector<uint8_t>& bytes, size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

TEST(GlaCorruption, BadTablesFailAtOpenAndLeaveTheImageAsGiven) {
  const std::vector<uint8_t> good = [] {
    std::vector<uint8_t> a = Build(SampleEntries(), 4, true);
    CipherWhole(&a);
    return a;
  }();
  const GlaHeader h = Get<GlaHeader>(good, 0);
  const size_t root = h.tableOffset + h.dirTableOffset;
  // The root lists the folder "Data", then the file "README".
  const size_t firstEntry = h.tableOffset + h.fileTableOffset + Get<uint32_t>(good, root + 12);
  const size_t readme = firstEntry + kGlaFileEntrySizeNew;
  struct Mutation {
    const char* what;
    size_t at;
    uint32_t value;
  };
  const Mutation mutations[] = {
      {"version 6", 2, 6},
      {"table beyond the file", 4, 0x7FFFFFFF},
      {"table offset beyond the file", 12, static_cast<uint32_t>(good.size())},
      {"data offset beyond the file", 8, 0xFFFFFFF0},
      {"file table beyond the block", 16, 0xFFFFFF00},
      {"directory table beyond the block", 20, h.tableSize - 8},
      {"root count beyond the table", root + 8, 0x10000000},
      {"root entries beyond the table", root + 12, 0xFFFFFFF0},
      {"root with a parent", root + 4, 16},
      {"name beyond the table", firstEntry + 0, h.tableSize},
      {"folder pointing back at the root", firstEntry + 32, 0},
      {"data beyond the file", readme + 32, 0xFFFFF000},
      {"packed size below a header", readme + 40, 4},
      {"packed data beyond the file", readme + 40, static_cast<uint32_t>(good.size())},
      {"data inside the table block", readme + 32, h.tableOffset - h.dataOffset},
      {"more unpacked bytes than the block can give", readme + 36, 0xFFFFFFF0},
  };
  for (const Mutation& m : mutations) {
    SCOPED_TRACE(m.what);
    std::vector<uint8_t> bad = good;
    if (m.at == 2) {
      Put<uint16_t>(&bad, 2, static_cast<uint16_t>(m.value));
    } else {
      Put<uint32_t>(&bad, m.at, m.value);
    }
    CipherWhole(&bad);
    const std::vector<uint8_t> given = bad;
    ArchiveReader reader;
    EXPECT_EQ(OpenArchiveFromMemory(&reader, bad.data(), bad.size(), nullptr), -1);
    EXPECT_EQ(bad, given);
  }
}

TEST(GlaCorruption, TruncatedArchivesFailCleanly) {
  for (int version : {1, 4, 5}) {
    SCOPED_TRACE(version);
    const std::vector<uint8_t> whole = Build(SampleEntries(), version, version >= 2);
    gla_test::ScratchFolder scratch;
    for (size_t length = 0; length < whole.size(); length += (length < 64 || whole.size() - length < 2048) ? 1 : 997) {
      std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
      ArchiveReader reader;
      EXPECT_EQ(OpenArchiveFromMemory(&reader, cut.data(), cut.size(), nullptr), -1) << length;
      if (length % 4096 == 0 || whole.size() - length < 64) {
        const std::string path = scratch.Path("CUT.GLA");
        gla_test::WriteFile(path, cut);
        EXPECT_EQ(OpenArchiveFileLazy(&reader, path.c_str(), nullptr), -1) << length;
      }
    }
  }
}

TEST(GlaCorruption, PackedDataThatDoesNotUnpackToTheEntrySizeFailsTheOpen) {
  std::vector<uint8_t> archive = Build({File("P.BIN", gla_test::Text(1000, 9))}, 4, true);
  CipherWhole(&archive);
  const GlaHeader h = Get<GlaHeader>(archive, 0);
  const size_t entry = h.tableOffset + h.fileTableOffset;
  Put<uint32_t>(&archive, entry + 36, 999);  // the entry's size no longer matches the block
  CipherWhole(&archive);
  for (bool lazy : {false, true}) {
    ArchiveReader reader;
    gla_test::ScratchFolder scratch;
    const std::string path = scratch.Path("P.GLA");
    gla_test::WriteFile(path, archive);
    std::vector<uint8_t> image = archive;
    ASSERT_EQ(lazy ? OpenArchiveFileLazy(&reader, path.c_str(), nullptr)
                   : OpenArchiveFromMemory(&reader, image.data(), image.size(), nullptr),
              0);
    ArchiveFileStream stream;
    EXPECT_EQ(OpenArchiveFileStream(&stream, &reader, "P.BIN", 0), -1);
    CloseArchiveReader(&reader);
  }
}

TEST(GlaNameKey, UpperCasedZeroPaddedWithSum) {
  ArchiveNameKey key;
  MakeArchiveNameKey("abcd", 4, 1, &key);
  EXPECT_EQ(key.units, 2) << "four bytes and at least one zero";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key.bytes), 8), std::string("ABCD\0\0\0\0", 8));
  EXPECT_EQ(key.sum, 'A' + 'B' + 'C' + 'D');
  MakeArchiveNameKey("ソa", 3, 1, &key);  // the trail byte 0x5C stays, "a" is upper-cased
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key.bytes), 4), std::string("\x83\x5C"
                                                                            "A\0",
                                                                            4));
  const std::string tooLong(kGlaMaxKeyName, 'x');
  MakeArchiveNameKey(tooLong.data(), tooLong.size(), 1, &key);
  EXPECT_EQ(key.units, 0);
}

}  // namespace

namespace {

// A version-5 archive of two stored files whose second entry is moved onto the middle of
// the first one's data.
std::vector<uint8_t> OverlappingVersionFive() {
  std::vector<uint8_t> a = Build({File("A", gla_test::Text(64, 7)), File("B", gla_test::Text(64, 8))}, 5, false);
  uint8_t key[12];
  MakeArchiveKey(nullptr, key);
  GlaHeader h;
  std::memcpy(&h, a.data(), sizeof h);
  ApplyArchiveCipher(&h, sizeof h, key, 0);
  ApplyArchiveCipher(a.data() + h.tableOffset, h.tableSize, key, 0);
  const size_t root = h.tableOffset + h.dirTableOffset;
  const size_t first = h.tableOffset + h.fileTableOffset + Get<uint32_t>(a, root + 12);
  const size_t second = first + kGlaFileEntrySizeNew;
  Put<uint32_t>(&a, second + 32, Get<uint32_t>(a, first + 32) + 32);
  ApplyArchiveCipher(a.data() + h.tableOffset, h.tableSize, key, 0);
  return a;
}

}  // namespace

TEST(GlaCorruption, VersionFiveEntriesWhoseDataOverlapFailTheOpenInEveryMode) {
  const std::vector<uint8_t> archive = OverlappingVersionFive();
  gla_test::ScratchFolder scratch;
  const std::string path = scratch.Path("OVERLAP.GLA");
  gla_test::WriteFile(path, archive);

  std::vector<uint8_t> image = archive;
  ArchiveReader reader;
  EXPECT_EQ(OpenArchiveFromMemory(&reader, image.data(), image.size(), nullptr), -1);
  EXPECT_EQ(image, archive) << "the caller's image is left as given";
  EXPECT_EQ(OpenArchiveFileLazy(&reader, path.c_str(), nullptr), -1);
  EXPECT_EQ(OpenArchiveFileWhole(&reader, path.c_str(), nullptr, 0), -1);
  EXPECT_EQ(OpenArchiveFileWhole(&reader, path.c_str(), nullptr, 1), -1);
}

TEST(GlaFormat, OlderVersionsMayShareDataBetweenEntries) {
  // Deciphered as one stream, shared bytes read the same in every mode.
  std::vector<uint8_t> a = Build({File("A", Bytes("shared bytes")), File("B", Bytes("other bytes!"))}, 4, false);
  CipherWhole(&a);
  const GlaHeader h = Get<GlaHeader>(a, 0);
  const size_t root = h.tableOffset + h.dirTableOffset;
  const size_t first = h.tableOffset + h.fileTableOffset + Get<uint32_t>(a, root + 12);
  Put<uint32_t>(&a, first + kGlaFileEntrySizeNew + 32, Get<uint32_t>(a, first + 32));
  CipherWhole(&a);
  ArchiveReader reader;
  ASSERT_EQ(OpenArchiveFromMemory(&reader, a.data(), a.size(), nullptr), 0);
  ArchiveFileStream stream;
  ASSERT_EQ(OpenArchiveFileStream(&stream, &reader, "B", 0), 0);
  EXPECT_EQ(ReadAll(&stream, 64), Bytes("shared bytes"));
  CloseArchiveFileStream(&stream);
  CloseArchiveReader(&reader);
}
