// Links in a POSIX listing: the folder mark follows a link as Windows does, so that a
// linked folder is passed over like any other and a link to a file is read as that file.
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/model/base/os_seam.h"
#include "tests/model/scratch_folder.h"

TEST(OsSeamLinks, ALinkIsMarkedByWhatItLeadsTo) {
  ScratchFolder folder;
  folder.Write("real/inner", "1");
  folder.Write("file", "2");
  struct Link {
    const char* name;
    std::string target;
  };
  const Link links[] = {
      {"to folder", folder.Path("real")},
      {"to file", folder.Path("file")},
      {"to nothing", folder.Path("missing")},
  };
  for (const Link& link : links) ASSERT_EQ(symlink(link.target.c_str(), folder.Path(link.name).c_str()), 0);
  std::vector<OsFileEntry> entries;
  ASSERT_EQ(OsFindFiles(folder.Path("*"), entries), 0);
  std::map<std::string, bool> found;
  for (const OsFileEntry& entry : entries) found[entry.name] = entry.folder;
  EXPECT_EQ(found, (std::map<std::string, bool>{{".", true},
                                                {"..", true},
                                                {"real", true},
                                                {"file", false},
                                                {"to folder", true},
                                                {"to file", false},
                                                {"to nothing", false}}));
}
