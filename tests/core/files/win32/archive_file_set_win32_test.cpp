// The archive-aware file set over real folders: paths under a folder with a GLA archive
// are served from the archive, and only from it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/files/archive_cache.h"
#include "engine/core/files/full_path.h"
#include "engine/core/files/stream_functions.h"
#include "tests/core/core_test_support.h"
#include "tests/core/files/gla_test_archives.h"

namespace {

using gla_test::Bytes;
using gla_test::File;

std::string ReadWhole(FileValue file) {
  std::string text;
  char buffer[7];
  for (;;) {
    const size_t n = FileFnRead(buffer, 1, sizeof buffer, file);
    if (n == 0) break;
    text.append(buffer, n);
  }
  return text;
}

std::string ReadPath(const std::string& path) {
  const FileValue file = FileFnOpen(path.c_str(), 0, 1, 0);
  if (file == 0) return "<not opened>";
  const std::string text = ReadWhole(file);
  EXPECT_EQ(FileFnClose(file), 0);
  return text;
}

class ArchiveFileSetTest : public core_test::LogFixture {
 protected:
  void SetUp() override {
    core_test::LogFixture::SetUp();
    SetStreamFunctions(nullptr);
    char folder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, folder);
    startFolder_ = folder;
  }
  void TearDown() override {
    SetCurrentDirectoryA(startFolder_.c_str());
    // Cached archives keep their files open; close them so the folder can go.
    EnterArchiveLock();
    PurgeArchiveCache();
    LeaveArchiveLock();
    core_test::LogFixture::TearDown();
  }
  std::string startFolder_;
  // A member, so that it is removed after TearDown has closed the archives in it (a file
  // still open cannot be deleted, and the folder would stay behind).
  gla_test::ScratchFolder scratch_;
};

TEST_F(ArchiveFileSetTest, FolderWithAnArchiveIsServedFromIt) {
  const std::string root = scratch_.Path("root");
  gla_test::WriteFile(root + "\\DATA.GLA",
                      gla_test::Build({File("Img\\a.png", Bytes("archived a")), File("IMG\\B.PNG", Bytes("archived b")),
                                       File("deep\\er\\c.txt", gla_test::Text(50000, 5))},
                                      5, true));
  gla_test::WriteFile(root + "\\DATA\\IMG\\A.PNG", Bytes("plain a"));
  gla_test::WriteFile(root + "\\DATA\\IMG\\PLAIN.TXT", Bytes("plain only"));
  gla_test::WriteFile(root + "\\OTHER.TXT", Bytes("beside the archive"));

  EXPECT_EQ(ReadPath(root + "\\data\\img\\A.PNG"), "archived a");
  EXPECT_EQ(ReadPath(root + "\\DATA\\IMG\\PLAIN.TXT"), "<not opened>") << "not looked for outside the archive";
  EXPECT_EQ(ReadPath(root + "\\OTHER.TXT"), "beside the archive") << "no archive covers the root folder";

  ASSERT_EQ(FileFnSetDirectory(root.c_str()), 0);
  char current[kFullPathCapacity];
  ASSERT_EQ(FileFnGetDirectory(current, sizeof current), 0);
  EXPECT_EQ(lstrcmpiA(current, root.c_str()), 0);
  EXPECT_EQ(ReadPath("DATA\\IMG\\..\\IMG\\a.png"), "archived a") << "relative paths go through the full path";

  std::vector<std::string> names;
  FileFindData data;
  const std::string pattern = root + "\\DATA\\IMG\\*.PNG";
  const FindValue find = GetStreamFunctions()->findFirst(pattern.c_str(), &data);
  ASSERT_NE(find, kNoFind);
  do {
    names.push_back(data.name);
  } while (GetStreamFunctions()->findNext(find, &data) == 0);
  EXPECT_EQ(GetStreamFunctions()->findClose(find), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"a.png", "B.PNG"}));

  // An archive higher up would win a fresh top-down probe; the remembered archive
  // serves the next file under the same folder without one.
  gla_test::WriteFile(scratch_.Path("ROOT.GLA"),
                      gla_test::Build({File("DATA\\IMG\\B.PNG", Bytes("higher b"))}, 5, false));
  EXPECT_EQ(ReadPath(root + "\\DATA\\IMG\\B.PNG"), "archived b");
  const std::vector<uint8_t> deep = gla_test::Text(50000, 5);
  EXPECT_EQ(ReadPath(root + "\\DATA\\DEEP\\ER\\C.TXT"), std::string(deep.begin(), deep.end()));
  // A path outside that folder is probed again and now falls under ROOT.GLA.
  EXPECT_EQ(ReadPath(root + "\\OTHER.TXT"), "<not opened>");
  EXPECT_EQ(ReadPath(root + "\\DATA\\IMG\\B.PNG"), "higher b");
}

TEST_F(ArchiveFileSetTest, OpenLimitIsLoggedAndFreedByAClose) {
  // Packed files inside an archive are held in memory once unpacked, so this many can be
  // open without as many system file handles.
  gla_test::WriteFile(scratch_.Path("PACK.GLA"), gla_test::Build({File("ONE.TXT", Bytes("xxxxxxxxxx"))}, 5, true));
  const std::string path = scratch_.Path("PACK\\ONE.TXT");
  std::vector<FileValue> files;
  files.reserve(32768);
  for (int i = 0; i < 32768; ++i) {
    const FileValue file = FileFnOpen(path.c_str(), 0, 1, 0);
    if (file == 0) break;
    files.push_back(file);
  }
  ASSERT_EQ(files.size(), 32768u);
  EXPECT_EQ(files.back() & 0x0FFFFFFFu, 32767u);
  EXPECT_EQ(FileFnOpen(path.c_str(), 0, 1, 0), 0u);
  EXPECT_NE(LogText().find("同時に開けるファイルの数が限界を超えました"), std::string::npos);
  EXPECT_EQ(FileFnClose(files[1234]), 0);
  const FileValue again = FileFnOpen(path.c_str(), 0, 1, 0);
  EXPECT_EQ(again, files[1234]) << "the freed slot is taken again";
  files[1234] = again;
  for (FileValue file : files) FileFnClose(file);
}

}  // namespace
