#include "game/model/files/file_list.h"

#include "game/model/base/string_utils.h"

int CZVFileList::Scan(const std::string& pattern, bool relative) {
  Clear();
  std::string full = pattern;
  if (relative && MakeExePath(full) != 0) return -1;
  GetFolderPart(m_folder, full);
  if (OsFindFiles(full, m_entries) != 0) {
    Clear();
    return -1;
  }
  return 0;
}

void CZVFileList::Clear() {
  m_entries.clear();
  m_folder.clear();
}

int CZVFileList::GetPath(int index, std::string& out) const {
  if (index < 0 || index >= GetCount()) return -1;
  out = m_folder + m_entries[static_cast<size_t>(index)].name;
  return 0;
}

int CZVFileList::GetName(int index, std::string& out) const {
  if (index < 0 || index >= GetCount()) return -1;
  out = m_entries[static_cast<size_t>(index)].name;
  return 0;
}

bool CZVFileList::IsFolder(int index) const {
  return index >= 0 && index < GetCount() && m_entries[static_cast<size_t>(index)].folder;
}
