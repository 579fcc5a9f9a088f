// The committed help file holds the pages of src/ as they are now, the topic the tutorial
// opens among them, and (where the compiler is installed) compiling src/ again gives the
// same file but for the build time stamps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/helpfile/chm_directory.h"

namespace helpfile {
namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* const kPages[] = {"index.html", "concept_materials.html", "help.css", "toc.hhc"};

TEST(HelpFile, HoldsEveryPageOfTheSources) {
  const std::vector<uint8_t> chm = ReadFile(std::string(ZV_DATA_DIR) + "/zvhelp.chm");
  ChmDirectory dir;
  std::string error;
  ASSERT_TRUE(ReadChmDirectory(chm, &dir, &error)) << error;
  ASSERT_NE(dir.Find("/concept_materials.html"), nullptr) << "the tutorial's help topic is missing";
  for (const char* page : kPages) {
    const ChmEntry* entry = dir.Find(std::string("/") + page);
    ASSERT_NE(entry, nullptr) << page;
    // Pages are stored compressed; their stated length is that of the source, so a page
    // edited after the last build shows up here.
    EXPECT_EQ(entry->section, 1u) << page;
    EXPECT_EQ(entry->length, ReadFile(std::string(ZV_HELP_SRC) + "/" + page).size())
        << page << " changed since zvhelp.chm was built: run the update_help target";
  }
  ASSERT_NE(dir.Find("/#SYSTEM"), nullptr);
}

TEST(HelpFile, RejectsDamagedFiles) {
  const std::vector<uint8_t> chm = ReadFile(std::string(ZV_DATA_DIR) + "/zvhelp.chm");
  ASSERT_GT(chm.size(), 0x1000u);
  ChmDirectory dir;
  std::string error;
  std::vector<uint8_t> bad = chm;
  bad[0] = 'X';
  EXPECT_FALSE(ReadChmDirectory(bad, &dir, &error));
  bad = chm;
  bad[4] = 2;  // an older header layout
  EXPECT_FALSE(ReadChmDirectory(bad, &dir, &error));
  bad.assign(chm.begin(), chm.begin() + 0x200);  // cut inside the directory
  EXPECT_FALSE(ReadChmDirectory(bad, &dir, &error));
  EXPECT_FALSE(ReadChmDirectory({}, &dir, &error));
  // Every entry of the real file lies inside its section.
  ASSERT_TRUE(ReadChmDirectory(chm, &dir, &error)) << error;
  for (const ChmEntry& e : dir.entries) {
    if (e.section == 0) {
      EXPECT_LE(dir.contentOffset + e.offset + e.length, chm.size()) << e.name;
    }
  }
}

#ifdef ZV_CHMCMD
TEST(HelpFile, RebuildsIdenticallyFromItsSources) {
  namespace fs = std::filesystem;
  const fs::path work = fs::path(ZV_WORK_DIR) / "help_rebuild";
  fs::remove_all(work);
  fs::create_directories(work);
  for (const auto& f : fs::directory_iterator(ZV_HELP_SRC)) fs::copy(f.path(), work / f.path().filename());
  const std::string command = "cd '" + work.string() + "' && '" ZV_CHMCMD "' zvhelp.hhp > build.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "chmcmd failed, see " << (work / "build.log");
  const std::vector<uint8_t> fresh = ReadFile((work / "zvhelp.chm").string());
  const std::vector<uint8_t> committed = ReadFile(std::string(ZV_DATA_DIR) + "/zvhelp.chm");
  ASSERT_EQ(fresh.size(), committed.size()) << "run the update_help target";
  ChmDirectory dir;
  std::string error;
  ASSERT_TRUE(ReadChmDirectory(fresh, &dir, &error)) << error;
  std::vector<uint8_t> a = fresh, b = committed;
  const std::vector<uint64_t> stamps = ChmTimestampBytes(fresh, dir);
  EXPECT_GE(stamps.size(), 8u);
  for (uint64_t at : stamps) a[at] = b[at] = 0;
  EXPECT_TRUE(a == b) << "zvhelp.chm differs from a fresh build: run the update_help target";
}
#endif

}  // namespace
}  // namespace helpfile
