// The stress map of the map view's measurements: 240 x 240 cells of generated terrain
// regions with water, six nations of colonies, a road on every eighth row and a canal on
// every twelfth column with their crossings, a farm on every seventh cell and pictograms
// over a tenth of the cells.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/files/map_file.h"
#include "game/model/game_model.h"
#include "game/model/tables/type_ids.h"
#include "game/ui/map/map_view.h"
#include "tools/mapgen/map_generator.h"

namespace ui_test {

const int kStressSize = 240;

// The map file with its roads and canals; false when the generator refuses.
inline bool MakeStressMap(CZVMapFile* map) {
  MapGenOptions options;
  options.seed = 240;
  options.width = options.height = kStressSize;
  options.nations = 6;
  options.towns = {3, 4};
  options.forts = true;
  std::string error;
  if (GenerateMap(options, map, &error) != 0) return false;
  for (int r = 0; r < kStressSize; ++r) {
    for (int c = 0; c < kStressSize; ++c) {
      int32_t& transport = map->TransportGrid()[size_t(c + r * kStressSize)];
      if (r % 8 == 4) transport = kRoadTransportId;
      if (c % 12 == 6) transport = kCanalTransportId;
    }
  }
  return true;
}

// The farms, on the game made from the stress map (before the view is rebuilt).
inline void AddStressFarms(CZVGameModel& model) {
  for (int i = 3; i < kStressSize * kStressSize; i += 7)
    if (model.GetTileMap().GetBuildingAt(i % kStressSize, i / kStressSize) == -1)
      model.GetTileMap().SetBuilding(kFarmFacilityTypeId, i % kStressSize, i / kStressSize);
}

// The pictograms, on the rebuilt view.
inline void AddStressOverlay(CZVMapView& view) {
  for (int i = 0; i < kStressSize * kStressSize; i += 10) view.SetOverlayCell(i % kStressSize, i / kStressSize, 1);
}

}  // namespace ui_test
