// The "invasion" table of army sprites. Whatever it holds, loading refuses rows instead of
// reading outside them, the start-up's check of the table finds a problem exactly when the
// reader refuses something, and a player over what loaded draws every sprite the markers
// use through a few frame changes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/model/files/csv_table.h"
#include "game/model/tables/account_tables_check.h"
#include "game/model/tables/data_tables.h"
#include "game/ui/map/army_sprites.h"
#include "tests/ui/ui_fake_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ui_test::BindFake();
  const CZVCsvTable& table = *FindDataTable("invasion");
  FindDataTable("invasion")->LoadFromMemory(reinterpret_cast<const char*>(data), size, "invasion.csv");
  FreeArmySprites();
  const int loaded = LoadArmySprites();
  static const std::string kLevels = "100,1,1,100,1,1,100,1,1,100,1,1\n";
  CZVCsvTable strengths;
  strengths.LoadFromMemory(kLevels.data(), kLevels.size(), "invasiondata.csv");
  std::vector<std::string> problems;
  CheckInvasionTables(strengths, table, problems);
  if ((loaded == 0) != problems.empty()) __builtin_trap();
  // An id is taken only as written in digits alone, so none is negative.
  for (const auto& sprite : GetArmySpriteTable().sprites)
    if (int(sprite->frameX.size()) != GetArmySpriteTable().frameCount || sprite->width < 0 || sprite->height < 0 ||
        sprite->id < 0)
      __builtin_trap();
  CZVArmySpritePlayer player;
  player.Bind(GetArmySpriteTable());
  for (int id : {53, 50, 51, 52, 73, 70, 71, 72, 0, 10}) player.Add(id);
  for (int frame = 0; frame < 5; ++frame) {
    ui_test::Fake().now += 300;
    player.DrawAll();
  }
  FreeArmySprites();
  return 0;
}
