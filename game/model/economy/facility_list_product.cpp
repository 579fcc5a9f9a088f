// The facility list's product change, as the facility dialog makes it.
#include "game/model/economy/facility_list.h"

#include "game/model/economy/secondary_sector_facility.h"

int CZVFacilityList::ChangeProduct(int goodsId, int id) {
  CZVFacility* facility = GetAt(id);
  if (!facility) return -1;
  switch (facility->GetSector()) {
    case CZVFacility::kPrimary:
      DeleteLinksOfSupplier(id);
      break;
    case CZVFacility::kSecondary: {
      // Deleting one input's link empties the other input too when it is the same link.
      const auto* secondary = static_cast<const CZVSecondarySectorFacility*>(facility);
      for (int input = 0; input < CZVSecondarySectorFacility::kInputCount; ++input)
        if (const CZVTradeLink* link = secondary->GetInput(input).link) DeleteLink(link->id);
      DeleteLinksOfSupplier(id);
      break;
    }
    case CZVFacility::kWarehouse:
      DeleteLinksOfSupplier(id);
      DeleteLinksOfBuyer(id);
      break;
    default:
      return -1;
  }
  SelectProduct(goodsId, id, 100);
  return 0;
}
