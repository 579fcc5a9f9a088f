#include "game/model/files/file_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/model/base/os_seam.h"
#include "game/model/base/string_utils.h"
#include "tests/model/scratch_folder.h"

namespace {

std::vector<std::string> SortedNames(const CZVFileList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string name;
    list.GetName(i, name);
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(FileList, ScansRelativeToTheProgramFolder) {
  ScratchFolder folder;
  folder.Write("maps/first.zvm", "1");
  folder.Write("maps/second.zvm", "2");
  folder.Write("maps/README", "3");
  SetProgramFolderOverride(folder.Folder());

  CZVFileList list;
  ASSERT_EQ(list.Scan("maps/*.*", true), 0);
  // Windows rules: "*.*" also matches names without a point, and the folder
  // entries are listed too.
  EXPECT_EQ(SortedNames(list), (std::vector<std::string>{".", "..", "README", "first.zvm", "second.zvm"}));
  std::string name, path;
  ASSERT_EQ(list.GetName(0, name), 0);
  ASSERT_EQ(list.GetPath(0, path), 0);
  EXPECT_EQ(path, folder.Folder() + "maps/" + name);

  ASSERT_EQ(list.Scan("maps/*.zvm", true), 0);
  EXPECT_EQ(SortedNames(list), (std::vector<std::string>{"first.zvm", "second.zvm"}));
  ASSERT_EQ(list.Scan("maps/FIRST.ZV?", true), 0);
  EXPECT_EQ(SortedNames(list), (std::vector<std::string>{"first.zvm"}));
  SetProgramFolderOverride("");
}

TEST(FileList, AnAbsolutePatternKeepsItsFolder) {
  ScratchFolder folder;
  folder.Write("sav/a.zvs", "1");
  CZVFileList list;
  ASSERT_EQ(list.Scan(folder.Path("sav/*.zvs"), false), 0);
  ASSERT_EQ(list.GetCount(), 1);
  std::string path;
  list.GetPath(0, path);
  EXPECT_EQ(path, folder.Path("sav/a.zvs"));
  EXPECT_EQ(ScratchFolder::ReadFile(path), "1");
}

TEST(FileList, NothingMatchingGivesMinusOneAndAnEmptyList) {
  ScratchFolder folder;
  folder.Write("sav/a.zvs", "1");
  CZVFileList list;
  ASSERT_EQ(list.Scan(folder.Path("sav/*.zvs"), false), 0);
  EXPECT_EQ(list.Scan(folder.Path("sav/*.none"), false), -1);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Scan(folder.Path("nofolder/*.*"), false), -1);
  EXPECT_EQ(list.GetCount(), 0);
}

// The dialogs pass over the folders by the listing's own mark, Japanese names included.
TEST(FileList, EachEntryKnowsWhetherItIsAFolder) {
  ScratchFolder folder;
  folder.Write("sav/a.zvs", "1");
  folder.Write("sav/old/b.zvs", "2");
  ASSERT_EQ(OsMakeFolder(folder.Path("sav/サブフォルダ")), 0);
  CZVFileList list;
  ASSERT_EQ(list.Scan(folder.Path("sav/*.*"), false), 0);
  std::map<std::string, bool> folders;
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string name;
    ASSERT_EQ(list.GetName(i, name), 0);
    folders[name] = list.IsFolder(i);
  }
  EXPECT_EQ(folders, (std::map<std::string, bool>{
                         {".", true}, {"..", true}, {"a.zvs", false}, {"old", true}, {"サブフォルダ", true}}));
  EXPECT_FALSE(list.IsFolder(-1));
  EXPECT_FALSE(list.IsFolder(list.GetCount()));
  list.Clear();
  EXPECT_FALSE(list.IsFolder(0));
}

TEST(FileList, PositionsOutsideTheListAreRefused) {
  ScratchFolder folder;
  folder.Write("sav/a.zvs", "1");
  CZVFileList list;
  ASSERT_EQ(list.Scan(folder.Path("sav/*.zvs"), false), 0);
  std::string out = "kept";
  EXPECT_EQ(list.GetName(1, out), -1);
  EXPECT_EQ(list.GetPath(-1, out), -1);
  EXPECT_EQ(out, "kept");
  list.Clear();
  EXPECT_EQ(list.GetName(0, out), -1);
}
