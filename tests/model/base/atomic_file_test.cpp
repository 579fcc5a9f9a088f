#include "game/model/base/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/model/scratch_folder.h"

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOne) {
  ScratchFolder folder;
  const std::string path = folder.Path("result.zvr");
  ASSERT_EQ(WriteFileAtomically(path, std::string("first\0bytes", 11)), 0);
  EXPECT_EQ(folder.Read("result.zvr"), std::string("first\0bytes", 11));
  ASSERT_EQ(WriteFileAtomically(path, "second"), 0);
  EXPECT_EQ(folder.Read("result.zvr"), "second");
  ASSERT_EQ(WriteFileAtomically(path, ""), 0);
  EXPECT_EQ(folder.Read("result.zvr"), "");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  std::string bytes;
  ASSERT_EQ(WriteFileAtomically(path, "again"), 0);
  ASSERT_EQ(ReadWholeFile(path, bytes), 0);
  EXPECT_EQ(bytes, "again");
}

TEST(AtomicFile, AFailureLeavesTheOldFileIntact) {
  ScratchFolder folder;
  const std::string path = folder.Path("save.zvs");
  ASSERT_EQ(WriteFileAtomically(path, "old contents"), 0);
  std::filesystem::create_directory(path + ".tmp");
  EXPECT_EQ(WriteFileAtomically(path, "new contents"), -1);
  EXPECT_EQ(folder.Read("save.zvs"), "old contents");
}

TEST(AtomicFile, AMissingFolderFailsWithoutCreatingAnything) {
  ScratchFolder folder;
  EXPECT_EQ(WriteFileAtomically(folder.Path("nofolder/x.ini"), "x"), -1);
  EXPECT_FALSE(std::filesystem::exists(folder.Path("nofolder")));
  std::string bytes = "kept";
  EXPECT_EQ(ReadWholeFile(folder.Path("nofolder/x.ini"), bytes), -1);
  EXPECT_EQ(bytes, "kept");
}

// A write killed half-way leaves its temporary file; the next write of the same file
// takes it over, so no stray copy stays beside the file.
TEST(AtomicFile, TheNextWriteTakesOverATemporaryFileLeftByAKilledWrite) {
  ScratchFolder folder;
  const std::string path = folder.Path("save.zvs");
  ASSERT_EQ(WriteFileAtomically(path, "old contents"), 0);
  folder.Write("save.zvs.tmp", std::string(100000, 'h'));  // half of a larger write
  ASSERT_EQ(WriteFileAtomically(path, "new contents"), 0);
  EXPECT_EQ(folder.Read("save.zvs"), "new contents");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}
