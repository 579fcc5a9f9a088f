// gla_pack: packs a folder into a GLA archive.
//
//   gla_pack [-v VERSION] [-p] [-k KEY] [-c CODEPAGE] FOLDER ARCHIVE
//
// -v  archive version 0-5 (default 5)   -p  LZ-pack every file (versions 2-5)
// -k  key string (default: the library's built-in key)   -c  code page (default 932)
// The archive is written to a temporary file next to ARCHIVE and moved into place when
// complete.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/gla_pack/gla_folder.h"
#include "tools/gla_pack/gla_writer.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: gla_pack [-v VERSION] [-p] [-k KEY] [-c CODEPAGE] FOLDER ARCHIVE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  GlaWriteOptions options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-p") {
      options.pack = true;
    } else if ((arg == "-v" || arg == "-k" || arg == "-c") && i + 1 < argc) {
      const char* value = argv[++i];
      if (arg == "-v") options.version = std::atoi(value);
      if (arg == "-k") options.keyString = value;
      if (arg == "-c") options.codePage = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return Usage();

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
