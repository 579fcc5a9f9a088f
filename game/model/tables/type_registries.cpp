#include "game/model/tables/type_registries.h"

#include "game/model/tables/building_type.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/pict_graph.h"
#include "game/model/tables/transport_type.h"

bool LoadTypeRegistries() {
  CZVLandType::LoadAll();
  CZVTransportType::LoadAll();
  CZVBuildingType::LoadAll();
  CZVPictGraph::LoadAll();
  const bool goodsLoaded = CZVGoodsType::LoadAll() == 0;
  const bool facilityTypesLoaded = CZVFacilityType::LoadAll() == 0;
  return goodsLoaded && facilityTypesLoaded;
}
