// Writes the stress map (stress_map.h) as a map file the program lists first in its
// new-game dialog, so that the real program can play a game on it:
//   ui_stress_map_writer <program folder> <map file>
// The data set of the program folder gives the generator its tables; the file is written
// whole to a temporary name and moved into place.
#include <cstdio>
#include <string>
#include <vector>

#include "game/model/base/atomic_file.h"
#include "game/model/tables/data_check.h"
#include "tests/ui/stress_map.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ui_stress_map_writer <program folder> <map file>\n");
    return 2;
  }
  // The check loads the data set's tables and registries; its remarks on parts a map
  // does not need are not this program's business.
  std::vector<std::string> problems;
  CheckDataSet(argv[1], problems);
  CZVMapFile map;
  if (!ui_test::MakeStressMap(&map)) {
    std::fprintf(stderr, "ui_stress_map_writer: the generator refused the stress map\n");
    for (const std::string& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
    return 1;
  }
  map.SetTitle("広大な大陸 240x240");
  map.SetListPosition(0);
  std::vector<uint8_t> bytes;
  if (map.Serialize(&bytes) != 0) {
    std::fprintf(stderr, "ui_stress_map_writer: the stress map does not hold together\n");
    return 1;
  }
  if (WriteFileAtomically(argv[2], bytes.data(), bytes.size()) != 0) {
    std::fprintf(stderr, "ui_stress_map_writer: %s could not be written\n", argv[2]);
    return 1;
  }
  return 0;
}
