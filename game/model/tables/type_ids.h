#pragma once
// Type ids that the game's rules name directly. The data set must define
// every one of them (the data check verifies it).

// Terrain kinds (land ids).
constexpr int kFirstTerrainId = 101;
constexpr int kLastTerrainId = 112;
constexpr int kWaterTerrainId = 106;

// Transport kinds.
constexpr int kRoadTransportId = 201;
constexpr int kFixedRoadTransportId = 202;
constexpr int kCanalTransportId = 203;

// Buildings placed on colony tiles from the map file.
constexpr int kColonyBuildingIds[] = {301, 302, 303, 311, 312};

// Terrain kinds whose facility product follows the ground (facility-type flag
// 0x10), and the goods each one gives.
struct ZVTerrainProduct {
  int terrainId;
  int goodsId;
};
constexpr ZVTerrainProduct kTerrainProducts[] = {{108, 211}, {109, 212}, {110, 213}, {112, 214}};

// The goods whose weekly figures the firm keeps, in this order.
constexpr int kTrackedGoodsIds[] = {101, 402, 403, 111, 301, 351, 302, 352, 304, 354, 305, 355, 303, 353};

// Goods watched at the evil army's market: its stock of the first releases the
// seal, the other two give the evil side its bonuses.
constexpr int kSealGoodsId = 111;
constexpr int kEvilAttackGoodsId = 303;
constexpr int kEvilDefenceGoodsId = 353;

// Facility types the rules refer to.
constexpr int kArmouryFacilityTypeId = 201;     // where the hero takes weapons and armour
constexpr int kEvilMarketFacilityTypeId = 211;  // the market the daily step watches
constexpr int kFarmFacilityTypeId = 401;
constexpr int kLumbermillFacilityTypeId = 411;
constexpr int kMineFacilityTypeId = 421;

// Facility-type flags.
constexpr int kFacilityFlagPrimary = 0x08;
constexpr int kFacilityFlagTerrainProduct = 0x10;
constexpr int kFacilityFlagSecondary = 0x20;
constexpr int kFacilityFlagMarketA = 0x40;
constexpr int kFacilityFlagMarketB = 0x80;
constexpr int kFacilityFlagWarehouse = 0x100;
constexpr int kFacilityFlagEvilOnly = 0x200;

// Goods flags.
constexpr int kGoodsFlagWeapon = 0x04;
constexpr int kGoodsFlagArmour = 0x08;
constexpr int kGoodsFlagDemandA = 0x10;
constexpr int kGoodsFlagDemandB = 0x20;
constexpr int kGoodsFlagFixedDemand = 0x100;
