// The scenario results file: replacement rules, the header check, short files, and that
// a file the game cannot read is kept aside rather than overwritten.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/model/base/atomic_file.h"
#include "game/model/base/day_counter.h"
#include "game/model/base/le_bytes.h"
#include "game/model/files/results_file.h"
#include "tests/model/scratch_folder.h"

namespace {

struct AddCase {
  int result, dateCode, casualties;
  bool replaces;
};

TEST(ResultFileTest, ReplacementRules) {
  // Stored: victory at 33 with 100 casualties.
  const AddCase cases[] = {
      {2, 90, 999, true},                       // a perfect victory beats any plain one
      {1, 32, 999, true},                       // earlier
      {1, 41, 50, true},                        // same result, later, fewer casualties
      {1, 33, 100, false},                      // nothing better
      {1, 34, 100, false}, {-1, 10, 0, false},  // a lower result never replaces
  };
  for (const AddCase& c : cases) {
    CZVResultFile file;
    file.AddResult("map", 1, 33, 100);
    file.AddResult("map", c.result, c.dateCode, c.casualties);
    const int i = file.FindRecord("map");
    ASSERT_EQ(i, 0);
    EXPECT_EQ(file.GetCount(), 1);
    EXPECT_EQ(file.GetResult(i), c.replaces ? c.result : 1) << c.result << " " << c.dateCode;
    EXPECT_EQ(file.GetDateCode(i), c.replaces ? c.dateCode : 33) << c.result << " " << c.dateCode;
    EXPECT_EQ(file.GetCasualties(i), c.replaces ? c.casualties : 100);
  }
}

TEST(ResultFileTest, LookupsOutsideTheSlots) {
  CZVResultFile file;
  EXPECT_EQ(file.FindRecord("none"), -1);
  EXPECT_EQ(file.GetResult(-1), -1);
  EXPECT_EQ(file.GetResult(0), -1);
  EXPECT_EQ(file.GetDateCode(3), -1);
  file.AddResult("a", 1, 11, 0);
  file.AddResult("b", 2, 12, 0);
  EXPECT_EQ(file.FindRecord("b"), 1);
  EXPECT_EQ(file.FindRecord("B"), -1);  // exact, case-sensitive
  // A long title is kept cut to 127 bytes and found again under the same text.
  const std::string longTitle(200, 'x');
  file.AddResult(longTitle.c_str(), 1, 20, 0);
  file.AddResult(longTitle.c_str(), 2, 20, 0);
  EXPECT_EQ(file.GetCount(), 3);
}

TEST(ResultFileTest, SaveAndLoadTheRecords) {
  ScratchFolder dir;
  CZVResultFile file;
  file.SetPath(dir.Path("result.zvr"));
  file.AddResult("first", 1, 33, 4);
  file.AddResult("second", 2, 51, 0);
  ASSERT_EQ(file.Save(), 0);
  EXPECT_EQ(std::filesystem::file_size(dir.Path("result.zvr")), 268u + 2 * 144);

  CZVResultFile copy;
  ASSERT_EQ(copy.Load(dir.Path("result.zvr")), 0);
  EXPECT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy.GetDateCode(copy.FindRecord("second")), 51);
  EXPECT_EQ(copy.GetCasualties(copy.FindRecord("first")), 4);
}

TEST(ResultFileTest, AnEmptyListWritesOnlyTheHeader) {
  ScratchFolder dir;
  CZVResultFile file;
  file.SetPath(dir.Path("result.zvr"));
  ASSERT_EQ(file.Save(), 0);
  std::vector<uint8_t> image;
  file.Serialize(&image);
  ASSERT_EQ(image.size(), 268u);
  EXPECT_EQ(std::memcmp(image.data(), "zvr", 4), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + 4), "result data for zelvaran");
  EXPECT_EQ(LoadLEInt32(image.data() + 260), 10000);
  CZVResultFile copy;
  EXPECT_EQ(copy.Load(dir.Path("result.zvr")), 0);
  EXPECT_EQ(copy.GetCount(), 0);
}

TEST(ResultFileTest, RefusedHeadersLeaveTheRecordAsItWas) {
  CZVResultFile good;
  good.AddResult("kept", 1, 11, 0);
  std::vector<uint8_t> image;
  good.Serialize(&image);

  struct Case {
    int offset;
    uint8_t value;
  };
  // magic, identification, version 10001
  for (const Case c : {Case{0, 'Z'}, Case{10, 'X'}, Case{260, 0x11}}) {
    std::vector<uint8_t> bad = image;
    bad[size_t(c.offset)] = c.value;
    CZVResultFile file;
    file.AddResult("mine", 2, 22, 0);
    EXPECT_EQ(file.LoadFromMemory(bad.data(), bad.size()), -1) << c.offset;
    EXPECT_EQ(file.FindRecord("mine"), 0);
    EXPECT_EQ(file.FindRecord("kept"), -1);
  }
  std::vector<uint8_t> negative = image;
  StoreLE32(negative.data() + 264, uint32_t(-1));
  CZVResultFile file;
  EXPECT_EQ(file.LoadFromMemory(negative.data(), negative.size()), -1);
  EXPECT_EQ(file.LoadFromMemory(image.data(), 100), -1);
}

