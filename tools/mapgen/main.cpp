// zvmapgen: writes a generated map file.
//   zvmapgen --data <data folder> --out <map.zvm> [--scenario <description.ini>] [--seed <n>]
//            [--size <w>x<h>] [--nations <n>] [--title <text>] [--position <n>] [--no-goals]
//            [--weeks <limit>,<target>] [--cash <goal>]
// A scenario description (tools/mapgen/scenarios) gives every value of a map of the
// default data set; options after it change single values.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/model/base/atomic_file.h"
#include "game/model/files/map_file.h"
#include "game/model/tables/data_check.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/transport_type.h"
#include "tools/mapgen/map_generator.h"
#include "tools/mapgen/scenario_description.h"

int main(int argc, char** argv) {
  MapGenOptions options;
  std::string data, out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--no-goals") {
      options.goals.clear();
      continue;
    }
    if (!v) {
      std::fprintf(stderr, "%s needs a value\n", a.c_str());
      return 2;
    }
    ++i;
    if (a == "--scenario") {
      std::string error;
      if (ReadScenarioDescription(v, &options, &error) != 0) {
        std::fprintf(stderr, "zvmapgen: %s\n", error.c_str());
        return 2;
      }
    } else if (a == "--data")
      data = v;
    else if (a == "--seed")
      options.seed = uint32_t(std::strtoul(v, nullptr, 10));
    else if (a == "--out")
      out = v;
    else if (a == "--size")
      std::sscanf(v, "%dx%d", &options.width, &options.height);
    else if (a == "--nations")
      options.nations = std::atoi(v);
    else if (a == "--title")
      options.title = v;
    else if (a == "--position")
      options.listPosition = std::atoi(v);
    else if (a == "--weeks")
      std::sscanf(v, "%d,%d", &options.limitWeek, &options.targetWeek);
    else if (a == "--cash")
      options.goals = {{100, std::atoi(v), 0, false}, {300, 0, 0, true}};
    else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (data.empty() || out.empty()) {
    std::fprintf(stderr, "usage: zvmapgen --data <data folder> --seed <n> --out <map.zvm> [options]\n");
    return 2;
  }
  // The data check loads the tables and registries of the data set; its remarks about
  // parts a map does not need are not the generator's business.
  std::vector<std::string> problems;
  CheckDataSet(data, problems);
  CZVMapFile map;
  std::string error;
  if (GenerateMap(options, &map, &error) != 0) {
    std::fprintf(stderr, "zvmapgen: %s\n", error.c_str());
    for (const std::string& p : problems) std::fprintf(stderr, "  %s\n", p.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes;
  if (map.Serialize(&bytes) != 0) {
    std::fprintf(stderr, "zvmapgen: the generated map does not hold together\n");
    return 1;
  }
  return WriteFileAtomically(out, bytes.data(), bytes.size()) == 0 ? 0 : 1;
}
