#include "game/model/base/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/model/base/model_messages.h"
#include "game/model/base/os_seam.h"

int WriteFileAtomically(const std::string& path, const void* data, size_t size) {
  // Same folder as the target, so that the final move never crosses volumes.
  const std::string temp = path + ".tmp";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    ReportModelMessage("%s: 一時ファイルを作成できません (%s)", path.c_str(), std::strerror(errno));
    return -1;
  }
  bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  ok = OsCommitFile(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    ReportModelMessage("%s: 書き込みに失敗しました", path.c_str());
    std::remove(temp.c_str());
    return -1;
  }
  if (OsReplaceFile(temp, path) != 0) {
    ReportModelMessage("%s: ファイルを置き換えられません", path.c_str());
    std::remove(temp.c_str());
    return -1;
  }
  return 0;
}

int WriteFileAtomically(const std::string& path, const std::string& bytes) {
  return WriteFileAtomically(path, bytes.data(), bytes.size());
}

int ReadWholeFile(const std::string& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return -1;
  std::string result;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) result.append(buffer, got);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return -1;
  bytes.swap(result);
  return 0;
}