TEST(ResultFileTest, ACountPastTheEndReadsTheCompleteRecordsOnly) {
  CZVResultFile good;
  good.AddResult("one", 1, 11, 0);
  good.AddResult("two", 1, 12, 0);
  std::vector<uint8_t> image;
  good.Serialize(&image);
  StoreLE32(image.data() + 264, 1000);
  image.resize(image.size() - 10);  // the second record cut short
  CZVResultFile file;
  ASSERT_EQ(file.LoadFromMemory(image.data(), image.size()), 0);
  EXPECT_EQ(file.GetCount(), 1);
  EXPECT_EQ(file.FindRecord("one"), 0);
}

TEST(ResultFileTest, AnUnreadableFileIsMovedAsideBeforeTheFirstSave) {
  ScratchFolder dir;
  const std::string path = dir.Path("result.zvr");
  dir.Write("result.zvr", "not a results file at all");
  CZVResultFile file;
  EXPECT_EQ(file.Load(path), -1);
  EXPECT_EQ(file.GetPath(), path);
  EXPECT_TRUE(file.IsMoveAsidePending());
  file.AddResult("map", 1, 11, 0);
  ASSERT_EQ(file.Save(), 0);
  std::string kept, written;
  ASSERT_EQ(ReadWholeFile(path + ".bad", kept), 0);
  EXPECT_EQ(kept, "not a results file at all");
  ASSERT_EQ(ReadWholeFile(path, written), 0);
  EXPECT_EQ(written.size(), 268u + 144);
  EXPECT_FALSE(file.IsMoveAsidePending());
}

TEST(ResultFileTest, AMissingFileIsCreatedByTheFirstSave) {
  ScratchFolder dir;
  CZVResultFile file;
  EXPECT_EQ(file.Load(dir.Path("result.zvr")), -1);
  EXPECT_FALSE(file.IsMoveAsidePending());
  EXPECT_EQ(file.Save(), 0);
  CZVResultFile none;
  EXPECT_EQ(none.Save(), -1);  // no path
}

TEST(ResultFileTest, AFailedSaveKeepsTheOldFile) {
  ScratchFolder dir;
  const std::string path = dir.Path("result.zvr");
  CZVResultFile file;
  file.SetPath(path);
  file.AddResult("map", 1, 11, 0);
  ASSERT_EQ(file.Save(), 0);
  // The temporary file cannot be created where a folder of its name stands.
  std::filesystem::create_directory(path + ".tmp");
  file.AddResult("other", 2, 12, 0);
  EXPECT_EQ(file.Save(), -1);
  CZVResultFile copy;
  ASSERT_EQ(copy.Load(path), 0);
  EXPECT_EQ(copy.GetCount(), 1);
}

