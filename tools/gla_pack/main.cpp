// gla_pack: packs a folder into a GLA archive.
//
//   gla_pack [-v VERSION] [-p] [-k KEY] [-c CODEPAGE] FOLDER ARCHIVE
//
// -v  archive version 0-5 (default 5)   -p  LZ-pack every file (versions 2-5)
// -k  key string (default: the library's built-in key)   -c  code page (default 932)
// The archive is written to a temporary file next to ARCHIVE and moved into place when
// complete. Exit status: 0 done; 1 the archive could not be made (a folder or file that
// cannot be read, a name the archive cannot hold, packing asked of version 0 or 1) or
// written; 2 bad arguments.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/files/gla_format.h"
#include "tools/gla_pack/gla_folder.h"
#include "tools/gla_writer/gla_writer.h"

namespace {

int Usage(const std::string& reason) {
  std::fprintf(stderr, "gla_pack: %s\n", reason.c_str());
  std::fprintf(stderr, "usage: gla_pack [-v VERSION] [-p] [-k KEY] [-c CODEPAGE] FOLDER ARCHIVE\n");
  return 2;
}

// The whole of text as a decimal number in [low, high]; atoi would take "x" for 0 and
// "5x" for 5, and a value that swallowed the next option ("-v -p") would pass unnoticed.
bool ParseNumber(const char* text, unsigned long low, unsigned long high, unsigned long* value) {
  if (*text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long parsed = std::strtoul(text, &end, 10);
  if (errno != 0 || *end != 0 || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  GlaWriteOptions options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-p") {
      options.pack = true;
    } else if (arg == "-v" || arg == "-k" || arg == "-c") {
      if (i + 1 >= argc) return Usage(arg + " needs a value");
      const char* value = argv[++i];
      unsigned long number = 0;
      if (arg == "-v") {
        if (!ParseNumber(value, 0, kGlaMaxVersion, &number)) {
          return Usage("the version must be a number from 0 to 5, not '" + std::string(value) + "'");
        }
        options.version = static_cast<int>(number);
      } else if (arg == "-k") {
        options.keyString = value;
      } else {
        if (!ParseNumber(value, 0, 0xFFFFFFFFul, &number)) {
          return Usage("the code page must be a number, not '" + std::string(value) + "'");
        }
        options.codePage = static_cast<uint32_t>(number);
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return Usage("give one FOLDER and one ARCHIVE");

  std::vector<GlaSourceEntry> entries;
  std::vector<uint8_t> archive;
  std::string error;
  if (!CollectFolder(positional[0], &entries, &error) || !BuildGlaArchive(entries, options, &archive, &error)) {
    std::fprintf(stderr, "gla_pack: %s\n", error.c_str());
    return 1;
  }
  const std::string temporary = positional[1] + ".tmp";
  FILE* out = std::fopen(temporary.c_str(), "wb");
  const bool written = out != nullptr && std::fwrite(archive.data(), 1, archive.size(), out) == archive.size();
  const bool closed = out != nullptr && std::fclose(out) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), positional[1].c_str()) != 0) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "gla_pack: cannot write %s\n", positional[1].c_str());
    return 1;
  }
  return 0;
}
