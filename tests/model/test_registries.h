// Small land, transport, building, goods and facility tables for the tests of the tile
// map and the colonies, loaded into the program-wide registries.
#pragma once

#include <cstring>

#include "game/model/tables/building_type.h"
#include "game/model/tables/data_tables.h"
#include "game/model/tables/facility_type.h"
#include "game/model/tables/goods_type.h"
#include "game/model/tables/land_type.h"
#include "game/model/tables/transport_type.h"

namespace test_registries {

// Land: id, colour, class mask, army cost, goods cost, land price; one picture row each.
//   101 plain: mask 1, army 2.9, goods 1.5
//   102 hills: mask 2, army 5, goods 8
//   106 water: mask 4, army -1 (impassable), goods 3
//   109 forest: mask 8, army 3, goods 4
inline const char kLand[] =
    "plain,101,0,128,0,1,2.9,1.5,100\n"
    "0,0,0\n"
    "hills,102,100,100,0,2,5,8,200\n"
    "0,32,0\n"
    "water,106,0,0,255,4,-1,3,0\n"
    "0,64,0\n"
    "forest,109,0,80,0,8,3,4,50\n"
    "0,96,0\n";

// Transport: id, colour, class mask, army cost, goods cost, laying cost on terrains
// 101, 102, 103, 104/108/109/110/112, 105, 106, 107, 111.
//   201 road: plain, hills and forest; army 1, goods 0.5; 7 on plain, 20 on hills, 11 on forest
//   202 fixed road: army 1, goods 1
//   203 canal: plain and water; army 9, goods 0.2; 30 on plain, 12 on water
inline const char kTransport[] =
    "road,201,200,200,200,11,1,0.5,7,20,0,11,0,-1,0,0\n"
    "1,0,0,0,road\n"
    "fixed,202,90,90,90,0,1,1,0,0,0,0,0,0,0,0\n"
    "1,0,0,0,fixed\n"
    "canal,203,0,0,200,5,9,0.2,30,-1,0,-1,0,12,0,0\n"
    "2,0,0,0,canal\n";

// Buildings: id, key, x, y, -, -, colour, class mask.
inline const char kBuildings[] =
    "301,town,0,0,0,0,1,1,1,1\n"
    "302,capital,0,0,0,0,1,1,1,1\n"
    "303,fort,0,0,0,0,1,1,1,1\n"
    "311,tower,0,0,0,0,1,1,1,3\n"
    "312,castle,0,0,0,0,1,1,1,3\n"
    "401,farm,0,0,0,0,1,1,1,1\n";

// Goods: id, name, inputs, flags, output, unit cost, transport factor, -, -, market
// percent, attack, defence, level, price table (11 columns).
inline const char kGoods[] =
    "101,wheat,-1,-1,16,10,5,1,0,0,100,0,0,0,10,5,20,6,30,7,40,8,50,9,60\n"
    "301,sword,-1,-1,4,10,5,1,0,0,100,5,0,100,10,5,20,6,30,7,40,8,50,9,60\n"
    "402,bread,101,-1,16,10,5,1,0,0,100,0,0,0,10,5,20,6,30,7,40,8,50,9,60\n";

inline const char kFacility[] = "401,farm,401,8,0,100,500,5,0,1,101\n";

inline void Fill(const char* key, const char* text) {
  FindDataTable(key)->LoadFromMemory(text, std::strlen(text), key);
}

inline void Load() {
  Fill("land", kLand);
  Fill("transport", kTransport);
  Fill("buildings", kBuildings);
  Fill("goods", kGoods);
  Fill("facility", kFacility);
  CZVLandType::LoadAll();
  CZVTransportType::LoadAll();
  CZVBuildingType::LoadAll();
  CZVGoodsType::LoadAll();
  CZVFacilityType::LoadAll();
}

}  // namespace test_registries
