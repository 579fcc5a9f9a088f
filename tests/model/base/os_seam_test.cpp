#include "game/model/base/os_seam.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/model/scratch_folder.h"

TEST(OsSeam, ProgramFolderEndsWithASeparatorAndHoldsTheProgram) {
  std::string folder;
  ASSERT_EQ(OsGetProgramFolder(folder), 0);
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(folder.back() == '/' || folder.back() == '\\') << folder;
  // The running test program is in it, under the name it was started by (without the
  // ".exe" that Windows may leave off).
  std::string self = testing::internal::GetArgvs().front();
  self = self.substr(self.find_last_of("/\\") + 1);
  if (self.size() > 4 && self.compare(self.size() - 4, 4, ".exe") == 0) self.resize(self.size() - 4);
  std::vector<OsFileEntry> entries;
  ASSERT_EQ(OsFindFiles(folder + "*" + self + "*", entries), 0) << folder;
  EXPECT_FALSE(entries.empty()) << folder << " holds no " << self;
}

// The game's folder names are Shift-JIS narrow text, made and listed through the system's
// narrow calls; a listing marks each folder, files with Japanese names are no folders.
TEST(OsSeam, ListingsMarkTheFoldersAmongTheEntries) {
  ScratchFolder folder;
  folder.Write("file.zvs", "1");
  folder.Write("README", "2");
  const std::string root = folder.Folder();
  // 表's second byte is "\"'s code.
  const char* const folders[] = {"older saves", "folder.zvs", "サブフォルダ", "表"};
  for (const char* name : folders) ASSERT_EQ(OsMakeFolder(root + name), 0) << name;
  std::FILE* japanese = std::fopen((root + "セーブ.zvs").c_str(), "wb");
  ASSERT_NE(japanese, nullptr);
  std::fclose(japanese);

  std::vector<OsFileEntry> entries;
  ASSERT_EQ(OsFindFiles(root + "*.*", entries), 0);
  std::map<std::string, bool> found;
  for (const OsFileEntry& entry : entries) EXPECT_TRUE(found.emplace(entry.name, entry.folder).second) << entry.name;
  const std::map<std::string, bool> expected = {
      {".", true},          {"..", true},           {"file.zvs", false}, {"README", false},     {"older saves", true},
      {"folder.zvs", true}, {"サブフォルダ", true}, {"表", true},        {"セーブ.zvs", false},
  };
  EXPECT_EQ(found, expected);
}

TEST(OsSeam, MakeFolderLeavesAFolderOrFails) {
  ScratchFolder folder;
  folder.Write("taken", "a file");
  folder.Write("kept/inner", "1");
  const std::string root = folder.Folder();
  struct Case {
    std::string path;
    int result;
  };
  const Case cases[] = {
      {root + "sav", 0},           // made
      {root + "sav", 0},           // there already
      {root + "ゲーム/", 0},       // a trailing separator, as the save folder has
      {root + "表/", 0},           // a trail byte of "\"'s code before the separator
      {root + "kept", 0},          // a folder that holds a file
      {root + "taken", -1},        // a file of that name
      {root + "missing/sav", -1},  // no parent
  };
  for (const Case& c : cases) EXPECT_EQ(OsMakeFolder(c.path), c.result) << c.path;
  for (const char* name : {"sav", "ゲーム", "表", "kept"}) {
    std::vector<OsFileEntry> entries;
    ASSERT_EQ(OsFindFiles(root + name, entries), 0) << name;
    ASSERT_EQ(entries.size(), 1u) << name;
    EXPECT_EQ(entries[0].name, name);
    EXPECT_TRUE(entries[0].folder) << name;
  }
  EXPECT_EQ(folder.Read("taken"), "a file");
  EXPECT_EQ(folder.Read("kept/inner"), "1");
  std::vector<OsFileEntry> entries;
  EXPECT_EQ(OsFindFiles(root + "missing", entries), -1);
}

TEST(OsSeam, LocalDateIsPlausible) {
  int year = 0, month = 0, day = 0;
  ASSERT_EQ(OsGetLocalDate(year, month, day), 0);
  EXPECT_GE(year, 2020);
  EXPECT_GE(month, 1);
  EXPECT_LE(month, 12);
  EXPECT_GE(day, 1);
  EXPECT_LE(day, 31);
}

TEST(OsSeam, MillisecondClockAdvances) {
  int64_t before = OsGetMilliseconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  int64_t after = OsGetMilliseconds();
  EXPECT_GE(after - before, 20);
  EXPECT_LT(after - before, 5000);
}

TEST(OsSeam, ReplaceFileMovesOverAnExistingFile) {
  ScratchFolder folder;
  folder.Write("a", "new");
  folder.Write("b", "old");
  ASSERT_EQ(OsReplaceFile(folder.Path("a"), folder.Path("b")), 0);
  EXPECT_EQ(folder.Read("b"), "new");
  EXPECT_EQ(OsReplaceFile(folder.Path("a"), folder.Path("b")), -1);
  EXPECT_EQ(folder.Read("b"), "new");
}

// A file kept aside goes to a name nothing has: the move never replaces what has the name
// (a file or a folder), and says so; a folder moves as a file does.
TEST(OsSeam, MoveWithoutReplacingNeverReplaces) {
  ScratchFolder folder;
  folder.Write("config.ini", "mine");
  folder.Write("taken", "theirs");
  folder.Write("taken folder/inner", "1");
  folder.Write("folder/inner", "2");
  const struct {
    const char* from;
    const char* to;
    int result;
  } cases[] = {
      {"config.ini", "taken", kOsNameTaken},     {"config.ini", "taken folder", kOsNameTaken},
      {"config.ini", "missing folder/kept", -1}, {"missing", "free", -1},
      {"config.ini", "config.ini.bad", 0},       {"folder", "folder.bad", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OsMoveWithoutReplacing(folder.Path(c.from), folder.Path(c.to)), c.result) << c.from << " " << c.to;
  EXPECT_EQ(folder.Read("taken"), "theirs");
  EXPECT_EQ(folder.Read("taken folder/inner"), "1");
  EXPECT_EQ(folder.Read("config.ini.bad"), "mine");
  EXPECT_FALSE(OsPathExists(folder.Path("config.ini")));
  EXPECT_EQ(folder.Read("folder.bad/inner"), "2");
  EXPECT_FALSE(OsPathExists(folder.Path("folder")));
}
