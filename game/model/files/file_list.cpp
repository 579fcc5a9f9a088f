#include "game/model/files/file_list.h"

#include "game/model/base/os_seam.h"
#include "game/model/base/string_utils.h"

int CZVFileList::Scan(const std::string& pattern, bool relative) {
  Clear();
  std::string full = pattern;
  if (relative && MakeExePath(full) != 0) return -1;
  GetFolderPart(m_folder, full);
  if (OsFindFiles(full, m_names) != 0) {
    Clear();
    return -1;
  }
  return 0;
}

void CZVFileList::Clear() {
  m_names.clear();
  m_folder.clear();
}

int CZVFileList::GetPath(int index, std::string& out) const {
  if (index < 0 || index >= GetCount()) return -1;
  out = m_folder + m_names[static_cast<size_t>(index)];
  return 0;
}

int CZVFileList::GetName(int index, std::string& out) const {
  if (index < 0 || index >= GetCount()) return -1;
  out = m_names[static_cast<size_t>(index)];
  return 0;
}
