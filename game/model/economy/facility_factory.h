// Picks the facility class from the flags of a facility type.
#pragma once

#include <memory>

#include "game/model/economy/facility.h"

// The first set bit in the order 0x10 primary, 0x08 primary, 0x20 secondary, 0x40
// market, 0x80 market, 0x100 warehouse decides; null for a type with none of them (or no
// type). The facility comes back empty: Init or LoadFromNode must follow.
std::unique_ptr<CZVFacility> CreateFacility(const CZVFacilityType* type);

// An empty facility of a sector number (0-3) as a save names it; null for any other.
std::unique_ptr<CZVFacility> CreateFacilityOfSector(int sector);
