// A name taken between the look that found it free and the move: the file kept aside goes
// to the next free name, and what took the name stays as it is.
#include "game/model/base/keep_aside.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/model/base/posix/os_seam_posix_testing.h"
#include "tests/model/scratch_folder.h"

namespace {

// The names another program takes just before the moves to them, as many as are set.
std::vector<std::string> g_raced;
int g_races = 0;

void TakeName(const std::string& to) {
  if (int(g_raced.size()) >= g_races) return;
  g_raced.push_back(to);
  std::ofstream(to, std::ios::binary) << "theirs";
}

}  // namespace

TEST(KeepAsideRace, ANameTakenBeforeTheMoveIsPassedOverForTheNext) {
  const struct {
    int races;
    const char* keptAs;  // after the path; empty: not kept
  } cases[] = {
      {0, ".bad"},
      {1, ".bad2"},
      {3, ".bad4"},
      {kMaxAsideNames, ""},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    const std::string path = folder.Path("config.ini");
    folder.Write("config.ini", "mine");
    g_raced.clear();
    g_races = c.races;
    SetMoveRaceForTests(TakeName);
    std::string keptAs = "none";
    const int result = KeepFileAside(path, &keptAs);
    SetMoveRaceForTests(nullptr);
    EXPECT_EQ(result, *c.keptAs ? 0 : -1) << c.races;
    EXPECT_EQ(keptAs, *c.keptAs ? path + c.keptAs : "") << c.races;
    for (const std::string& raced : g_raced) EXPECT_EQ(ScratchFolder::ReadFile(raced), "theirs") << raced;
    EXPECT_EQ(folder.Read(*c.keptAs ? std::string("config.ini") + c.keptAs : "config.ini"), "mine") << c.races;
  }
}
