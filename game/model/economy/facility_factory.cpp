#include "game/model/economy/facility_factory.h"

#include "game/model/economy/primary_sector_facility.h"
#include "game/model/economy/secondary_sector_facility.h"
#include "game/model/economy/tertiary_sector_facility.h"
#include "game/model/economy/warehouse.h"
#include "game/model/tables/type_ids.h"

std::unique_ptr<CZVFacility> CreateFacility(const CZVFacilityType* type) {
  if (!type) return nullptr;
  const int flags = type->flags;
  if (flags & (kFacilityFlagTerrainProduct | kFacilityFlagPrimary))
    return CreateFacilityOfSector(CZVFacility::kPrimary);
  if (flags & kFacilityFlagSecondary) return CreateFacilityOfSector(CZVFacility::kSecondary);
  if (flags & (kFacilityFlagMarketA | kFacilityFlagMarketB)) return CreateFacilityOfSector(CZVFacility::kTertiary);
  if (flags & kFacilityFlagWarehouse) return CreateFacilityOfSector(CZVFacility::kWarehouse);
  return nullptr;
}

std::unique_ptr<CZVFacility> CreateFacilityOfSector(int sector) {
  switch (sector) {
    case CZVFacility::kPrimary:
      return std::make_unique<CZVPrimarySectorFacility>();
    case CZVFacility::kSecondary:
      return std::make_unique<CZVSecondarySectorFacility>();
    case CZVFacility::kTertiary:
      return std::make_unique<CZVTertiarySectorFacility>();
    case CZVFacility::kWarehouse:
      return std::make_unique<CZVWarehouse>();
    default:
      return nullptr;
  }
}