TEST(ResultFileTest, ADamagedFileKeepsItsReadableRecordsAndIsKeptAsBad) {
  CZVResultFile good;
  good.AddResult("one", 1, 11, 0);
  good.AddResult("two", 2, 47, 12);
  good.AddResult("three", 1, 93, 5);
  std::vector<uint8_t> image;
  good.Serialize(&image);
  auto field = [](std::vector<uint8_t>* b, int record, int offset) { return b->data() + 268 + 144 * record + offset; };
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>*)> damage;
    std::vector<const char*> kept;
  };
  const Case cases[] = {
      {"cut inside the last record", [](std::vector<uint8_t>* b) { b->resize(b->size() - 10); }, {"one", "two"}},
      {"a count past the end", [](std::vector<uint8_t>* b) { StoreLE32(b->data() + 264, 4); }, {"one", "two", "three"}},
      {"bytes past the count", [](std::vector<uint8_t>* b) { StoreLE32(b->data() + 264, 2); }, {"one", "two"}},
      {"result 7", [&](std::vector<uint8_t>* b) { StoreLE32(field(b, 1, 132), 7); }, {"one", "three"}},
      {"result -1", [&](std::vector<uint8_t>* b) { StoreLE32(field(b, 0, 132), uint32_t(-1)); }, {"two", "three"}},
      {"weekday 0", [&](std::vector<uint8_t>* b) { StoreLE32(field(b, 2, 136), 90); }, {"one", "two"}},
      {"date before week 1", [&](std::vector<uint8_t>* b) { StoreLE32(field(b, 2, 136), 7); }, {"one", "two"}},
      {"date past the last day",
       [&](std::vector<uint8_t>* b) { StoreLE32(field(b, 2, 136), uint32_t(WeekDateCode(kMaxDay) + 10)); },
       {"one", "two"}},
      {"negative casualties",
       [&](std::vector<uint8_t>* b) { StoreLE32(field(b, 1, 140), uint32_t(INT32_MIN)); },
       {"one", "three"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = image;
    c.damage(&bad);

    ScratchFolder dir;
    const std::string path = dir.Path("result.zvr");
    dir.Write("result.zvr", std::string(bad.begin(), bad.end()));
    CZVResultFile file;
    ASSERT_EQ(file.Load(path), 0);
    EXPECT_EQ(file.GetCount(), int(c.kept.size()));
    for (const char* title : c.kept) EXPECT_GE(file.FindRecord(title), 0) << title;
    EXPECT_TRUE(file.IsMoveAsidePending());

    file.AddResult("new", 1, 11, 0);
    ASSERT_EQ(file.Save(), 0);
    std::string kept;
    ASSERT_EQ(ReadWholeFile(path + ".bad", kept), 0);
    EXPECT_EQ(kept, std::string(bad.begin(), bad.end())) << "the file as it was";
    CZVResultFile again;
    ASSERT_EQ(again.Load(path), 0);
    EXPECT_EQ(again.GetCount(), int(c.kept.size()) + 1);
    EXPECT_FALSE(again.IsMoveAsidePending());
  }
}

// Whatever the game did not read as written is kept, never written over: a folder (or a
// file the system will not read) where the file should be, a record whose title runs to the
// end of its field (read cut), and one kept aside before, which a later one goes beside.
TEST(ResultFileTest, AFileNotReadAsWrittenIsNeverWrittenOver) {
  CZVResultFile good;
  good.AddResult("one", 1, 11, 0);
  good.AddResult("two", 2, 47, 12);
  std::vector<uint8_t> image;
  good.Serialize(&image);
  std::vector<uint8_t> longTitle = image;
  std::memset(longTitle.data() + 268, 'x', 128);
  const std::string longTitleFile(longTitle.begin(), longTitle.end());

  ScratchFolder dir;
  const std::string path = dir.Path("result.zvr");
  std::filesystem::create_directory(path);
  dir.Write("result.zvr/inside", "kept");
  CZVResultFile file;
  EXPECT_EQ(file.Load(path), -1);
  EXPECT_TRUE(file.IsMoveAsidePending());
  EXPECT_NE(file.GetProblem().find("読み込めません"), std::string::npos) << file.GetProblem();
  file.AddResult("map", 1, 11, 0);
  ASSERT_EQ(file.Save(), 0);
  EXPECT_EQ(dir.Read("result.zvr.bad/inside"), "kept");
  CZVResultFile written;
  ASSERT_EQ(written.Load(path), 0);
  EXPECT_EQ(written.GetCount(), 1);

  dir.Write("result.zvr", longTitleFile);
  CZVResultFile cut;
  ASSERT_EQ(cut.Load(path), 0);
  EXPECT_EQ(cut.GetCount(), 2);
  EXPECT_EQ(cut.FindRecord(std::string(127, 'x').c_str()), 0);
  EXPECT_TRUE(cut.IsMoveAsidePending());
  EXPECT_NE(cut.GetProblem().find("1 件"), std::string::npos) << cut.GetProblem();
  ASSERT_EQ(cut.Save(), 0);
  // The earlier one stays where it was; this one goes beside it.
  EXPECT_EQ(dir.Read("result.zvr.bad/inside"), "kept");
  EXPECT_EQ(dir.Read("result.zvr.bad2"), longTitleFile);
  EXPECT_NE(dir.Read("result.zvr"), longTitleFile);
}

// A file of no bytes is none the game wrote (its own always has a header): refused, and
// kept aside by the save, which tells where it went.
TEST(ResultFileTest, AFileOfNoBytesIsKeptAsideWhereTheSaveTells) {
  ScratchFolder dir;
  const std::string path = dir.Path("result.zvr");
  dir.Write("result.zvr", "");
  CZVResultFile file;
  EXPECT_EQ(file.Load(path), -1);
  EXPECT_TRUE(file.WasFileEmpty());
  EXPECT_TRUE(file.IsMoveAsidePending());
  EXPECT_NE(file.GetProblem().find("0 バイト"), std::string::npos) << file.GetProblem();
  EXPECT_EQ(file.GetKeptAs(), "");
  ASSERT_EQ(file.Save(), 0);
  EXPECT_EQ(file.GetKeptAs(), path + ".bad");
  EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
  EXPECT_EQ(std::filesystem::file_size(path + ".bad"), 0u);
  CZVResultFile written;
  ASSERT_EQ(written.Load(path), 0);
  EXPECT_FALSE(written.WasFileEmpty());
  EXPECT_EQ(written.GetProblem(), "");
}

TEST(ResultFileTest, ASoundFileIsNotMovedAside) {
  ScratchFolder dir;
  CZVResultFile file;
  file.SetPath(dir.Path("result.zvr"));
  file.AddResult("map", 2, WeekDateCode(kMaxDay), 100000000);
  ASSERT_EQ(file.Save(), 0);
  CZVResultFile copy;
  ASSERT_EQ(copy.Load(dir.Path("result.zvr")), 0);
  EXPECT_EQ(copy.GetCount(), 1);
  EXPECT_FALSE(copy.IsMoveAsidePending());
  ASSERT_EQ(copy.Save(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("result.zvr.bad")));
}

}  // namespace
