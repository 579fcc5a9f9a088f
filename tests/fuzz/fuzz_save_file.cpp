// The saved-game reader: any bytes are offered as a ".zvs" file image to a fresh game
// model over the default data set. An image it accepts must save back to the same bytes
// and hold the game's invariants (books that balance, stocks within capacity, a scenario
// that agrees with its evaluator), and the loaded game must keep running and keep them:
// days pass and the tools work on it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/model/base/day_counter.h"
#include "game/model/base/model_messages.h"
#include "game/model/base/string_utils.h"
#include "game/model/game_model.h"
#include "game/model/map/tile_path.h"
#include "game/model/model_checks.h"
#include "game/model/save_file.h"
#include "game/model/tables/settings.h"

namespace {

void Quiet(const char*) {}

void RequireInvariants(const CZVGameModel& model, const char* when) {
  const std::string problem = CheckModel(model);
  if (problem.empty()) return;
  std::fprintf(stderr, "invariant broken %s: %s\n", when, problem.c_str());
  std::abort();
}

// The data set of the source tree this target was built from.
std::string DataFolder() {
  if (const char* env = std::getenv("ZV_DATA_DIR")) return std::string(env) + "/";
  std::string file = __FILE__;
  const size_t cut = file.rfind("tests/fuzz/");
  return (cut == std::string::npos ? std::string("./") : file.substr(0, cut)) + "data/";
}

void LoadDataOnce() {
  static bool loaded = false;
  if (loaded) return;
  SetModelMessageHandler(Quiet);
  SetProgramFolderOverride(DataFolder());
  CZVSettings settings;
  settings.Load();
  CZVGameModel model;
  model.Initialize();
  loaded = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LoadDataOnce();
  *GetDayCounter() = 0;
  CZVGameModel model;
  model.Initialize();
  if (ReadSaveImageInto(data, size, model) != 0) {
    if (*GetDayCounter() != 0) std::abort();  // a refused load changes nothing
    return 0;
  }

  RequireInvariants(model, "after the load");
  std::vector<uint8_t> first, second;
  if (BuildSaveImage(model, 20260101, &first) != 0) return 0;
  CZVGameModel again;
  again.Initialize();
  if (ReadSaveImageInto(first.data(), first.size(), again) != 0) std::abort();
  if (BuildSaveImage(again, 20260101, &second) != 0 || first != second) std::abort();

  // The loaded game keeps working.
  model.UpdateInvasionDistances();
  for (int i = 0; i < 8; ++i) {
    model.AdvanceDay();
    RequireInvariants(model, "after a day");
  }
  const int w = model.GetTileMap().GetWidth(), h = model.GetTileMap().GetHeight();
  for (int i = 0; i < model.GetFacilityList().GetSlotCount() && i < 8; ++i) {
    for (int j = 0; j < model.GetFacilityList().GetSlotCount() && j < 8; ++j) {
      model.GetTransportCost(i, j, 101);
      model.SetLinkTransportCost(101, i, j);
    }
    model.SetFacilityProduct(402, i);
  }
  CZVTilePath path;
  for (int c = 0; c < w && c < 6; ++c) path.Add(c, h / 2);
  model.BuildRoadPath(path);
  model.RemoveTransportPath(path);
  model.BuildFacilityAt(w / 2, h / 2, 202);
  model.RemoveFacilityAt(w / 3, h / 3);
  model.BreakSeal(true);
  RequireInvariants(model, "after the tools");
  for (int i = 0; i < 3; ++i) {
    model.AdvanceDay();
    RequireInvariants(model, "after a day");
  }
  model.GetTotalAssets();
  return 0;
}
