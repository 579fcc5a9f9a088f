#include "tools/gla_pack/gla_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Seconds since 1970 as a FILETIME (100 ns units since 1601).
uint64_t ToFileTime(time_t seconds) { return (static_cast<uint64_t>(seconds) + 11644473600ULL) * 10000000ULL; }

bool Walk(const std::string& disk, const std::string& inner, std::vector<GlaSourceEntry>* entries, std::string* error) {
  DIR* dir = opendir(disk.c_str());
  if (dir == nullptr) {
    *error = "cannot list " + disk + ": " + std::strerror(errno);
    return false;
  }
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = disk + "/" + name;
    const std::string innerPath = inner.empty() ? name : inner + "\\" + name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      *error = "cannot read " + path + ": " + std::strerror(errno);
      return false;
    }
    GlaSourceEntry entry;
    entry.path = innerPath;
    entry.creationTime = ToFileTime(st.st_mtime);
    entry.writeTime = ToFileTime(st.st_mtime);
    if (S_ISDIR(st.st_mode)) {
      entry.folder = true;
      entries->push_back(entry);
      if (!Walk(path, innerPath, entries, error)) return false;
      continue;
    }
    if (!S_ISREG(st.st_mode)) {
      // Opening a pipe or a device would wait for a writer or read without end.
      *error = "not a file or folder: " + path;
      return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      *error = "cannot read " + path + ": " + std::strerror(errno);
      return false;
    }
    entry.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
      *error = "cannot read " + path;
      return false;
    }
    entries->push_back(std::move(entry));
  }
  return true;
}

}  // namespace

bool CollectFolder(const std::string& folder, std::vector<GlaSourceEntry>* entries, std::string* error) {
  return Walk(folder, "", entries, error);
}
