#include "game/model/base/os_seam.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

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
  std::vector<std::string> names;
  ASSERT_EQ(OsFindFiles(folder + "*" + self + "*", names), 0) << folder;
  EXPECT_FALSE(names.empty()) << folder << " holds no " << self;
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
