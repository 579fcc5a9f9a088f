#include "engine/core/files/full_path.h"

#include "engine/core/base/log.h"
#include "engine/core/base/string_functions.h"
#include "engine/core/files/stream_functions.h"

namespace {

// Appends bytes to the output, keeping room for the terminator.
struct PathBuilder {
  char* out;
  size_t capacity;
  size_t length;
  bool overflow;

  void Append(const char* bytes, size_t n) {
    if (overflow || length + n + 1 > capacity) {
      overflow = true;
      return;
    }
    for (size_t i = 0; i < n; ++i) out[length + i] = bytes[i];
    length += n;
    out[length] = 0;
  }

  // Cuts the last component: back to the previous separator, or keeps a drive.
  void RemoveLastComponent(int charSet) {
    size_t cut = 0;
    size_t i = 0;
    while (i < length) {
      const unsigned char c = static_cast<unsigned char>(out[i]);
      if (IsDoubleByteLead(c, charSet) && i + 1 < length) {
        i += 2;
        continue;
      }
      if (c == '\\') cut = i;
      if (c == ':') cut = i + 1;
      ++i;
    }
    length = cut;
    out[length] = 0;
  }
};

}  // namespace

int ToFullPath(const char* path, char* out, size_t capacity, const char* currentFolder) {
  if (out == nullptr || capacity == 0) return -1;
  char folder[kFullPathCapacity];
  if (currentFolder == nullptr) {
    folder[0] = 0;
    FileFnGetDirectory(folder, sizeof folder);
    currentFolder = folder;
  }
  const int charSet = GetCharSet();
  PathBuilder b{out, capacity, 0, false};
  out[0] = 0;

  if (path == nullptr) {
    b.Append(currentFolder, static_cast<size_t>(StringLength(currentFolder)));
  } else {
    const char* p = path;
    if (IsPathSeparator(p[0]) && IsPathSeparator(p[1])) {
      b.Append("\\", 1);
      p += 2;
    } else if (IsPathSeparator(p[0])) {
      size_t n = 0;
      while (n < 2 && currentFolder[n] != 0) ++n;
      b.Append(currentFolder, n);
    } else if (p[0] != 0 && p[1] == ':') {
      b.Append(p, 2);
      p += IsPathSeparator(p[2]) ? 3 : 2;
    } else {
      size_t n = static_cast<size_t>(StringLength(currentFolder));
      if (n > 0 && IsPathSeparator(currentFolder[n - 1])) --n;
      b.Append(currentFolder, n);
    }

    while (*p != 0) {
      while (IsPathSeparator(*p)) ++p;
      const char* start = p;
      while (*p != 0 && !IsPathSeparator(*p)) {
        p += (IsDoubleByteLead(static_cast<unsigned char>(*p), charSet) && p[1] != 0) ? 2 : 1;
      }
      const size_t n = static_cast<size_t>(p - start);
      if (n == 0 || (n == 1 && start[0] == '.')) continue;
      if (n == 2 && start[0] == '.' && start[1] == '.') {
        b.RemoveLastComponent(charSet);
        continue;
      }
      b.Append("\\", 1);
      b.Append(start, n);
    }
  }
  if (b.overflow) {
    out[0] = 0;
    LogPrintf("パスが長すぎます: %.200s", path != nullptr ? path : currentFolder);
    return -1;
  }
  return 0;
}

int ConvertToFullPath(const char* path, char* out, size_t capacity, const char* currentFolder) {
  return ToFullPath(path, out, capacity, currentFolder);
}

int MakeUpperFullPath(const char* path, char* out, size_t capacity) {
  if (ToFullPath(path, out, capacity, nullptr) != 0) return -1;
  UpperCaseString(out);
  return 0;
}
