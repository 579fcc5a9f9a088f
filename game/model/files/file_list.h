#pragma once
// The files of a folder that match a pattern, for the save/load dialog and
// the new-game dialog.
#include <string>
#include <vector>

#include "game/model/base/os_seam.h"

class CZVFileList {
 public:
  // Lists every entry matching the pattern (folders and "." and ".."
  // included) in the order the system returns them; with relative set the
  // pattern is taken under the program's folder. 0, or -1 with an empty list
  // when nothing matches or the search fails.
  int Scan(const std::string& pattern, bool relative);
  void Clear();
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  // Folder of the pattern + file name / file name alone. 0, or -1 for an
  // index outside the list (out unchanged).
  int GetPath(int index, std::string& out) const;
  int GetName(int index, std::string& out) const;
  // Whether the entry is a folder ("." and ".." are), as the listing found it;
  // false for an index outside the list.
  bool IsFolder(int index) const;

 private:
  std::vector<OsFileEntry> m_entries;
  std::string m_folder;
};
