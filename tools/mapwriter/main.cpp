// zvmapwriter: writes a map file from its text description, and describes a map file.
//   zvmapwriter write <description.txt> <map.zvm>
//   zvmapwriter describe <map.zvm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/model/base/atomic_file.h"
#include "game/model/files/map_file.h"
#include "tools/mapwriter/map_text.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zvmapwriter write <description.txt> <map.zvm>\n"
               "       zvmapwriter describe <map.zvm>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "write" && argc == 4) {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot open\n", argv[2]);
      return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CZVMapFile map;
    std::string error;
    if (ParseMapDescription(text, &map, &error) != 0) {
      std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
      return 1;
    }
    std::vector<uint8_t> bytes;
    if (map.Serialize(&bytes) != 0) {
      std::fprintf(stderr, "%s: the map does not hold together (sizes, colony tiles or nation values)\n", argv[2]);
      return 1;
    }
    return WriteFileAtomically(argv[3], bytes.data(), bytes.size()) == 0 ? 0 : 1;
  }
  if (command == "describe" && argc == 3) {
    CZVMapFile map;
    if (map.Load(argv[2]) != 0) return 1;
    const std::string text = DescribeMap(map);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  return Usage();
}
