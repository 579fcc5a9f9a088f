#include "game/model/base/keep_aside.h"

#include "game/model/base/model_messages.h"
#include "game/model/base/os_seam.h"

namespace {

std::string AsideName(const std::string& path, int number) {
  return path + ".bad" + (number == 1 ? std::string() : std::to_string(number));
}

}  // namespace

std::string FreeAsideName(const std::string& path) {
  for (int number = 1; number <= kMaxAsideNames; ++number) {
    const std::string name = AsideName(path, number);
    if (!OsPathExists(name)) return name;
  }
  return std::string();
}

int KeepFileAside(const std::string& path, std::string* keptAs) {
  keptAs->clear();
  if (!OsPathExists(path)) return 0;
  for (int number = 1; number <= kMaxAsideNames; ++number) {
    const std::string name = AsideName(path, number);
    if (OsPathExists(name)) continue;
    // A name found free may be taken before the move (by another program, a second copy
    // of the game): the move never replaces, and the next name is tried.
    const int moved = OsMoveWithoutReplacing(path, name);
    if (moved == kOsNameTaken) continue;
    if (moved != 0) {
      ReportModelMessage("%s: %s に移せません", path.c_str(), name.c_str());
      return -1;
    }
    *keptAs = name;
    return 0;
  }
  ReportModelMessage("%s: 残しておく名前 (%s.bad から %s.bad%d) がすべて使われています", path.c_str(), path.c_str(),
                     path.c_str(), kMaxAsideNames);
  return -1;
}
